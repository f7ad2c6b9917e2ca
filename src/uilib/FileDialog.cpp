/*
 * Shows Qt's open and save file dialogs, or, once a test has set an answerer, lets that function
 * give the result in their place. Filters in the program's form are spaced into Qt's form before
 * they reach the dialog, and a cancelled dialog leaves path untouched.
 */
#include "uilib/FileDialog.h"

#include <QFileDialog>

namespace DuiLib {
namespace {

// Qt's own dialog, which takes the program's palette, rather than the
// desktop's, which would show a light window inside a dark program.
constexpr QFileDialog::Options kDialogOptions = QFileDialog::DontUseNativeDialog;

// A function-local static, so it exists before the first SetAnswerer or dialog call; an empty
// function means the real dialogs are shown.
CFileDialog::Answerer& TheAnswerer() {
    static CFileDialog::Answerer answerer;
    return answerer;
}

}  // namespace

void CFileDialog::SetAnswerer(Answerer answerer) {
    TheAnswerer() = std::move(answerer);
}

// Only the first '(' is looked at: "Profile Files(*.json)" has '(' at 13 after 's', giving
// "Profile Files (*.json)"; text without '(', starting with it or already spaced comes back
// unchanged.
std::string CFileDialog::ToQtFilter(const std::string& filter) {
    size_t open = filter.find('(');
    if (open == std::string::npos || open == 0 || filter[open - 1] == ' ') {
        return filter;
    }
    return filter.substr(0, open) + " " + filter.substr(open);
}

bool CFileDialog::Open(const std::string& filter, std::string& path) {
    if (TheAnswerer()) {
        return TheAnswerer()(false, filter, path);
    }
    QString chosen = QFileDialog::getOpenFileName(nullptr, QString(), QString(),
                                                  QString::fromStdString(ToQtFilter(filter)),
                                                  nullptr, kDialogOptions);
    if (chosen.isEmpty()) {
        return false;
    }
    path = chosen.toStdString();
    return true;
}

bool CFileDialog::Save(const std::string& filter, const std::string& defaultName,
                       std::string& path) {
    if (TheAnswerer()) {
        return TheAnswerer()(true, filter, path);
    }
    QString chosen = QFileDialog::getSaveFileName(
        nullptr, QString(), QString::fromStdString(defaultName),
        QString::fromStdString(ToQtFilter(filter)), nullptr, kDialogOptions);
    if (chosen.isEmpty()) {
        return false;
    }
    path = chosen.toStdString();
    return true;
}

}  // namespace DuiLib
