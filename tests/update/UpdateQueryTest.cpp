// The update query against a scripted service on 127.0.0.1: what the
// request carries (the encoded key, the version in the kind's digits, no
// trailing zero byte), how versions are read and compared, how each answer
// becomes a result, and that every way the query can fail is a failure,
// never "nothing newer".
#include "update/UpdateQuery.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <chrono>
#include <thread>

#include "support/LocalHttpServer.h"
#include "support/QtApp.h"
#include "support/Watchdog.h"

namespace {

using testing_support::HttpScript;
using testing_support::LocalHttpServer;
using update::Outcome;
using update::UpdateEntry;
using update::UpdateResult;
using update::UpdateService;

// A firmware entry (kindFlag 1) whose version is held as the number 0x0107. The expected request
// sends it as the hex digits "107", and every result shows it as "V0107". Pad() starts from this
// entry.
UpdateEntry Keyboard() {
    UpdateEntry entry;
    entry.kindFlag = 1;
    entry.secondNumber = 1;
    entry.version = 0x0107;
    entry.brand = "TOLVAR";
    entry.modelCode = "QX20M02A";
    entry.displayName = "Zentor";
    entry.shortName = "Zentor";
    return entry;
}

// Same as Keyboard() but with kindFlag 2 and a display name holding a space, "&" and "=". The
// expected key therefore shows %20, %26 and %3D, while the underscore inside the model code passes
// unencoded.
UpdateEntry Pad() {
    UpdateEntry entry = Keyboard();
    entry.kindFlag = 2;
    entry.modelCode = "QX20M03A_1";
    entry.displayName = "Zentor Pad & Co=1";
    return entry;
}

// A program entry: kindFlag is left at its default, which the expected key shows as 0, and the
// version is text rather than a number. The answers for it are compared as dotted decimal
// versions.
UpdateEntry Program(const std::string& version = "1.0.0") {
    UpdateEntry entry;
    entry.secondNumber = 1;
    entry.versionText = version;
    entry.brand = "TOLVAR";
    entry.modelCode = "ALL";
    entry.displayName = "Zentor Keyboard";
    entry.shortName = "AP";
    return entry;
}

// The query as the window's worker makes it: on a thread of its own.
UpdateResult Query(const UpdateService& service, const UpdateEntry& entry) {
    platform::HttpClient client;
    UpdateResult result;
    // The lambda captures client and result by reference, which is sound only because join() runs
    // before either goes out of scope.
    std::thread worker([&] { result = update::QueryUpdate(client, service, entry); });
    worker.join();
    return result;
}

// The 3000 ms default suits answering servers. The failure test passes 400 ms so that a stalled
// server fails quickly.
UpdateService ServiceAt(const std::string& base, int timeoutMs = 3000) {
    UpdateService service;
    service.baseUrl = base;
    service.timeoutMs = timeoutMs;
    return service;
}

// Each test first makes sure the Qt application exists. The watchdog is a member, so it lives for
// the whole of each test.
class UpdateQueryTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::EnsureApp(); }
    testing_support::Watchdog watchdog{std::chrono::seconds(90), "update query"};
};

TEST_F(UpdateQueryTest, TheRequestCarriesTheEncodedKeyAndTheVersionInTheKindsDigits) {
    LocalHttpServer server;
    // Every request gets the same answer, since only what the requests carry is checked here.
    server.AnswerAll({.body = R"({"version":"0107"})"});
    struct Case {
        UpdateEntry entry;
        const char* body;
    };
    const Case cases[] = {
        {Keyboard(), "app_key=TOLVAR_1_QX20M02A_Zentor_1&version=107"},
        {Pad(), "app_key=TOLVAR_2_QX20M03A_1_Zentor%20Pad%20%26%20Co%3D1_1&version=107"},
        {Program("1.10.0"), "app_key=TOLVAR_0_ALL_Zentor%20Keyboard_1&version=1.10.0"},
    };
    for (const Case& c : cases) {
        // Each query's result is ignored. The recorded requests keep their order, so request i
        // belongs to case i.
        Query(ServiceAt(server.Url("/api/")), c.entry);
    }
    const auto requests = server.Requests();
    // The count is asserted first, so that indexing cases[i] below stays in range.
    ASSERT_EQ(requests.size(), std::size(cases));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].method, "POST");
        // The base URL ends in "/api/", and the query adds "updates" to it.
        EXPECT_EQ(requests[i].path, "/api/updates");
        // No zero byte after the text, and the length says so.
        EXPECT_EQ(requests[i].body, cases[i].body);
        // A trailing zero byte would make the length one more than the text's size.
        EXPECT_EQ(requests[i].headers.at("content-length"),
                  std::to_string(std::string(cases[i].body).size()));
        EXPECT_EQ(requests[i].headers.at("content-type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(requests[i].headers.at("accept"), "application/prs.Tolvar.v1+json");
    }
    UpdateEntry keyless = Keyboard();
    keyless.brand.clear();
    // With an empty brand, no key is built and the text "NULL" is given instead.
    EXPECT_EQ(update::ApplicationKey(keyless), "NULL");
}

// With hex set, a version is one run of hex digits with no dots, no "0x" and no empty text.
// Otherwise it is dot-separated decimal parts, where an empty part, a letter, a space, a sign or a
// nine-digit part (though it fits in 32 bits) refuses the whole text.
TEST(UpdateVersions, AreReadStrictlyAndComparedPartByPart) {
    struct Case {
        const char* text;
        bool hex;
        std::vector<uint32_t> parts;  // empty: refused
    };
    const Case cases[] = {
        {"1.10.0", false, {1, 10, 0}},
        {"1.07", false, {1, 7}},
        {"1005", false, {1005}},
        {"0108", true, {0x108}},
        {"ABcd", true, {0xABCD}},
        {"", false, {}},
        {"1..0", false, {}},
        {"1.", false, {}},
        {".1", false, {}},
        {"1.0a", false, {}},
        {" 1", false, {}},
        {"-1", false, {}},
        {"123456789", false, {}},
        {"1.0", true, {}},
        {"0x10", true, {}},
        {"01g8", true, {}},
        {"", true, {}},
    };
    for (const Case& c : cases) {
        const auto parsed = update::ParseVersion(c.text, c.hex);
        if (c.parts.empty()) {
            EXPECT_FALSE(parsed.has_value()) << '"' << c.text << '"';
        } else {
            ASSERT_TRUE(parsed.has_value()) << '"' << c.text << '"';
            EXPECT_EQ(*parsed, c.parts) << c.text;
        }
    }
    // Dereferences without a check, so it is only used on texts that parse.
    const auto v = [](const char* text) { return *update::ParseVersion(text, false); };
    // Parts compare as numbers, so 10 beats 9 even though "1" < "9" as text.
    EXPECT_GT(update::CompareVersions(v("1.10.0"), v("1.9.0")), 0);
    EXPECT_LT(update::CompareVersions(v("1.9.0"), v("1.10.0")), 0);
    // Leading zeros vanish in parsing: 07 and 7 are both 7.
    EXPECT_EQ(update::CompareVersions(v("1.07"), v("1.7")), 0);
    // The missing parts of the shorter version count as zero: 1.07 against 1 compares 7 with 0,
    // while 1.0 equals 1.0.0.
    EXPECT_GT(update::CompareVersions(v("1.07"), v("1")), 0);
    EXPECT_EQ(update::CompareVersions(v("1.0"), v("1.0.0")), 0);
    EXPECT_LT(update::CompareVersions(v("11.0.0"), v("11.0.1")), 0);
}

// One server is re-scripted before each case. For firmware, the new text is "V" plus the answered
// version, and version_name is ignored ("v1.08" still gives "V0108"). For programs, version_name
// is shown when present. A path is kept only if it is https with no space; otherwise it is blanked
// while the outcome stays newer. A non-200 status, a non-object, a missing or non-string version,
// or a wrongly typed name, path or device_id fails the whole answer.
TEST_F(UpdateQueryTest, EachAnswerBecomesItsResult) {
    struct Case {
        const char* what;
        UpdateEntry entry;
        int status;
        std::string body;
        Outcome outcome;
        std::string newText;
        std::string path;
    };
    const std::string https = "https://downloads.zentor.example/kb-0108.bin";
    const Case cases[] = {
        {"newer firmware", Keyboard(), 200,
         R"({"name":"kb","version":"0108","version_name":"v1.08","path":")" + https +
             R"(","device_id":7})",
         Outcome::kNewer, "V0108", https},
        {"the same firmware", Keyboard(), 200, R"({"version":"0107"})", Outcome::kCurrent, "V0107",
         ""},
        {"older firmware", Keyboard(), 200, R"({"version":"0106"})", Outcome::kCurrent, "V0106",
         ""},
        {"hexadecimal, not decimal", Keyboard(), 200, R"({"version":"010a"})", Outcome::kNewer,
         "V010a", ""},
        {"a plain http address is not shown", Keyboard(), 200,
         R"({"version":"0108","path":"http://downloads.zentor.example/kb.bin"})", Outcome::kNewer,
         "V0108", ""},
        {"nor another scheme", Keyboard(), 200,
         R"j({"version":"0108","path":"javascript:alert(1)"})j", Outcome::kNewer, "V0108", ""},
        {"nor an address with a space", Keyboard(), 200,
         R"({"version":"0108","path":"https://a.example/x y"})", Outcome::kNewer, "V0108", ""},
        {"program 1.10.0 over 1.9.0", Program("1.9.0"), 200,
         R"({"version":"1.10.0","version_name":"Zentor 1.10"})", Outcome::kNewer, "Zentor 1.10",
         ""},
        {"program 1.07 over 1.0.0", Program(), 200, R"({"version":"1.07"})", Outcome::kNewer,
         "V1.07", ""},
        {"program the same", Program(), 200, R"({"version":"1.0"})", Outcome::kCurrent, "V1.0", ""},
        {"program older", Program(), 200, R"({"version":"0.9.12"})", Outcome::kCurrent, "V0.9.12",
         ""},
        {"a 500 with a JSON body", Keyboard(), 500, R"({"version":"0999"})", Outcome::kFailed, "",
         ""},
        {"a 404", Keyboard(), 404, R"({"version":"0999"})", Outcome::kFailed, "", ""},
        {"no JSON", Keyboard(), 200, "<html>maintenance</html>", Outcome::kFailed, "", ""},
        {"a JSON array", Keyboard(), 200, R"(["0108"])", Outcome::kFailed, "", ""},
        {"no version", Keyboard(), 200, R"({"name":"kb","path":")" + https + R"("})",
         Outcome::kFailed, "", ""},
        {"version a number", Keyboard(), 200, R"({"version":108})", Outcome::kFailed, "", ""},
        {"version unreadable", Keyboard(), 200, R"({"version":"1.08"})", Outcome::kFailed, "", ""},
        {"name a number", Keyboard(), 200, R"({"version":"0108","name":5})", Outcome::kFailed, "",
         ""},
        {"path an object", Keyboard(), 200, R"({"version":"0108","path":{}})", Outcome::kFailed, "",
         ""},
        {"device_id a text", Keyboard(), 200, R"({"version":"0108","device_id":"7"})",
         Outcome::kFailed, "", ""},
        {"program version unreadable", Program(), 200, R"({"version":"1.0.x"})", Outcome::kFailed,
         "", ""},
    };
    LocalHttpServer server;
    for (const Case& c : cases) {
        HttpScript script;
        script.status = c.status;
        script.body = c.body;
        server.AnswerAll(script);
        const UpdateResult result = Query(ServiceAt(server.Url("/api/")), c.entry);
        EXPECT_EQ(result.outcome, c.outcome) << c.what << ": " << result.failure;
        EXPECT_EQ(result.newVersionText, c.newText) << c.what;
        EXPECT_EQ(result.path, c.path) << c.what;
        // The current version text comes from the entry, not the answer, so it is filled in even
        // when the query failed.
        EXPECT_EQ(result.currentVersionText,
                  c.entry.IsProgram() ? "V" + c.entry.versionText : std::string("V0107"))
            << c.what;
    }
}

// A port on which nothing listens any more.
int ClosedPort() {
    // Port 0 lets the system choose a free port. Closing the server leaves a port that refuses
    // connections.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

// With a 400 ms time-out: a stall outlasts it, closeAfterBytes cuts the answer after 60 bytes, the
// body is too large, or the certificate comes from an unknown authority or names another host.
// Each case must give kFailed with a failure text and no new version.
TEST_F(UpdateQueryTest, EveryWayOfNotAnsweringIsAFailure) {
    testing_support::TestAuthority authority;
    ASSERT_TRUE(authority.Ok()) << "openssl could not make the test certificates";
    struct Case {
        const char* what;
        std::optional<testing_support::TlsIdentity> tls;
        HttpScript script;
    };
    HttpScript oversized;
    // About 200 KiB of padding inside otherwise valid JSON with a version, so only its size can
    // make it fail.
    oversized.body = R"({"version":"0108","pad":")" + std::string(200 * 1024, 'x') + "\"}";
    HttpScript cut;
    cut.body = R"({"version":"0108"})";
    cut.closeAfterBytes = 60;
    HttpScript answer;
    answer.body = R"({"version":"0108"})";
    const Case cases[] = {
        {"stall", std::nullopt, testing_support::Stall()},
        {"closed early", std::nullopt, cut},
        {"oversized body", std::nullopt, oversized},
        {"unknown authority", authority.FromUnknownAuthority(), answer},
        {"certificate for another host", authority.ForAnotherHost(), answer},
    };
    for (const Case& c : cases) {
        LocalHttpServer server(c.tls);
        server.AnswerAll(c.script);
        UpdateService service = ServiceAt(server.Url("/api/"), 400);
        // The test authority is trusted in every case, so the two TLS failures come from the
        // certificates themselves and not from a missing trust root.
        service.extraAuthoritiesPem = authority.AuthorityPem();
        const UpdateResult result = Query(service, Keyboard());
        EXPECT_EQ(result.outcome, Outcome::kFailed) << c.what;
        EXPECT_FALSE(result.failure.empty()) << c.what;
        EXPECT_TRUE(result.newVersionText.empty()) << c.what;
    }
    const UpdateResult refused =
        Query(ServiceAt("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/api/"), Keyboard());
    EXPECT_EQ(refused.outcome, Outcome::kFailed);
    const UpdateResult plain = Query(ServiceAt("http://update.zentor.example/api/"), Keyboard());
    EXPECT_EQ(plain.outcome, Outcome::kFailed) << "plain http to another host was asked";

    // The authority trusted, the host right: the same answer is read.
    LocalHttpServer trusted(authority.ForThisMachine());
    trusted.AnswerAll(answer);
    UpdateService service = ServiceAt(trusted.Url("/api/"));
    service.extraAuthoritiesPem = authority.AuthorityPem();
    EXPECT_EQ(Query(service, Keyboard()).outcome, Outcome::kNewer);
}

// The URL gains a trailing slash. The CA variable names a file whose content becomes
// extraAuthoritiesPem, and the time-out is read as a number.
TEST(UpdateService, TheEnvironmentNamesAnotherService) {
    testing_support::TempFolder folder;
    const auto pem = folder.Write("ca.pem", "-----BEGIN CERTIFICATE-----\n");
    {
        testing_support::ScopedEnv url("ZENTOR_UPDATE_URL", "http://127.0.0.1:9/api");
        testing_support::ScopedEnv ca("ZENTOR_UPDATE_CA", pem.string());
        testing_support::ScopedEnv timeout("ZENTOR_UPDATE_TIMEOUT_MS", "250");
        const UpdateService service = update::ServiceFromEnvironment();
        EXPECT_EQ(service.baseUrl, "http://127.0.0.1:9/api/");
        EXPECT_EQ(service.extraAuthoritiesPem, "-----BEGIN CERTIFICATE-----\n");
        EXPECT_EQ(service.timeoutMs, 250);
    }
    // Outside the block only a non-numeric time-out is set here: the time-out falls back to the
    // default, and the built-in base URL is https.
    testing_support::ScopedEnv timeout("ZENTOR_UPDATE_TIMEOUT_MS", "soon");
    const UpdateService builtIn = update::ServiceFromEnvironment();
    EXPECT_EQ(builtIn.baseUrl.rfind("https://", 0), 0u) << builtIn.baseUrl;
    EXPECT_EQ(builtIn.timeoutMs, UpdateService().timeoutMs);
    // The build's version, in the form the query compares.
    EXPECT_TRUE(update::ParseVersion(update::ProgramVersion(), false).has_value())
        << update::ProgramVersion();
}

}  // namespace
