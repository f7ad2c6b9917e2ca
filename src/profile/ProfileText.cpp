/*
 * Renders a profile document once, with marker strings in its name and identifier members. The
 * text around the two markers is kept in three pieces, and Text builds the file for any name and
 * identifier by joining those pieces with the quoted values. Make must succeed before Text returns
 * anything.
 */
#include "profile/ProfileText.h"

#include "profile/JsonFile.h"

namespace profile {
namespace {

constexpr char kName[] = "profilename";
constexpr char kId[] = "profileUUID";
// Values no name or identifier holds: control characters, written escaped.
constexpr char kNameMark[] = "\x01profile name\x02";
constexpr char kIdMark[] = "\x01profile id\x02";

// Where the quoted mark stands in text, when it stands there exactly once.
size_t OnlyPlaceOf(const std::string& text, const std::string& mark) {
    const size_t at = text.find(mark);
    // A mark that is absent, or found twice (for instance because another member holds the same
    // string), gives npos, because splitting the text there would be ambiguous.
    if (mark.empty() || at == std::string::npos || text.find(mark, at + 1) != std::string::npos) {
        return std::string::npos;
    }
    return at;
}

}  // namespace

bool ProfileText::Make(Json::Value document) {
    // Cleared first, so a failed Make leaves Text returning empty even after an earlier success.
    m_made = false;
    if (!document.isObject()) {
        document = Json::Value(Json::objectValue);
    }
    document[kName] = kNameMark;
    document[kId] = kIdMark;
    const std::string text = RenderJsonFileText(document);
    const std::string nameMark = RenderJsonString(kNameMark);
    const std::string idMark = RenderJsonString(kIdMark);
    const size_t name = OnlyPlaceOf(text, nameMark);
    const size_t id = OnlyPlaceOf(text, idMark);
    if (text.empty() || name == std::string::npos || id == std::string::npos) {
        return false;
    }
    // The writer's member order decides which mark comes first, and Text puts the values back in
    // that same order.
    m_nameFirst = name < id;
    const size_t first = m_nameFirst ? name : id;
    const size_t firstEnd = first + (m_nameFirst ? nameMark : idMark).size();
    const size_t second = m_nameFirst ? id : name;
    const size_t secondEnd = second + (m_nameFirst ? idMark : nameMark).size();
    m_before = text.substr(0, first);
    m_between = text.substr(firstEnd, second - firstEnd);
    m_after = text.substr(secondEnd);
    m_made = true;
    return true;
}

std::string ProfileText::Text(const std::string& name, const std::string& id) const {
    const std::string quotedName = RenderJsonString(name);
    const std::string quotedId = RenderJsonString(id);
    // An empty quoted string means the value could not be rendered.
    if (!m_made || quotedName.empty() || quotedId.empty()) {
        return {};
    }
    const std::string& first = m_nameFirst ? quotedName : quotedId;
    const std::string& second = m_nameFirst ? quotedId : quotedName;
    std::string text;
    text.reserve(m_before.size() + m_between.size() + m_after.size() + first.size() +
                 second.size());
    text.append(m_before).append(first).append(m_between).append(second).append(m_after);
    return text;
}

}  // namespace profile
