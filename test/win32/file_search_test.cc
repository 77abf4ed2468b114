// Directory searches by pattern, and deleting and replacing files.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "scratch_files.h"
#include "platform/platform.h"

namespace {

std::string Replaced(std::string text, const std::string& from,
                     const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A folder of icons and a few other entries, made the current directory for
// the test so that patterns without a folder part search it.
class FileSearch : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder();
    ASSERT_FALSE(folder_.empty());
    for (const char* name :
         {"a1.png", "a2.png", "a10.png", "b1.png", "a1.txt"}) {
      ASSERT_TRUE(WriteFileContent(folder_ + "\\" + name, name));
    }
    ASSERT_TRUE(MakeFolder(folder_ + "\\sub"));
    GetCurrentDirectoryA(sizeof previousFolder_, previousFolder_);
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.c_str()));
  }

  void TearDown() override { SetCurrentDirectoryA(previousFolder_); }

  // "{dir}" stands for the folder, "{fwd}" for it with forward slashes and
  // "{drive}" for its drive and colon.
  std::string Pattern(const std::string& shape) const {
    std::string pattern = Replaced(shape, "{dir}", folder_);
    pattern = Replaced(pattern, "{fwd}", Replaced(folder_, "\\", "/"));
    return Replaced(pattern, "{drive}", folder_.substr(0, 2));
  }

  std::string folder_;
  char previousFolder_[MAX_PATH];
};

TEST_F(FileSearch, VisitsTheBareNameOfEveryMatch) {
  const struct {
    const char* shape;
    bool found;
    std::vector<std::string> names;
  } cases[] = {
      {"{dir}\\*.png", true, {"a1.png", "a10.png", "a2.png", "b1.png"}},
      {"{dir}\\a?.png", true, {"a1.png", "a2.png"}},
      {"{dir}\\*",
       true,
       {".", "..", "a1.png", "a1.txt", "a10.png", "a2.png", "b1.png", "sub"}},
      {"{fwd}/a?.png", true, {"a1.png", "a2.png"}},
      {"{drive}*.txt", true, {"a1.txt"}},
      {"b*", true, {"b1.png"}},
      {"{dir}\\*.gif", false, {}},
      {"{dir}\\missing\\*", false, {}},
  };
  for (const auto& c : cases) {
    const std::string pattern = Pattern(c.shape);
    SCOPED_TRACE(pattern);
    std::vector<std::string> names;
    EXPECT_EQ(c.found, platform::ForEachMatch(pattern.c_str(),
                                              [&names](const char* name) {
                                                names.push_back(name);
                                              }));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(c.names, names);
  }
}

// Deleting icons while their search goes on is how they are cleaned up.
TEST_F(FileSearch, MatchesCanBeDeletedDuringTheSearch) {
  const std::string pattern = folder_ + "\\*.png";
  int deleted = 0;
  EXPECT_TRUE(platform::ForEachMatch(
      pattern.c_str(), [this, &deleted](const char* name) {
        deleted += platform::RemoveFile((folder_ + "\\" + name).c_str());
      }));
  EXPECT_EQ(4, deleted);
  EXPECT_FALSE(platform::ForEachMatch(pattern.c_str(), [](const char*) {}));
  EXPECT_TRUE(PathExists(folder_ + "\\a1.txt"));
}

TEST_F(FileSearch, RemovesFilesButNeverFolders) {
  const struct {
    const char* name;
    bool removed;
    bool remains;
  } cases[] = {
      {"a1.png", true, false},
      {"sub", false, true},
      {"missing.png", false, false},
  };
  for (const auto& c : cases) {
    const std::string path = folder_ + "\\" + c.name;
    EXPECT_EQ(c.removed, platform::RemoveFile(path.c_str())) << c.name;
    EXPECT_EQ(c.remains, PathExists(path)) << c.name;
  }
}

// A file that cannot be replaced in one step is not replaced at all.
TEST_F(FileSearch, RenamesOverAFileUnlessAReaderHoldsItOrItIsAFolder) {
  const struct {
    const char* what;
    const char* target;
    bool heldOpen;
    bool renamed;
    const char* content;  // what the target holds afterwards; null: a folder
  } cases[] = {
      {"no entry of the name", "new.png", false, true, "new"},
      {"a file", "a1.png", false, true, "new"},
      {"a file that a reader holds open", "a2.png", true, false, "a2.png"},
      {"a folder", "sub", false, false, nullptr},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string from = folder_ + "\\unfinished" + std::to_string(index++);
    const std::string to = folder_ + "\\" + c.target;
    ASSERT_TRUE(WriteFileContent(from, "new"));
    std::optional<HeldOpenFile> reader;
    if (c.heldOpen) {
      reader.emplace(to);
      ASSERT_TRUE(reader->open());
    }
    EXPECT_EQ(c.renamed, platform::RenameOver(from.c_str(), to.c_str()));
    reader.reset();

    EXPECT_EQ(!c.renamed, PathExists(from));
    if (c.content == nullptr) {
      EXPECT_TRUE(IsFolder(to));
    } else {
      auto content = FileContent(to);
      ASSERT_NE(nullptr, content);
      EXPECT_EQ(c.content, *content);
    }
  }
}

}  // namespace
