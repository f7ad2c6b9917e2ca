// The key codes of a profile found in its text: the codes the document holds,
// a text changed in place that is byte for byte the document written with
// those codes, and the texts the scan leaves to the document path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/JsonFile.h"
#include "profile/KeyListText.h"

namespace {

using profile::AssignmentCode;
using profile::KeyCodeText;
using profile::KeyListScan;

// Turns the found keys into their packed codes, in text order, so they compare against plain
// numbers.
std::vector<uint32_t> Codes(const std::vector<KeyCodeText>& keys) {
    std::vector<uint32_t> codes;
    for (const KeyCodeText& key : keys) {
        codes.push_back(key.code.Value());
    }
    return codes;
}

// AssignmentCode packs its three bytes high to low, so {0x70, 2, 1} is 0x700201. The name's quotes
// and brackets sit inside a string, where the scan must not take them for structure.
TEST(KeyListTextTest, AChangedCodeGivesTheTextTheWriterGivesForTheChangedDocument) {
    Json::Value document;
    document["profilename"] = "Keys \"quoted\" and [brackets] {too}";
    Json::Value& entry = document["Device"][0u];
    entry["LightInfo"]["Info1"] = 12345;
    for (Json::ArrayIndex k = 0; k < 4; ++k) {
        entry["KeyList"][k]["Assignment"] =
            AssignmentCode{0x70, static_cast<uint8_t>(k), 1}.Value();
        entry["KeyList"][k]["DefaultAssignment"] = AssignmentCode{0x20, 0, 4}.Value();
    }
    // Key 1 is rendered as the one-digit 7. Setting it below to {0x71, 200, 3} = 0x71C803 =
    // 7456771 makes seven digits, so the text after it must shift.
    entry["KeyList"][1u]["Assignment"] = 7;  // a short number grows longer
    document["Device"][1u]["KeyList"][0u]["Assignment"] = 99;
    const std::string text = profile::RenderJsonFileText(document);

    std::vector<KeyCodeText> keys;
    ASSERT_EQ(profile::FindKeyListCodes(text, 0, keys), KeyListScan::kFound);
    ASSERT_EQ(Codes(keys), (std::vector<uint32_t>{0x700001, 7, 0x700201, 0x700301}));
    EXPECT_EQ(keys[2].defaultCode, (AssignmentCode{0x20, 0, 4}));

    keys[1].code = {0x71, 200, 3};
    // Key 3 goes from 0x700301 to 0, so one number also shrinks in the same rewrite.
    keys[3].code = {0, 0, 0};
    Json::Value changed = document;
    changed["Device"][0u]["KeyList"][1u]["Assignment"] = keys[1].code.Value();
    changed["Device"][0u]["KeyList"][3u]["Assignment"] = 0;
    // The text rewritten in place must equal, byte for byte, a fresh render of the document with
    // the same two codes changed.
    EXPECT_EQ(profile::WriteKeyCodes(text, keys), profile::RenderJsonFileText(changed));

    // The same vector is passed again and afterwards holds only the second entry's key, so the
    // scan replaces what it held.
    ASSERT_EQ(profile::FindKeyListCodes(text, 1, keys), KeyListScan::kFound) << "the second entry";
    EXPECT_EQ(Codes(keys), std::vector<uint32_t>{99});
    EXPECT_EQ(keys[0].defaultCode.Value(), 0u) << "no default reads as 0";
}

// kFound vouches for the codes, even when there are none. kNoEntry means there is no Device entry
// object at the index. kUnsure covers what the scan cannot be sure of: escaped names, duplicate
// members, codes or defaults that are not whole numbers from 0 to 0xFFFFFF, a key with no code,
// and broken text. 16777216 is 0x1000000, one past three bytes; "7340033" is 0x700001 written as
// text.
TEST(KeyListTextTest, TextsTheScanVouchesForOrLeavesToTheDocument) {
    struct Case {
        const char* name;
        const char* text;
        KeyListScan expected;
        std::vector<uint32_t> codes;
    };
    const std::vector<Case> cases = {
        {"comments are skipped",
         "// a profile\n{\"Device\":[{/* \"KeyList\":[{\"Assignment\":1}] */\"KeyList\":"
         "[{\"Assignment\":5}]}]}",
         KeyListScan::kFound,
         {5}},
        {"other members of a key",
         R"({"Device":[{"KeyList":[{"x":[1,{"y":null}],"Assignment":6}]}]})",
         KeyListScan::kFound,
         {6}},
        {"no key list", R"({"Device":[{"LightInfo":{}}]})", KeyListScan::kFound, {}},
        {"a key list that is no array", R"({"Device":[{"KeyList":3}]})", KeyListScan::kFound, {}},
        {"no device list", R"({"profilename":"a"})", KeyListScan::kNoEntry, {}},
        {"a device list that is no array", R"({"Device":{}})", KeyListScan::kNoEntry, {}},
        {"a device entry that is no object", R"({"Device":[7]})", KeyListScan::kNoEntry, {}},
        {"escaped member name",
         R"({"Device":[{"KeyList":[{"Assign\u006dent":1}]}]})",
         KeyListScan::kUnsure,
         {}},
        {"code twice",
         R"({"Device":[{"KeyList":[{"Assignment":1,"Assignment":2}]}]})",
         KeyListScan::kUnsure,
         {}},
        {"device list twice",
         R"({"Device":[],"Device":[{"KeyList":[{"Assignment":1}]}]})",
         KeyListScan::kUnsure,
         {}},
        {"key list twice",
         R"({"Device":[{"KeyList":[],"KeyList":[{"Assignment":1}]}]})",
         KeyListScan::kUnsure,
         {}},
        {"code as text",
         R"({"Device":[{"KeyList":[{"Assignment":"7340033"}]}]})",
         KeyListScan::kUnsure,
         {}},
        {"code with a fraction",
         R"({"Device":[{"KeyList":[{"Assignment":1.5}]}]})",
         KeyListScan::kUnsure,
         {}},
        {"negative code",
         R"({"Device":[{"KeyList":[{"Assignment":-1}]}]})",
         KeyListScan::kUnsure,
         {}},
        {"code beyond three bytes",
         R"({"Device":[{"KeyList":[{"Assignment":16777216}]}]})",
         KeyListScan::kUnsure,
         {}},
        {"default as text",
         R"({"Device":[{"KeyList":[{"Assignment":1,"DefaultAssignment":"x"}]}]})",
         KeyListScan::kUnsure,
         {}},
        {"key without code",
         R"({"Device":[{"KeyList":[{"DefaultAssignment":1}]}]})",
         KeyListScan::kUnsure,
         {}},
        {"key that is no object", R"({"Device":[{"KeyList":[1]}]})", KeyListScan::kUnsure, {}},
        {"cut short", R"({"Device":[{"KeyList":[{"Assignment":1)", KeyListScan::kUnsure, {}},
        {"comment left open", R"({"Device":[]} /*)", KeyListScan::kUnsure, {}},
        {"more after the document", R"({"Device":[]} x)", KeyListScan::kUnsure, {}},
        {"no object", "[1]", KeyListScan::kUnsure, {}},
        {"empty", "", KeyListScan::kUnsure, {}},
    };
    // The found codes are compared only when the scan vouches for them; for any other result the
    // vector is not checked.
    for (const Case& c : cases) {
        std::vector<KeyCodeText> keys;
        EXPECT_EQ(profile::FindKeyListCodes(c.text, 0, keys), c.expected) << c.name;
        if (c.expected == KeyListScan::kFound) {
            EXPECT_EQ(Codes(keys), c.codes) << c.name;
        }
    }
}

}  // namespace
