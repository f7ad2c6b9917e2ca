// The file dialogs as tests answer them: the answer gets what the program
// asked for and chooses a path or cancels; the filter reaches Qt in its form.
#include <gtest/gtest.h>

#include <vector>

#include "uilib/FileDialog.h"

namespace {

using DuiLib::CFileDialog;

class FileDialogTest : public ::testing::Test {
protected:
    void TearDown() override { CFileDialog::SetTestAnswer({}); }
};

TEST_F(FileDialogTest, TheTestsAnswerChoosesAPathOrCancels) {
    std::vector<CFileDialog::Request> asked;
    std::optional<std::string> answer = "/tmp/Game.json";
    CFileDialog::SetTestAnswer([&](const CFileDialog::Request& request) {
        asked.push_back(request);
        return answer;
    });
    std::string path = "unchanged";
    EXPECT_TRUE(CFileDialog::Open("Profile Files(*.json)", path));
    EXPECT_EQ(path, "/tmp/Game.json");
    EXPECT_TRUE(CFileDialog::Save("Profile Files(*.json)", "Work.json", path));

    answer.reset();
    path = "unchanged";
    EXPECT_FALSE(CFileDialog::Open("Profile Files(*.json)", path));
    EXPECT_FALSE(CFileDialog::Save("Profile Files(*.json)", "Work.json", path));
    EXPECT_EQ(path, "unchanged") << "a cancelled dialog chooses nothing";

    ASSERT_EQ(asked.size(), 4u);
    EXPECT_FALSE(asked[0].save);
    EXPECT_EQ(asked[0].filter, "Profile Files(*.json)");
    EXPECT_TRUE(asked[1].save);
    EXPECT_EQ(asked[1].defaultName, "Work.json");
}

TEST(FileDialogFilter, TakesQtsFormWithABlankBeforeThePatterns) {
    EXPECT_EQ(CFileDialog::ToQtFilter("Profile Files(*.json)"), "Profile Files (*.json)");
    EXPECT_EQ(CFileDialog::ToQtFilter("Macro Files (*.mac)"), "Macro Files (*.mac)");
    EXPECT_EQ(CFileDialog::ToQtFilter("*.shoot"), "*.shoot");
}

}  // namespace
