/*
 * Reads the language list from its JSON file, finds an entry by identifier, and picks the entry to
 * start with from a stored identifier or from the session locale.
 */
#include "ui/LanguageList.h"

#include <cctype>

#include "platform/Trace.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"

namespace ui {

std::vector<LanguageEntry> ReadLanguageList(const std::filesystem::path& file) {
    std::vector<LanguageEntry> list;
    const Json::Value root = profile::ReadJsonFile(file);
    const Json::Value& languages = profile::MemberOf(root, "Language");
    if (!languages.isArray()) {
        platform::TraceF("%s: no language list", file.string().c_str());
        return list;
    }
    // Each array element becomes one entry at the same index, so the combo positions match the
    // file's order.
    for (Json::ArrayIndex i = 0; i < languages.size(); ++i) {
        const Json::Value& item = languages[i];
        LanguageEntry entry;
        entry.name = profile::StringOf(profile::MemberOf(item, "Language_name"));
        entry.file = profile::StringOf(profile::MemberOf(item, "Language_file"));
        entry.id =
            static_cast<uint32_t>(profile::IntegerOf(profile::MemberOf(item, "Language_ID")));
        entry.text = profile::StringOf(profile::MemberOf(item, "Language_text"));
        list.push_back(std::move(entry));
    }
    return list;
}

int LanguageIndexOf(const std::vector<LanguageEntry>& list, uint32_t id) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

uint32_t LanguageIdForLocale(const std::string& locale) {
    // The first two letters must be z and h in either case, and a third character must not be a
    // letter. For example, "zh_TW.UTF-8" and "ZH" count as Chinese, while "zho" counts as English.
    const bool chinese =
        locale.size() >= 2 && std::tolower(static_cast<unsigned char>(locale[0])) == 'z' &&
        std::tolower(static_cast<unsigned char>(locale[1])) == 'h' &&
        (locale.size() == 2 || !std::isalpha(static_cast<unsigned char>(locale[2])));
    return chinese ? kLanguageIdChinese : kLanguageIdEnglish;
}

int StartLanguageIndex(const std::vector<LanguageEntry>& list, const uint32_t* storedId,
                       const std::string& locale) {
    const uint32_t id = storedId != nullptr ? *storedId : LanguageIdForLocale(locale);
    const int index = LanguageIndexOf(list, id);
    // An identifier that is missing, or an empty list, gives 0, so callers must still check that
    // index 0 exists.
    return index >= 0 ? index : 0;
}

}  // namespace ui
