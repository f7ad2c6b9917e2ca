// ProfileText: the file text of one profile document, rendered once, into
// which a display name and an identifier are set without parsing or
// rendering the document again. A string member is written the same
// whatever its value, and the members' order does not depend on values, so
// the text made here is byte for byte what writing the document with that
// name and identifier gives.
#pragma once

#include <json/json.h>

#include <string>

namespace profile {

class ProfileText {
public:
    // Renders the document with marks for the two members (a document that
    // is no object as an empty one); false when it cannot be rendered so (the
    // marks must stand once in the text).
    bool Make(Json::Value document);
    bool Made() const { return m_made; }
    // The file text with the name and identifier; empty when not made or a
    // string cannot be written.
    std::string Text(const std::string& name, const std::string& id) const;

private:
    bool m_made = false;
    bool m_nameFirst = false;
    std::string m_before;
    std::string m_between;
    std::string m_after;
};

}  // namespace profile
