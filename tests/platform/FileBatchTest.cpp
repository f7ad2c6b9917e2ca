// A batch of file replacements: each file is its old or its new content,
// whatever step fails, one file that cannot be written leaves the others to
// be replaced, and no temporary file stays behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/FileStore.h"
#include "support/TempFolder.h"
#include "support/WriteFault.h"

namespace {

using platform::FileReplacement;
using platform::FileWriteStep;
using testing_support::TempFolder;

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileBatchTest, EveryFileOfABatchIsItsOldOrItsNewContent) {
    for (FileWriteStep failing : {FileWriteStep::kCreate, FileWriteStep::kWrite,
                                  FileWriteStep::kSync, FileWriteStep::kRename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        TempFolder folder;
        folder.Write("a", "old a");
        folder.Write("b", "old b");
        std::vector<FileReplacement> batch = {{folder / "a", "new a"}, {folder / "b", "new b"}};
        {
            testing_support::ScopedWriteFault fault(failing);
            EXPECT_EQ(platform::ReplaceFiles(batch), 0);
        }
        EXPECT_FALSE(batch[0].done);
        EXPECT_FALSE(batch[1].done);
        EXPECT_EQ(folder.Read("a"), "old a");
        EXPECT_EQ(folder.Read("b"), "old b");
        EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"a", "b"})) << "no leftovers";
    }
}

TEST(FileBatchTest, AFileThatCannotBeWrittenLeavesTheOthersToBeReplaced) {
    TempFolder folder;
    folder.Write("a", "old a");
    std::vector<FileReplacement> batch;
    // More files than the batch keeps open at once.
    for (int i = 0; i < 70; ++i) {
        batch.push_back({folder / ("f" + std::to_string(i)), "content " + std::to_string(i)});
    }
    batch.push_back({folder / "missing" / "x", "nowhere"});
    batch.push_back({folder / "a", "new a"});
    EXPECT_EQ(platform::ReplaceFiles(batch), 71);
    EXPECT_FALSE(batch[70].done);
    EXPECT_TRUE(batch[71].done);
    EXPECT_EQ(folder.Read("a"), "new a");
    EXPECT_EQ(folder.Read("f69"), "content 69");
    EXPECT_EQ(Names(folder.Path()).size(), 71u) << "70 new files and a, nothing else";
}

}  // namespace
