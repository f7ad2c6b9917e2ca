// The user's files as the real window meets them at start, broken in every
// way a file can be: cut short, empty, random bytes, a JSON document of
// another shape, a member nested 100,000 deep, bytes that are no UTF-8, over
// the size its kind may have, a FIFO, a folder. For each file the program
// keeps and each way, the window starts with simulated devices (a watchdog
// stands against a hang), the broken file is kept beside its place byte for
// byte, the user is told which file and under which name it is kept, and
// every other file is as it was. A save that fails for lack of space is
// told, and the file keeps its content.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <sstream>

#include "MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "devices/KeyboardMacros.h"
#include "lighting/ColourOptionFile.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "platform/FileNotices.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "profile/ProfileList.h"
#include "support/Watchdog.h"
#include "support/WriteFault.h"
#include "ui/DeviceOptionUI.h"
#include "uilib/FileDialog.h"

namespace {

using namespace std::chrono_literals;
using apptest::AnsweredMessages;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using testing_support::TempFolder;
using testing_support::Watchdog;
namespace fs = std::filesystem;

constexpr int kKeyboard = 1;
constexpr int kMouse = 2;

// What becomes of a file broken in one way.
enum class Outcome {
    kKeptAside,  // moved aside, byte for byte, and told
    kReadAsIs,   // still a file of its kind (an INI file without the keys): left as it is
};

// One of the user's files: where it is in the data folder (or, for the
// settings store, outside it), the device whose page reads it, its size
// limit and whether it is JSON.
struct UserFile {
    const char* name;
    std::function<fs::path(const fs::path& data)> path;
    const char* devices;
    std::size_t limit;
    bool json;
};

fs::path Folder(const fs::path& data, const char* device) {
    return data / "Zentor Keyboard" / device;
}

// The one file of a folder whose name ends in suffix.
fs::path FileEndingIn(const fs::path& folder, const std::string& suffix) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return entry.path();
        }
    }
    return {};
}

void PrintTo(const UserFile& file, std::ostream* out) {
    *out << file.name;
}

const UserFile kUserFiles[] = {
    {"profile", [](const fs::path& d) { return FileEndingIn(Folder(d, "keyboard"), ".Json"); },
     "keyboard", std::size_t{4} << 20, true},
    {"profile list", [](const fs::path& d) { return Folder(d, "keyboard") / "ProfileList.ini"; },
     "keyboard", 256 * 1024, true},
    {"macro index", [](const fs::path& d) { return Folder(d, "keyboard") / "macro.config"; },
     "keyboard", 64 * 1024, true},
    {"macro file",
     [](const fs::path& d) { return Folder(d, "keyboard") / "2024_01_01_00_00_00_000.mac"; },
     "keyboard", std::size_t{1} << 20, true},
    {"recoil file", [](const fs::path& d) { return Folder(d, "mouse") / "ShootData_1.Shoot"; },
     "mouse", 256 * 1024, true},
    {"colour file",
     [](const fs::path& d) { return d / "Zentor Keyboard" / lighting::kColourFileName; },
     "keyboard", 256 * 1024, true},
    {"main.ini", [](const fs::path& d) { return d / "Zentor Keyboard" / "main.ini"; }, "keyboard",
     64 * 1024, false},
    {"settings store", [](const fs::path&) { return platform::SettingsStoreFile(); }, "keyboard",
     64 * 1024, false},
};

// One way to break a file: the bytes it holds then (from the good ones), or
// a FIFO or a folder in its place; and what becomes of a JSON file and of an
// INI file broken so.
struct Damage {
    const char* name;
    std::function<std::string(const std::string& good, const UserFile& file)> bytes;
    Outcome json;
    Outcome ini;
};

constexpr char kFifo[] = "<fifo>";
constexpr char kFolder[] = "<folder>";

std::string RandomBytes() {
    std::mt19937 random(31);
    std::string bytes(4096, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

// The good text with a byte that no UTF-8 text holds inside its first string
// value.
std::string NotUtf8(const std::string& good) {
    std::string bytes = good;
    const std::size_t at = bytes.find(": \"");
    const std::size_t eq = bytes.find('=');
    bytes.insert(at != std::string::npos ? at + 3 : eq != std::string::npos ? eq + 1 : 0, "\xE9");
    return bytes;
}

std::string Padded(const std::string& good, std::size_t limit) {
    return good + std::string(limit + 1 - good.size(), '\n');
}

const Damage kDamages[] = {
    {"cut short", [](const std::string& g, const UserFile&) { return g.substr(0, g.size() / 2); },
     Outcome::kKeptAside, Outcome::kReadAsIs},
    {"empty", [](const std::string&, const UserFile&) { return std::string(); },
     Outcome::kKeptAside, Outcome::kReadAsIs},
    {"random bytes", [](const std::string&, const UserFile&) { return RandomBytes(); },
     Outcome::kKeptAside, Outcome::kKeptAside},
    {"another JSON shape",
     [](const std::string&, const UserFile&) { return std::string("[1,2,3]"); },
     Outcome::kKeptAside, Outcome::kReadAsIs},
    {"a member nested 100,000 deep",
     [](const std::string&, const UserFile&) {
         return R"({"profilename": "deep", "Events": [], "x": )" + std::string(100000, '[') +
                std::string(100000, ']') + "}";
     },
     Outcome::kKeptAside, Outcome::kKeptAside},
    {"not UTF-8", [](const std::string& g, const UserFile&) { return NotUtf8(g); },
     Outcome::kKeptAside, Outcome::kKeptAside},
    {"over the size limit",
     [](const std::string& g, const UserFile& f) { return Padded(g, f.limit); },
     Outcome::kKeptAside, Outcome::kKeptAside},
    {"a FIFO", [](const std::string&, const UserFile&) { return std::string(kFifo); },
     Outcome::kKeptAside, Outcome::kKeptAside},
    {"a folder", [](const std::string&, const UserFile&) { return std::string(kFolder); },
     Outcome::kKeptAside, Outcome::kKeptAside},
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every regular file under folder with its bytes.
std::map<fs::path, std::string> Files(const fs::path& folder) {
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[entry.path()] = ReadBytes(entry.path());
        }
    }
    return files;
}

// The files that differ between two pictures of a folder, by name.
std::vector<std::string> Changed(const std::map<fs::path, std::string>& before,
                                 const std::map<fs::path, std::string>& after) {
    std::vector<std::string> changed;
    for (const auto& [path, content] : before) {
        auto it = after.find(path);
        if (it == after.end() || it->second != content) {
            changed.push_back(path.filename().string());
        }
    }
    for (const auto& [path, content] : after) {
        if (before.count(path) == 0) {
            changed.push_back("new " + path.filename().string());
        }
    }
    return changed;
}

// What stands beside file under the name of a kept file.
std::vector<fs::path> KeptBeside(const fs::path& file) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().rfind(file.filename().string() + ".damaged-", 0) ==
            0) {
            kept.push_back(entry.path());
        }
    }
    return kept;
}

class UserFilesWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        h.reset();
        devices.reset();
        platform::TakeFileNotices();
    }

    // The window on data with the file's device, once the device is read and
    // what the program does at start is done. prepare fills the data
    // folder first.
    void Start(const fs::path& data, const char* device,
               const std::function<void(const fs::path&)>& prepare = {}) {
        devices = std::make_unique<app::SimulatedDevices>();
        ASSERT_TRUE(devices->Install(device));
        h = std::make_unique<MainWndHarness>(app::CMainWnd::TrayMode::kAvailable, data, prepare);
        ASSERT_TRUE(h->WaitShown());
        const int kind = std::string(device) == "mouse" ? kMouse : kKeyboard;
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (int i = 0; i < 4; ++i) {
                    ui::CDeviceOptionUI* option = h->wnd->Strip().Option(i);
                    pages::CVexmoorUSBDevice* page =
                        option != nullptr ? option->GetPage() : nullptr;
                    if (page != nullptr && page->GetDeviceKind() == kind &&
                        page->Session().IsOpen()) {
                        return true;
                    }
                }
                return false;
            },
            5000));
        ASSERT_TRUE(h->Settle());
    }

    // The data folder as the program keeps it after a start with a macro
    // store of two macros, the colour file, main.ini and the settings store.
    void MakeBaseline(const fs::path& data, const char* device) {
        const auto prepare = [](const fs::path& d) {
            const fs::path keyboard = Folder(d, "keyboard");
            fs::create_directories(keyboard);
            WriteBytes(keyboard / "macro.config",
                       R"({"MacroInfo": [{"MacroName": "Jump", "Guid": "2024_01_01_00_00_00_000"},
                                         {"MacroName": "Fire", "Guid": "2024_01_02_00_00_00_000"}]})");
            for (const char* guid : {"2024_01_01_00_00_00_000", "2024_01_02_00_00_00_000"}) {
                WriteBytes(
                    keyboard / (std::string(guid) + ".mac"),
                    R"({"Events": [{"Action": "down", "Type": 10, "Button": 4, "Delay": "10"}],
                               "Guid": ")" +
                        std::string(guid) + R"(", "MacroName": "Jump", "Version": 64})");
            }
            fs::copy_file(platform::DefaultDataFolder() / lighting::kColourFileName,
                          d / "Zentor Keyboard" / lighting::kColourFileName);
            WriteBytes(d / "Zentor Keyboard" / "main.ini",
                       "[SKINIMAGE]\nFLAGS=0\nIMAGE=common/background.png\n");
            fs::create_directories(platform::SettingsStoreFile().parent_path());
            WriteBytes(platform::SettingsStoreFile(), "[General]\nLANGUAGE=521\n");
        };
        Start(data, device, prepare);
        h.reset();
        devices.reset();
    }

    // Selecting the first macro reads its file: the macro file is read then,
    // not at start.
    void ReadFirstMacro() {
        ASSERT_TRUE(h->Driver().Click("macro_Op_tab"));
        ASSERT_TRUE(h->Driver().SelectItem("macro_name_list", 0));
        h->Settle();
    }

    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
};

class FileDamageWindowTest : public UserFilesWindowTest,
                             public ::testing::WithParamInterface<UserFile> {};

TEST_P(FileDamageWindowTest, TheBrokenFileIsKeptAsideAndToldAndNothingElseChanges) {
    const UserFile& file = GetParam();
    Watchdog watchdog(300s, std::string("starting on a broken ") + file.name);
    apptest::IsolatedHome();
    TempFolder baseline;
    MakeBaseline(baseline.Path(), file.devices);
    const fs::path store = platform::SettingsStoreFile();
    const std::string storeBytes = ReadBytes(store);
    const fs::path baseTarget = file.path(baseline.Path());
    ASSERT_TRUE(fs::is_regular_file(baseTarget)) << baseTarget;
    const std::string good = ReadBytes(baseTarget);

    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(std::string(file.name) + ", " + damage.name);
        TempFolder data;
        fs::copy(baseline.Path(), data.Path(), fs::copy_options::recursive);
        WriteBytes(store, storeBytes);
        const fs::path target = file.path(data.Path());
        const std::string bytes = damage.bytes(good, file);
        fs::remove(target);
        if (bytes == kFifo) {
            ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
        } else if (bytes == kFolder) {
            fs::create_directory(target);
            WriteBytes(target / "inside", "what the folder holds");
        } else {
            WriteBytes(target, bytes);
        }
        std::map<fs::path, std::string> others = Files(data.Path());
        std::erase_if(others, [&target](const auto& entry) {
            return entry.first == target || entry.first.parent_path() == target;
        });
        if (target != store) {
            others[store] = storeBytes;
        }

        {
            AnsweredMessages messages;
            Start(data.Path(), file.devices);
            if (std::string(file.name) == "macro file") {
                ReadFirstMacro();
            }
            const Outcome outcome = file.json ? damage.json : damage.ini;
            // The box of a notice posted at the end of the start has its
            // moment to show.
            WaitUntil([&] { return !messages.texts.empty(); },
                      outcome == Outcome::kKeptAside ? 3000 : 300);
            h.reset();
            devices.reset();

            const std::vector<fs::path> kept = KeptBeside(target);
            if (outcome == Outcome::kReadAsIs) {
                EXPECT_TRUE(kept.empty());
                EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
                EXPECT_EQ(ReadBytes(target), bytes) << "the file is left as it is";
            } else {
                ASSERT_EQ(kept.size(), 1u) << "the broken file is kept once";
                if (bytes == kFifo) {
                    EXPECT_TRUE(fs::is_fifo(kept[0]));
                } else if (bytes == kFolder) {
                    EXPECT_EQ(ReadBytes(kept[0] / "inside"), "what the folder holds");
                } else {
                    EXPECT_EQ(ReadBytes(kept[0]), bytes) << "kept byte for byte";
                }
                ASSERT_EQ(messages.texts.size(), 1u) << "told once";
                EXPECT_NE(messages.texts[0].find(target.string()), std::string::npos)
                    << messages.texts[0];
                EXPECT_NE(messages.texts[0].find(kept[0].filename().string()), std::string::npos)
                    << messages.texts[0];
            }
            for (const auto& [path, content] : others) {
                EXPECT_TRUE(fs::exists(path)) << path << " went away";
                EXPECT_TRUE(ReadBytes(path) == content) << path << " changed";
            }
            // The index and the list are made again with every macro and
            // profile there is.
            if (std::string(file.name) == "macro index") {
                std::vector<devices::MacroStoreEntry> entries;
                EXPECT_EQ(devices::ReadMacroStore(target, entries), devices::StoreRead::kRead);
                EXPECT_EQ(entries.size(), 2u);
            }
            if (std::string(file.name) == "profile list") {
                profile::ProfileList list;
                list.SetPaths(target.parent_path(), {});
                ASSERT_TRUE(list.Refresh());
                ASSERT_EQ(list.Count(), 1);
                EXPECT_EQ(list.Entries()[0].name, "profile1");
            }
        }
        std::error_code error;
        fs::remove_all(store, error);
        for (const fs::path& kept : KeptBeside(store)) {
            fs::remove_all(kept, error);
        }
    }
    WriteBytes(store, storeBytes);
}

// A save the disk has no room for: the user reads which file and why, the
// file keeps its content, and the next change, with room again, is saved.
TEST_F(UserFilesWindowTest, ASaveThatFindsNoSpaceIsToldAndTheFileKeepsItsContent) {
    Watchdog watchdog(60s, "a full disk");
    TempFolder data;
    Start(data.Path(), "keyboard");
    AnsweredMessages messages;
    auto* option = h->wnd->Strip().Option(kKeyboard);
    ASSERT_NE(option, nullptr);
    const fs::path profile = option->GetPage()->Session().ProfilePath();
    const std::string before = ReadBytes(profile);
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(h->Driver().Click("system_Op_tab"));
    {
        testing_support::ScopedWriteFault full(platform::FileWriteStep::kWrite);
        ASSERT_TRUE(h->Driver().Click("winlockflag_option"));
        EXPECT_TRUE(WaitUntil([&] { return !messages.texts.empty(); }, 3000));
        h->Settle();
    }
    ASSERT_EQ(messages.texts.size(), 1u) << "told once";
    EXPECT_NE(messages.texts[0].find(profile.string()), std::string::npos) << messages.texts[0];
    EXPECT_NE(messages.texts[0].find(std::strerror(ENOSPC)), std::string::npos)
        << messages.texts[0];
    EXPECT_EQ(ReadBytes(profile), before) << "the file keeps its content";
    EXPECT_TRUE(KeptBeside(profile).empty());

    ASSERT_TRUE(h->Driver().Click("polling_rate_option_1"));
    h->Settle();
    EXPECT_NE(ReadBytes(profile), before) << "saved once there is room";
    EXPECT_EQ(messages.texts.size(), 1u);
}

// The imports take only files of their kind: one nested 100,000 deep, over
// the size limit, not UTF-8, a FIFO or a folder is refused with the import's
// message, without a wait, and nothing of the user's files changes.
TEST_F(UserFilesWindowTest, ImportsRefuseWhatIsNoneOfTheirFilesWithoutWaiting) {
    Watchdog watchdog(120s, "imports of files that are none");
    struct Import {
        const char* name;
        const char* device;
        std::vector<const char*> clicks;
        const char* message;
        std::size_t limit;
    };
    const Import imports[] = {
        {"profile",
         "keyboard",
         {"profile_fun_spread_btn", "device_import_btn"},
         "profile_import_refused_text",
         std::size_t{4} << 20},
        {"macro",
         "keyboard",
         {"macro_Op_tab", "macro_btn_import"},
         "macro_import_invalid_text",
         std::size_t{1} << 20},
        {"recoil pattern",
         "mouse",
         {"magic_Op_tab", "shootdate_import_btn"},
         "shoot_import_invalid_text",
         256 * 1024},
    };
    const std::string good = R"({"profilename": "In", "profileUUID": "x", "Device": [{}],
                                 "Events": []})";
    UserFile sized{"import", {}, "", 0, true};
    for (const Import& import : imports) {
        sized.limit = import.limit;
        TempFolder data;
        Start(data.Path(), import.device);
        AnsweredMessages messages;
        const std::map<fs::path, std::string> before = Files(data.Path());
        TempFolder exchange;
        for (const char* damage : {"a member nested 100,000 deep", "over the size limit",
                                   "not UTF-8", "a FIFO", "a folder"}) {
            SCOPED_TRACE(std::string(import.name) + ", " + damage);
            const Damage* row = nullptr;
            for (const Damage& d : kDamages) {
                row = std::string(d.name) == damage ? &d : row;
            }
            ASSERT_NE(row, nullptr);
            const fs::path chosen = exchange / (std::string(damage) + ".file");
            const std::string bytes = row->bytes(good, sized);
            if (bytes == kFifo) {
                ASSERT_EQ(::mkfifo(chosen.c_str(), 0600), 0);
            } else if (bytes == kFolder) {
                fs::create_directory(chosen);
            } else {
                WriteBytes(chosen, bytes);
            }
            DuiLib::CFileDialog::SetAnswerer(
                [&chosen](bool, const std::string&, std::string& path) {
                    path = chosen.string();
                    return true;
                });
            messages.texts.clear();
            // The tab (or the menu) first, while the button is not shown.
            DuiLib::CControlUI* button = h->Driver().Find(import.clicks.back());
            if (button == nullptr || !button->IsVisible()) {
                ASSERT_TRUE(h->Driver().Click(import.clicks.front()));
            }
            ASSERT_TRUE(h->Driver().Click(import.clicks.back()));
            EXPECT_TRUE(WaitUntil([&] { return !messages.texts.empty(); }, 3000));
            EXPECT_EQ(messages.texts,
                      std::vector<std::string>{AnsweredMessages::Text(import.message)});
            EXPECT_TRUE(fs::exists(chosen)) << "the chosen file stays where it is";
        }
        DuiLib::CFileDialog::SetAnswerer({});
        h->Settle();
        EXPECT_EQ(Changed(before, Files(data.Path())), std::vector<std::string>{}) << import.name;
        h.reset();
        devices.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryUserFile, FileDamageWindowTest, ::testing::ValuesIn(kUserFiles),
                         [](const ::testing::TestParamInfo<UserFile>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c) {
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

}  // namespace
