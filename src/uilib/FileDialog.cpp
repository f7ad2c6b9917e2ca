#include "uilib/FileDialog.h"

#include <QFileDialog>

namespace DuiLib {
namespace {

CFileDialog::Answer g_testAnswer;

// True when a test answers the dialog; chosen then says whether it chose a
// path, and path holds it.
bool AnsweredByTest(const CFileDialog::Request& request, bool& chosen, std::string& path) {
    if (!g_testAnswer) {
        return false;
    }
    std::optional<std::string> answer = g_testAnswer(request);
    chosen = answer.has_value() && !answer->empty();
    if (chosen) {
        path = *answer;
    }
    return true;
}

}  // namespace

void CFileDialog::SetTestAnswer(Answer answer) {
    g_testAnswer = std::move(answer);
}

std::string CFileDialog::ToQtFilter(const std::string& filter) {
    size_t open = filter.find('(');
    if (open == std::string::npos || open == 0 || filter[open - 1] == ' ') {
        return filter;
    }
    return filter.substr(0, open) + " " + filter.substr(open);
}

bool CFileDialog::Open(const std::string& filter, std::string& path) {
    bool answered = false;
    if (AnsweredByTest({false, filter, {}}, answered, path)) {
        return answered;
    }
    QString chosen = QFileDialog::getOpenFileName(nullptr, QString(), QString(),
                                                  QString::fromStdString(ToQtFilter(filter)));
    if (chosen.isEmpty()) {
        return false;
    }
    path = chosen.toStdString();
    return true;
}

bool CFileDialog::Save(const std::string& filter, const std::string& defaultName,
                       std::string& path) {
    bool answered = false;
    if (AnsweredByTest({true, filter, defaultName}, answered, path)) {
        return answered;
    }
    QString chosen =
        QFileDialog::getSaveFileName(nullptr, QString(), QString::fromStdString(defaultName),
                                     QString::fromStdString(ToQtFilter(filter)));
    if (chosen.isEmpty()) {
        return false;
    }
    path = chosen.toStdString();
    return true;
}

}  // namespace DuiLib
