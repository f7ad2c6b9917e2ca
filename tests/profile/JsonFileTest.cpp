/*
 * Checks the profile JSON helpers against exact bytes and outcomes: the layout of
 * RenderJsonFileText, ReadJsonFile and ReadJson on good, damaged and odd files, and the write that
 * replaces a file through its create, write, sync and rename steps. Each read case is built in a
 * TempFolder and judged by its JsonRead result, by whether the value is null and by IsDamaged.
 * Write failures come from ScopedWriteFault, which swaps in a platform hook for its lifetime. Each
 * failed write is judged by the old file's bytes and by a folder listing with no leftover file.
 */
#include "profile/JsonFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "platform/Trace.h"
#include "support/TempFolder.h"

namespace profile {
namespace {

using testing_support::TempFolder;

using platform::FileWriteStep;

// Makes one step of every file write fail while it lives.
class ScopedWriteFault {
public:
    // The hook answers false only for the failing step, so every other step goes ahead; a kWrite
    // fault therefore strikes after the file was created. The hook that SetFileWriteHook hands
    // back is kept for the destructor.
    explicit ScopedWriteFault(FileWriteStep failing)
        : m_previous(platform::SetFileWriteHook(
              [failing](FileWriteStep step) { return step != failing; })) {}
    ~ScopedWriteFault() { platform::SetFileWriteHook(m_previous); }

private:
    platform::FileWriteHook m_previous;
};

Json::Value Parse(const std::string& text) {
    Json::Value value;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(text, value)) << text;
    return value;
}

// Keys given as b, a, c, d, e, f come out sorted. Short scalar arrays stay on one line as "[ 1, 2
// ]" and an empty one as "[]", while an array holding an object opens onto its own lines. Indents
// are three spaces, every line ends in CRLF, and one extra CRLF follows the closing brace.
TEST(JsonFileText, StyledWithSortedKeysCrLfAndOneExtraNewline) {
    Json::Value value = Parse(R"({"b": [1, 2], "a": {"x": "y"}, "c": [{"k": true}], "d": null,
                                  "e": [], "f": -7})");
    const std::string expected =
        "{\r\n"
        "   \"a\" : {\r\n"
        "      \"x\" : \"y\"\r\n"
        "   },\r\n"
        "   \"b\" : [ 1, 2 ],\r\n"
        "   \"c\" : [\r\n"
        "      {\r\n"
        "         \"k\" : true\r\n"
        "      }\r\n"
        "   ],\r\n"
        "   \"d\" : null,\r\n"
        "   \"e\" : [],\r\n"
        "   \"f\" : -7\r\n"
        "}\r\n"
        "\r\n";
    EXPECT_EQ(RenderJsonFileText(value), expected);
}

// Thirty six-digit numbers joined by ", " make about 240 characters, too wide for one line, so
// each value goes on its own line, indented three spaces.
TEST(JsonFileText, LongArraysBreakAtTheRightMargin) {
    Json::Value value(Json::arrayValue);
    for (int i = 0; i < 30; ++i) {
        value.append(100000 + i);
    }
    std::string text = RenderJsonFileText(value);
    EXPECT_EQ(text.rfind("[\r\n   100000,\r\n   100001,\r\n", 0), 0u) << text.substr(0, 60);
}

// Text beyond ASCII goes into the file as its UTF-8 bytes, not as escapes;
// control characters stay escaped, and so does text that only looks like an
// escape. Both forms read back as the same text.
TEST(JsonFileText, StringsAreWrittenAsUtf8) {
    struct Case {
        const char* name;
        std::string value;
        std::string written;  // the value as it stands in the file, quotes included
    };
    // Each case string serves as both member name and value, so escaping is checked for names too.
    // The last case holds a backslash-u sequence and quotes as plain text, which must come out
    // with the backslash doubled and the quotes escaped.
    const Case cases[] = {
        {"accents", "Café Ñandú", "\"Café Ñandú\""},
        {"chinese", "游戏配置", "\"游戏配置\""},
        {"emoji beyond the first plane", "🎮 x", "\"🎮 x\""},
        {"control characters", "a\x01\tb", "\"a\\u0001\\tb\""},
        {"an escape as text", "\\u00e9 \"q\"", "\"\\\\u00e9 \\\"q\\\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value value(Json::objectValue);
        value[c.value] = c.value;
        const std::string text = RenderJsonFileText(value);
        EXPECT_NE(text.find(c.written + " : " + c.written), std::string::npos) << text;
        EXPECT_EQ(Parse(text), value);
    }
    // A comment kept from a read file, with a quote in it, does not confuse
    // what follows.
    Json::Value commented = Parse("{\n// it's \"odd\n\"k\": \"é\"\n}");
    EXPECT_NE(RenderJsonFileText(commented).find("\"k\" : \"é\""), std::string::npos)
        << RenderJsonFileText(commented);
    // Escaped input, including the surrogate pair for the emoji, decodes to the same UTF-8 bytes
    // the writer puts out, which is why both forms read back alike.
    EXPECT_EQ(Parse("{\"k\": \"\\u00e9\\ud83c\\udfae\"}")["k"], "é🎮");
}

// ReadJsonFile folds every failure into a null value, so a missing, empty, cut-off, malformed or
// too-deep file all look the same to its caller.
TEST(ReadJsonFile, MissingEmptyAndInvalidFilesReadAsNull) {
    TempFolder folder;
    struct Case {
        const char* name;
        const char* content;  // nullptr: the file does not exist
    };
    const Case cases[] = {
        {"missing.json", nullptr},
        {"empty.json", ""},
        {"broken.json", "{\"Device\": [ {\"LightInfo\": "},
        {"trailing_comma.json", "{\"a\": 1,,}"},
        {"deep.json", nullptr},  // filled below: nesting deep enough to make jsoncpp throw
    };
    // The deep file is written before the loop; its case has no content, so the loop leaves it in
    // place.
    folder.Write("deep.json", std::string(100000, '['));
    for (const Case& c : cases) {
        if (c.content != nullptr) {
            folder.Write(c.name, c.content);
        }
        EXPECT_TRUE(ReadJsonFile(folder / c.name).isNull()) << c.name;
    }
}

// Every JSON read says what it found, and nothing it meets crashes it or
// holds it: a member nested 100,000 deep, bytes that are no UTF-8, a file
// over the limit, a FIFO without a writer.
TEST(ReadJson, SaysWhatItFoundAndNeverThrowsOrWaits) {
    TempFolder folder;
    // The brackets are balanced and the surrounding object is complete, so depth alone can give
    // kTooDeep rather than kNotJson.
    const std::string deepMember = R"({"Device": [{"LightInfo": )" + std::string(100000, '[') +
                                   std::string(100000, ']') + "}]}";
    struct Case {
        const char* name;
        std::string content;  // "fifo", "folder" or "missing" for those
        JsonRead expected;
    };
    const Case cases[] = {
        {"comments", "// kept\n{\"a\": 1 /* x */}\n", JsonRead::kRead},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF{\"a\": \"\xC3\xA9\"}", JsonRead::kRead},
        {"nested 64 deep", std::string(63, '[') + std::string(63, ']'), JsonRead::kRead},
        {"missing", "missing", JsonRead::kMissing},
        {"empty", "", JsonRead::kNotJson},
        {"cut short", "{\"Device\": [ {\"LightInfo\": ", JsonRead::kNotJson},
        {"something after the document", "{\"a\": 1} {\"b\": 2}", JsonRead::kNotJson},
        {"a member nested 100,000 deep", deepMember, JsonRead::kTooDeep},
        {"nested 65 deep", std::string(65, '[') + std::string(65, ']'), JsonRead::kTooDeep},
        {"a name that is no UTF-8", "{\"profilename\": \"caf\xE9\"}", JsonRead::kNotUtf8},
        {"a surrogate written as UTF-8", "{\"a\": \"\xED\xA0\x80\"}", JsonRead::kNotUtf8},
        {"over the limit", "[" + std::string(1024 * 1024 - 1, ' ') + "]", JsonRead::kTooLarge},
        {"a FIFO", "fifo", JsonRead::kNotAFile},
        {"a folder", "folder", JsonRead::kNotAFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = folder / c.name;
        if (c.content == "fifo") {
            // Opening a FIFO for reading with no writer would block; expecting kNotAFile, and the
            // loop going on at all, show the read never waits on one.
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else if (c.content == "folder") {
            std::filesystem::create_directory(path);
        } else if (c.content != "missing") {
            folder.Write(c.name, c.content);
        }
        const JsonFileRead read = ReadJson(path, 1024 * 1024);
        EXPECT_EQ(read.result, c.expected) << JsonReadText(read.result);
        EXPECT_EQ(read.value.isNull(), c.expected != JsonRead::kRead);
        // A missing file counts as absent rather than damaged; every other failed outcome counts
        // as damage.
        EXPECT_EQ(IsDamaged(read.result),
                  c.expected != JsonRead::kRead && c.expected != JsonRead::kMissing);
    }
    // With the limit raised to the file's exact size of 1,048,577 bytes, the same file reads, so a
    // file as large as the limit is accepted.
    EXPECT_EQ(ReadJson(folder / "over the limit", 1024 * 1024 + 1).result, JsonRead::kRead);
}

TEST(ReadJsonFile, AcceptsCommentsAndCrLf) {
    TempFolder folder;
    folder.Write("a.json",
                 "// saved by hand\r\n{\r\n  \"Light\" : 3, /* brightness */\r\n"
                 "  \"Name\" : \"x\"\r\n}\r\n");
    Json::Value value = ReadJsonFile(folder / "a.json");
    ASSERT_TRUE(value.isObject());
    EXPECT_EQ(value["Light"].asInt(), 3);
    EXPECT_EQ(value["Name"].asString(), "x");
}

// The capture gathers trace output while it lives; reading a missing file must trace a line with
// the error code and one with the full path.
TEST(ReadJsonFile, TracesTheErrorCodeAndThePathOfAnEmptyFile) {
    TempFolder folder;
    platform::ScopedTraceCapture capture;
    ReadJsonFile(folder / "missing.json");
    EXPECT_TRUE(capture.Contains("readjsonFile 错误吗：：2"));
    EXPECT_TRUE(capture.Contains((folder / "missing.json").string()));
}

// A file already at the path is replaced. The listing, each name followed by ';', shows only
// p.Json, so no temporary file was left behind.
TEST(WriteJsonFile, WritesTheRenderedTextAndLeavesNoTemporaryFile) {
    TempFolder folder;
    folder.Write("p.Json", "old");
    Json::Value value = Parse(R"({"Device": [{"LightInfo": {"Red": 1}}]})");
    EXPECT_TRUE(TryWriteJsonFile(value, folder / "p.Json"));
    EXPECT_EQ(folder.Read("p.Json"), RenderJsonFileText(value));
    EXPECT_EQ(folder.Listing(), "p.Json;");
    EXPECT_EQ(ReadJsonFile(folder / "p.Json"), value);
}

TEST(WriteJsonFile, AFailedStepKeepsTheOldFileAndReportsFailure) {
    const std::string old = "{\r\n   \"kept\" : 1\r\n}\r\n\r\n";
    Json::Value value = Parse(R"({"kept": 2, "more": "data that never reaches the file"})");
    const struct {
        FileWriteStep step;
        const char* name;
    } cases[] = {
        {FileWriteStep::kCreate, "create"},
        {FileWriteStep::kWrite, "write (half the bytes written)"},
        {FileWriteStep::kSync, "sync"},
        {FileWriteStep::kRename, "rename"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        folder.Write("p.Json", old);
        {
            ScopedWriteFault fault(c.step);
            // Both entry points fail under the same fault: the bool form returns false and
            // WriteJsonFile returns 0.
            EXPECT_FALSE(TryWriteJsonFile(value, folder / "p.Json")) << c.name;
            EXPECT_EQ(WriteJsonFile(value, folder / "p.Json"), 0) << c.name;
        }
        EXPECT_EQ(folder.Read("p.Json"), old) << c.name;
        EXPECT_EQ(folder.Listing(), "p.Json;") << c.name;
    }
}

// When the rename fails for a file that did not exist yet, nothing is left behind, neither the
// target nor a temporary file.
TEST(WriteJsonFile, AFailedFirstWriteCreatesNoFile) {
    TempFolder folder;
    ScopedWriteFault fault(FileWriteStep::kRename);
    EXPECT_FALSE(TryWriteJsonFile(Json::Value(1), folder / "new.Json"));
    EXPECT_EQ(folder.Listing(), "");
}

// A missing parent folder and an empty path both fail and leave the folder empty.
TEST(WriteJsonFile, AMissingFolderOrEmptyPathFails) {
    TempFolder folder;
    EXPECT_FALSE(TryWriteJsonFile(Json::Value(1), folder / "no_such_folder" / "a.Json"));
    EXPECT_FALSE(TryWriteJsonFile(Json::Value(1), ""));
    EXPECT_EQ(folder.Listing(), "");
}

}  // namespace
}  // namespace profile
