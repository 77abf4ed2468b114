// The host's executable path, the current directory and which hosts count as
// script hosts.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "scratch_files.h"
#include "platform/platform.h"

namespace {

// run.sh runs these tests once more from copies of the program whose paths
// are longer than MAX_PATH.
TEST(HostPaths, ExecutablePathIsReadWhole) {
  std::string path = "unchanged";
  ASSERT_TRUE(platform::ExecutablePath(&path));
  EXPECT_EQ(OwnExecutablePath(), path);
}

// Puts the current directory back when a test ends.
class CurrentDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_.resize(GetCurrentDirectoryW(0, nullptr));
    previous_.resize(GetCurrentDirectoryW(previous_.size(), &previous_[0]));
  }
  void TearDown() override { SetCurrentDirectoryW(previous_.c_str()); }

  std::wstring previous_;
};

// A folder path below `parent`, `length` characters long; ASCII, so that it
// reads the same in the ANSI code page.
std::string FolderOfLength(const std::string& parent, size_t length) {
  std::string folder = parent;
  while (folder.size() < length) {
    size_t room = length - folder.size() - 1;
    folder += "\\" + std::string(room <= 100 ? room : 50, 'd');
  }
  return folder;
}

// Makes `folder` with its parents, through the wide calls that take paths
// longer than MAX_PATH.
bool MakeFolders(const std::string& folder) {
  for (size_t end = folder.find('\\', 3); ; end = folder.find('\\', end + 1)) {
    const std::string part = folder.substr(0, end);
    const std::wstring wide = L"\\\\?\\" + std::wstring(part.begin(), part.end());
    if (!CreateDirectoryW(wide.c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
      return false;
    }
    if (end == std::string::npos) return true;
  }
}

// Windows keeps a current directory of up to MAX_PATH characters for the
// ANSI calls; a deeper one (which wine lets the wide call set) must then be
// read whole or not at all, never cut.
TEST_F(CurrentDirectoryTest, IsReadWholeOrNotAtAll) {
  const std::string folder = MakeTestFolder();
  ASSERT_FALSE(folder.empty());
  const struct {
    size_t length;
    bool mayBeUnreadable;
  } cases[] = {{folder.size(), false}, {MAX_PATH - 2, false}, {400, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("a current directory of " + std::to_string(c.length));
    const std::string directory = FolderOfLength(folder, c.length);
    ASSERT_TRUE(MakeFolders(directory));
    const std::wstring wide(directory.begin(), directory.end());
    ASSERT_TRUE(SetCurrentDirectoryW(wide.c_str()));
    std::string path = "unchanged";
    if (platform::CurrentDirectory(&path)) {
      EXPECT_EQ(directory, path);
    } else {
      EXPECT_TRUE(c.mayBeUnreadable);
      EXPECT_EQ("unchanged", path);
    }
  }
}

TEST(HostPaths, ScriptHostsAreNamedAnywhereInThePathWithTheirCase) {
  const struct {
    const char* path;
    bool scriptHost;
  } cases[] = {
      {"C:\\Program Files\\nodejs\\node.exe", true},
      {"C:\\Apps\\Player\\electron.exe", true},
      {"C:\\node.exe.tools\\host.exe", true},
      {"C:\\electron.exe\\host.exe", true},
      {"C:\\Tools\\Node.exe", false},
      {"C:\\Apps\\Player\\Electron.exe", false},
      {"C:\\Apps\\Caster\\Caster.exe", false},
      {"C:\\nodejs\\node", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.scriptHost, platform::IsScriptHost(c.path)) << c.path;
  }
}

}  // namespace
