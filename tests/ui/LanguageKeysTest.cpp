// Every language key the program uses has a text in every language file: the
// keys of the layouts (texts, tooltips and prompts that look like keys or are
// written in a script other than Latin) and of the code (the literals given to
// the calls that set or translate a text or show a message, the constants
// named as texts or keys, and every "message_text_N"), and the two language
// files hold the same keys, none of them empty. The check reads the skin and
// the sources as they are, so it covers layouts and code added later.
#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource(ZENTOR_SOURCE_DIR);
const char* const kLanguageFiles[] = {"lan_cn.xml", "lan_en.xml"};

// One use of a key, and where it is.
struct KeyUse {
    std::string key;
    std::string where;
};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether the text holds letters of a script the Latin faces do not cover
// (CJK, Hangul, Thai, full-width forms): such a text shown as it is would not
// change with the language.
bool InOtherScript(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        uint32_t cp = c;
        int length = 1;
        if (c >= 0xF0) {
            cp = c & 0x07;
            length = 4;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            length = 3;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            length = 2;
        }
        for (int k = 1; k < length && i + k < text.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += length;
        if ((cp >= 0x0E00 && cp <= 0x0E7F) || (cp >= 0x2E80 && cp <= 0x9FFF) ||
            (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
            (cp >= 0xFF00 && cp <= 0xFFEF)) {
            return true;
        }
    }
    return false;
}

bool LooksLikeKey(const std::string& text) {
    static const std::regex key("[A-Za-z][A-Za-z0-9]*(_[A-Za-z0-9]+)+");
    return std::regex_match(text, key);
}

bool NeedsText(const std::string& text) {
    return LooksLikeKey(text) || InOtherScript(text);
}

// The keys of a language file and whether each has a text.
std::map<std::string, bool> LanguageKeys(const fs::path& file) {
    std::map<std::string, bool> keys;
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << file << " cannot be read";
        return keys;
    }
    QXmlStreamReader xml(&in);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("Text")) {
            const std::string id = xml.attributes().value("id").toString().toStdString();
            // A second text of one key would silently replace the first.
            EXPECT_EQ(keys.count(id), 0u) << file << " has \"" << id << "\" twice";
            keys[id] = !xml.attributes().value("value").isEmpty();
        }
    }
    EXPECT_FALSE(xml.hasError()) << file << ": " << xml.errorString().toStdString();
    return keys;
}

// The keys of every layout of the skin folder.
std::vector<KeyUse> LayoutKeys(const fs::path& skin) {
    std::vector<KeyUse> uses;
    for (const auto& entry : fs::recursive_directory_iterator(skin)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".xml" || name == "res.xml" || name.rfind("lan_", 0) == 0) {
            continue;
        }
        QFile in(QString::fromStdString(entry.path().string()));
        if (!in.open(QIODevice::ReadOnly)) {
            continue;
        }
        QXmlStreamReader xml(&in);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) {
                continue;
            }
            // The legends of a device picture's keys are printed on the keys
            // ("Esc", "変換"): the same in every language.
            const bool legend = xml.name() == QLatin1String("DeviceKeyButton");
            for (const char* attribute : {"text", "tooltip", "prompttext"}) {
                if (legend && std::string(attribute) == "text") {
                    continue;
                }
                std::string value = xml.attributes().value(attribute).toString().toStdString();
                if (NeedsText(value)) {
                    uses.push_back({value, fs::relative(entry.path(), skin).string() + ":" +
                                               std::to_string(xml.lineNumber())});
                }
            }
        }
    }
    return uses;
}

// The code with its comments blanked out and its string literals (their
// contents and offsets); the offsets of the literals are those of the code.
struct Lexed {
    std::string code;
    std::vector<std::pair<size_t, std::string>> literals;
};

Lexed Lex(const std::string& text) {
    Lexed out;
    out.code = text;
    size_t i = 0;
    auto blank = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < out.code.size(); ++k) {
            if (out.code[k] != '\n') {
                out.code[k] = ' ';
            }
        }
    };
    while (i < text.size()) {
        if (text.compare(i, 2, "//") == 0) {
            size_t end = text.find('\n', i);
            end = end == std::string::npos ? text.size() : end;
            blank(i, end);
            i = end;
        } else if (text.compare(i, 2, "/*") == 0) {
            size_t end = text.find("*/", i + 2);
            end = end == std::string::npos ? text.size() : end + 2;
            blank(i, end);
            i = end;
        } else if (text[i] == 'R' && i + 1 < text.size() && text[i + 1] == '"') {
            size_t open = text.find('(', i + 2);
            std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            size_t end = text.find(close, open);
            end = end == std::string::npos ? text.size() : end;
            out.literals.emplace_back(i, text.substr(open + 1, end - open - 1));
            i = end + close.size();
        } else if (text[i] == '"' || text[i] == '\'') {
            const char quote = text[i];
            std::string value;
            size_t k = i + 1;
            for (; k < text.size() && text[k] != quote; ++k) {
                if (text[k] == '\\' && k + 1 < text.size()) {
                    ++k;
                }
                value += text[k];
            }
            if (quote == '"') {
                out.literals.emplace_back(i, value);
            }
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// The names of the calls whose parentheses enclose the offset, back to the
// start of the statement.
std::vector<std::string> EnclosingCalls(const std::string& code, size_t offset) {
    std::vector<std::string> calls;
    static const std::regex name("([A-Za-z_][A-Za-z0-9_]*)\\s*$");
    int depth = 0;
    for (size_t k = offset; k-- > 0;) {
        if (code[k] == ';') {
            break;
        }
        if (code[k] == ')') {
            ++depth;
        } else if (code[k] == '(') {
            if (depth > 0) {
                --depth;
                continue;
            }
            std::smatch match;
            const std::string before = code.substr(k >= 64 ? k - 64 : 0, k >= 64 ? 64 : k);
            if (std::regex_search(before, match, name)) {
                calls.push_back(match[1]);
            }
        }
    }
    return calls;
}

// The keys of the program's sources under the folder.
std::vector<KeyUse> CodeKeys(const fs::path& sources) {
    static const std::set<std::string> kTextCalls = {"SetText",    "SetToolTip", "SetPromptText",
                                                     "SetTipText", "Translate",  "FindText",
                                                     "ShowMessage"};
    static const std::regex textConstant(
        "\\bk[A-Za-z0-9_]*(Text|Texts|Key|Keys|Tip|Title)\\s*(\\[[^\\]]*\\])?\\s*=");
    static const std::regex messageKey("message_text_[0-9]+");
    std::vector<KeyUse> uses;
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h" && ext != ".inc") {
            continue;
        }
        const Lexed lexed = Lex(ReadText(entry.path()));
        // Where the constants named as texts or keys begin and end.
        std::vector<std::pair<size_t, size_t>> constants;
        for (auto it = std::sregex_iterator(lexed.code.begin(), lexed.code.end(), textConstant);
             it != std::sregex_iterator(); ++it) {
            const size_t start = static_cast<size_t>(it->position());
            constants.emplace_back(start, lexed.code.find(';', start));
        }
        const std::string file = fs::relative(entry.path(), sources).string();
        for (const auto& [offset, value] : lexed.literals) {
            bool used = std::regex_match(value, messageKey);
            for (const auto& [from, to] : constants) {
                used = used || (offset > from && offset < to);
            }
            for (const std::string& call : EnclosingCalls(lexed.code, offset)) {
                used = used || kTextCalls.count(call) != 0;
            }
            if (used && NeedsText(value)) {
                const size_t line = std::count(
                    lexed.code.begin(), lexed.code.begin() + static_cast<long>(offset), '\n');
                uses.push_back({value, file + ":" + std::to_string(line + 1)});
            }
        }
    }
    return uses;
}

// What is missing: keys used without a text in a language file, keys of one
// file missing from another, and keys with an empty text.
std::vector<std::string> Faults(const fs::path& skin, const fs::path& sources) {
    std::vector<std::string> faults;
    std::map<std::string, std::map<std::string, bool>> files;
    for (const char* language : kLanguageFiles) {
        files[language] = LanguageKeys(skin / language);
    }
    std::vector<KeyUse> uses = LayoutKeys(skin);
    std::vector<KeyUse> code = CodeKeys(sources);
    uses.insert(uses.end(), code.begin(), code.end());
    for (const auto& [language, keys] : files) {
        for (const KeyUse& use : uses) {
            if (keys.count(use.key) == 0) {
                faults.push_back(language + " has no \"" + use.key + "\" (" + use.where + ")");
            }
        }
        for (const auto& [key, hasText] : keys) {
            if (!hasText) {
                faults.push_back(language + ": \"" + key + "\" has an empty text");
            }
            for (const auto& [other, otherKeys] : files) {
                if (otherKeys.count(key) == 0) {
                    faults.push_back(other + " has no \"" + key + "\" (" + language + " has)");
                }
            }
        }
    }
    return faults;
}

// The check on a small skin and source tree with one fault of each kind.
TEST(LanguageKeys, TheCheckFindsEachKindOfMissingKey) {
    testing_support::TempFolder tree;
    fs::create_directories(tree / "skin" / "XML");
    fs::create_directories(tree / "src" / "ui");
    tree.Write("skin/lan_cn.xml", R"(<Language><Text id="ok_text" value="好"/>
        <Text id="only_cn" value="仅"/><Text id="empty_text" value=""/>
        <Text id="message_text_7" value="七"/><Text id="set_tip" value="设"/></Language>)");
    tree.Write("skin/lan_en.xml", R"(<Language><Text id="ok_text" value="OK"/>
        <Text id="empty_text" value="-"/><Text id="set_tip" value="Set"/>
        <Text id="in_both" value="x"/></Language>)");
    tree.Write("skin/XML/a.xml", R"(<Window>
        <Label text="ok_text" tooltip="set_tip"/><Label text="Esc"/><Label text="‹"/>
        <DeviceKeyButton text="変換" tooltip="key_tip_missing"/>
        <Label text="layout_missing"/><Label text="控制"/><Edit prompttext="prompt_missing"/>
        </Window>)");
    tree.Write("skin/res.xml", R"(<Res><Font id="0" name="res_not_a_key"/></Res>)");
    tree.Write("src/ui/A.cpp", R"(
        // SetText("comment_is_not_code");
        constexpr char kLightOnText[] = "灯光";
        const char* const kMessageKeys[] = {"code_key_one", "ok_text"};
        void F() {
            label->SetText(on ? "call_missing" : "ok_text");
            ShowMessage(owner, {}, "message_text_7", 96, true, Mode("nested_missing"));
            Trace("SET_WND DPI SET ERROR");
            Json(value, "Language_text");
            auto* x = FindControl("some_control_name");
            const char* key = "message_text_22";
            tip->SetToolTip(Translate(std::string("setwnd_") + "tip"));
        })");
    std::vector<std::string> faults = Faults(tree / "skin", tree / "src");
    std::sort(faults.begin(), faults.end());
    std::vector<std::string> expected = {
        "lan_cn.xml has no \"call_missing\" (ui/A.cpp:6)",
        "lan_cn.xml has no \"code_key_one\" (ui/A.cpp:4)",
        "lan_cn.xml has no \"in_both\" (lan_en.xml has)",
        "lan_cn.xml has no \"key_tip_missing\" (XML/a.xml:3)",
        "lan_cn.xml has no \"layout_missing\" (XML/a.xml:4)",
        "lan_cn.xml has no \"message_text_22\" (ui/A.cpp:11)",
        "lan_cn.xml has no \"nested_missing\" (ui/A.cpp:7)",
        "lan_cn.xml has no \"prompt_missing\" (XML/a.xml:4)",
        "lan_cn.xml has no \"灯光\" (ui/A.cpp:3)",
        "lan_cn.xml has no \"控制\" (XML/a.xml:4)",
        "lan_cn.xml: \"empty_text\" has an empty text",
        "lan_en.xml has no \"call_missing\" (ui/A.cpp:6)",
        "lan_en.xml has no \"code_key_one\" (ui/A.cpp:4)",
        "lan_en.xml has no \"key_tip_missing\" (XML/a.xml:3)",
        "lan_en.xml has no \"layout_missing\" (XML/a.xml:4)",
        "lan_en.xml has no \"message_text_22\" (ui/A.cpp:11)",
        "lan_en.xml has no \"message_text_7\" (lan_cn.xml has)",
        "lan_en.xml has no \"message_text_7\" (ui/A.cpp:7)",
        "lan_en.xml has no \"nested_missing\" (ui/A.cpp:7)",
        "lan_en.xml has no \"only_cn\" (lan_cn.xml has)",
        "lan_en.xml has no \"prompt_missing\" (XML/a.xml:4)",
        "lan_en.xml has no \"灯光\" (ui/A.cpp:3)",
        "lan_en.xml has no \"控制\" (XML/a.xml:4)",
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(faults, expected);
}

TEST(LanguageKeys, EveryKeyTheProgramUsesHasATextInEveryLanguage) {
    const std::vector<std::string> faults = Faults(kSource / "skin", kSource / "src");
    for (const std::string& fault : faults) {
        ADD_FAILURE() << fault;
    }
    // The keys of the message box are used by features still to come; their
    // texts are there already.
    const auto english = LanguageKeys(kSource / "skin" / "lan_en.xml");
    for (int n : {2, 4, 5, 6, 7, 16, 22, 25}) {
        EXPECT_EQ(english.count("message_text_" + std::to_string(n)), 1u) << n;
    }
}

}  // namespace
