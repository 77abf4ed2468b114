// Writing the icon files of a window list, and deleting icon files by pattern.
#include "win/icon_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "scratch_files.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

std::string Replaced(std::string text, char from, char to) {
  for (char& c : text) {
    if (c == from) c = to;
  }
  return text;
}

// A test folder with the subfolder "icons" and the current directory "work",
// restored afterwards.
class IconFiles : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder();
    ASSERT_FALSE(folder_.empty());
    icons_ = folder_ + "\\icons";
    work_ = folder_ + "\\work";
    ASSERT_TRUE(MakeFolder(icons_));
    ASSERT_TRUE(MakeFolder(work_));
    GetCurrentDirectoryA(sizeof previousFolder_, previousFolder_);
    ASSERT_TRUE(SetCurrentDirectoryA(work_.c_str()));
  }

  void TearDown() override { SetCurrentDirectoryA(previousFolder_); }

  std::string folder_;
  std::string icons_;
  std::string work_;
  char previousFolder_[MAX_PATH];
};

// The folder is a prefix of the file name: it names a directory only when it
// ends with a backslash.
TEST_F(IconFiles, WritesOneFilePerWindowAfterTheFolderPrefix) {
  const struct {
    const char* what;
    std::string iconFolder;
    std::string fileStart;  // the path of each file up to the identifier
  } cases[] = {
      {"inside a folder that ends with a backslash", icons_ + "\\",
       icons_ + "\\"},
      {"beside a folder that does not", icons_, folder_ + "\\icons"},
      {"in the current directory for no folder", "", work_ + "\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* job =
        new IconJob{c.iconFolder, {{-7, {'P', 'N', 'G', 0, 1}}, {12, {}}}};
    CaptureStdout();
    writeIconFiles(job);
    EXPECT_EQ("create ico file " + c.iconFolder + "-7.png\n" +
                  "create ico file " + c.iconFolder + "12.png\n",
              GetCapturedStdout());
    auto withIcon = FileContent(c.fileStart + "-7.png");
    ASSERT_NE(nullptr, withIcon);
    EXPECT_EQ(std::string("PNG\0\1", 5), *withIcon);
    auto withoutIcon = FileContent(c.fileStart + "12.png");
    ASSERT_NE(nullptr, withoutIcon);
    EXPECT_EQ("", *withoutIcon);
  }
}

// A folder on the drive that the current directory is not on, made that
// drive's current folder, as "C:name" then means a file in it. Removed again
// with its files, and named afresh each time since wine reuses process ids.
class OtherDriveFolder {
 public:
  OtherDriveFolder() {
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(sizeof temp, temp);
    path_ = std::string(temp, length) + "tovrix_icons_" +
            std::to_string(GetCurrentProcessId()) + "_" +
            std::to_string(GetTickCount64());
    drive_ = path_.substr(0, 2);
    made_ = MakeFolder(path_) &&
            SetEnvironmentVariableA(("=" + drive_).c_str(), path_.c_str());
  }
  ~OtherDriveFolder() {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        DeleteFileA((path_ + "\\" + entry.cFileName).c_str());
      } while (FindNextFileA(search, &entry));
      FindClose(search);
    }
    RemoveDirectoryA(path_.c_str());
  }
  bool made() const { return made_; }
  const std::string& path() const { return path_; }
  const std::string& drive() const { return drive_; }

 private:
  std::string path_;
  std::string drive_;
  bool made_;
};

// Each pattern's matches are deleted in the folder where the search found
// them; the current directory holds files of the same names that must stay.
TEST_F(IconFiles, DeletesMatchesWhereTheSearchFoundThem) {
  OtherDriveFolder otherDrive;
  ASSERT_TRUE(otherDrive.made());
  ASSERT_NE(otherDrive.drive(), work_.substr(0, 2))
      << "wine's temporary folder and run.sh's scratch folder share a drive";
  const char* const kIcons[] = {"1.png", "2.png", "3.png"};
  const std::string forwardIcons = Replaced(icons_, '\\', '/');
  const struct {
    const char* what;
    std::string iconFolder;
    std::string pattern;
    std::string folderPart;
    bool keepsText;
  } cases[] = {
      {"backslashes", icons_, icons_ + "\\*.png", icons_ + "\\", true},
      {"every entry, . and .. among them", icons_, icons_ + "\\*",
       icons_ + "\\", false},
      {"forward slashes", icons_, forwardIcons + "/*.png", forwardIcons + "/",
       true},
      {"a drive and colon", otherDrive.path(), otherDrive.drive() + "*.png",
       otherDrive.drive(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : kIcons) {
      ASSERT_TRUE(WriteFileContent(c.iconFolder + "\\" + name, name));
      ASSERT_TRUE(WriteFileContent(work_ + "\\" + name, name));
    }
    ASSERT_TRUE(WriteFileContent(c.iconFolder + "\\keep.txt", "text"));
    CaptureStdout();
    EXPECT_EQ(0, deleteIconFiles(c.pattern.c_str()));
    const std::string printed = GetCapturedStdout();
    EXPECT_EQ(0u, printed.find("delete dir " + c.folderPart + "\n"))
        << printed;
    for (const char* name : kIcons) {
      EXPECT_FALSE(PathExists(c.iconFolder + "\\" + name)) << name;
      EXPECT_TRUE(PathExists(work_ + "\\" + name)) << name;
    }
    EXPECT_EQ(c.keepsText, PathExists(c.iconFolder + "\\keep.txt"));
    EXPECT_TRUE(PathExists(c.iconFolder));
  }
}

// An icon that cannot replace its file, since a reader holds the file open or
// a folder has its name, leaves the file as it was and nothing beside it.
TEST_F(IconFiles, AnIconThatCannotReplaceItsFileLeavesItAsItWas) {
  const std::string heldFile = icons_ + "\\1.png";
  const std::string folder = icons_ + "\\2.png";
  ASSERT_TRUE(WriteFileContent(heldFile, "earlier icon"));
  ASSERT_TRUE(MakeFolder(folder));
  std::string printed;
  {
    HeldOpenFile reader(heldFile);
    ASSERT_TRUE(reader.open());
    CaptureStdout();
    writeIconFiles(new IconJob{icons_ + "\\", {{1, {'n', 'e', 'w'}}, {2, {'n', 'e', 'w'}}}});
    printed = GetCapturedStdout();
  }
  EXPECT_EQ("create ico file " + heldFile + "\n" + "create ico file " + folder + "\n", printed);
  auto held = FileContent(heldFile);
  ASSERT_NE(nullptr, held);
  EXPECT_EQ("earlier icon", *held);
  EXPECT_TRUE(IsFolder(folder));
  for (const std::string& file : {heldFile, folder}) {
    EXPECT_FALSE(PathExists(file + kUnfinishedIconSuffix)) << file;
  }
}

// While an icon is written, what stands beside its file is no icon file to a
// deletion by "*.png", though the search also matches the pattern's
// three-letter extension against the short name of a longer one.
TEST_F(IconFiles, DeletingIconsLeavesAnIconBeingWrittenAlone) {
  const std::string icon = icons_ + "\\5.png";
  const std::string unfinished = icon + kUnfinishedIconSuffix;
  ASSERT_TRUE(WriteFileContent(icon, "icon"));
  ASSERT_TRUE(WriteFileContent(unfinished, "part"));
  const std::string pattern = icons_ + "\\*.png";
  CaptureStdout();
  EXPECT_EQ(0, deleteIconFiles(pattern.c_str()));
  EXPECT_EQ("delete dir " + icons_ + "\\\n5.png\n", GetCapturedStdout());
  EXPECT_FALSE(PathExists(icon));
  EXPECT_TRUE(PathExists(unfinished));
}

TEST_F(IconFiles, DeletesNothingWhenNothingMatches) {
  ASSERT_TRUE(WriteFileContent(work_ + "\\1.png", "1"));
  const std::string pattern = icons_ + "\\*.png";
  CaptureStdout();
  EXPECT_EQ(-1, deleteIconFiles(pattern.c_str()));
  EXPECT_EQ("delete dir " + icons_ + "\\\n", GetCapturedStdout());
  EXPECT_TRUE(PathExists(work_ + "\\1.png"));
}

}  // namespace
