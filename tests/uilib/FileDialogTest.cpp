// The file dialogs' filters reach Qt in its form.
#include <gtest/gtest.h>

#include "uilib/FileDialog.h"

namespace {

using DuiLib::CFileDialog;

TEST(FileDialogFilter, TakesQtsFormWithABlankBeforeThePatterns) {
    EXPECT_EQ(CFileDialog::ToQtFilter("Profile Files(*.json)"), "Profile Files (*.json)");
    EXPECT_EQ(CFileDialog::ToQtFilter("Macro Files (*.mac)"), "Macro Files (*.mac)");
    EXPECT_EQ(CFileDialog::ToQtFilter("*.shoot"), "*.shoot");
}

}  // namespace
