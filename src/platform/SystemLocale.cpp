#include "platform/SystemLocale.h"

#include <QLocale>
#include <QStringList>

namespace platform {

std::string SystemLanguageName() {
    // The interface languages follow LANGUAGE, LC_ALL, LC_MESSAGES and LANG,
    // in that order, as the desktop's own programs do.
    const QStringList languages = QLocale::system().uiLanguages();
    if (languages.isEmpty() || languages.first().isEmpty()) {
        return "C";
    }
    return languages.first().toStdString();
}

}  // namespace platform
