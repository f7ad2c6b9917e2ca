// The language the user's desktop session asks programs to speak.
#pragma once

#include <string>

namespace platform {

// The first user interface language of the session as a BCP 47 name
// ("zh-CN", "en-US", "de"); "C" when the session names none.
std::string SystemLanguageName();

}  // namespace platform
