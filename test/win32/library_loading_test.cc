// Loading a library by its bare name from the search folder, and finding its
// exports.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "scratch_files.h"
#include "platform/platform.h"

namespace {

constexpr char kLibraryName[] = "partial_sender.dll";

// run.sh's build puts the library in "fixtures" beside this program, where
// neither the program's folder nor any search folder finds it by name.
std::string BuiltLibraryPath() {
  return FolderOf(OwnExecutablePath()) + "\\fixtures\\" + kLibraryName;
}

std::string ModulePath(void* library) {
  char path[MAX_PATH];
  DWORD length =
      GetModuleFileNameA(static_cast<HMODULE>(library), path, sizeof path);
  return std::string(path, length);
}

// The search folder is process-wide and a loaded library stays found by its
// name, so the steps run in this order in one test, on a copy under a name
// that nothing else loads, a new one each time the test runs.
TEST(LibraryLoading, LoadsByNameFromTheSearchFolderOnly) {
  static int runs = 0;
  const std::string copyName =
      "search_folder_copy" + std::to_string(++runs) + ".dll";
  const std::string folder = MakeTestFolder();
  ASSERT_FALSE(folder.empty());
  const std::string emptyFolder = folder + "\\empty";
  const std::string libraryFolder = folder + "\\lib";
  ASSERT_TRUE(MakeFolder(emptyFolder));
  ASSERT_TRUE(MakeFolder(libraryFolder));
  const std::string libraryPath = libraryFolder + "\\" + copyName;
  ASSERT_TRUE(
      CopyFileA(BuiltLibraryPath().c_str(), libraryPath.c_str(), TRUE));

  platform::SetLibrarySearchFolder(emptyFolder.c_str());
  EXPECT_EQ(nullptr, platform::LoadLibraryByName(copyName.c_str()));

  platform::SetLibrarySearchFolder(libraryFolder.c_str());
  void* library = platform::LoadLibraryByName(copyName.c_str());
  ASSERT_NE(nullptr, library);
  EXPECT_EQ(libraryPath, ModulePath(library));

  platform::SetLibrarySearchFolder(emptyFolder.c_str());
  EXPECT_EQ(library, platform::LoadLibraryByName(copyName.c_str()));
}

TEST(LibraryLoading, FindsExportsByNameAndNothingElse) {
  HMODULE library = LoadLibraryA(BuiltLibraryPath().c_str());
  ASSERT_NE(nullptr, library);
  const struct {
    const char* name;
    bool exported;
  } cases[] = {
      {"TovrixCreateControlManagerIntf", true},
      {"TovrixSwitchTransMode", true},
      {"TovrixLogin", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.exported, platform::FindSymbol(library, c.name) != nullptr)
        << c.name;
  }
  using Create = int32_t (*)(const void*, uint32_t, const char*, const void*);
  auto create = reinterpret_cast<Create>(
      platform::FindSymbol(library, "TovrixCreateControlManagerIntf"));
  ASSERT_NE(nullptr, create);
  EXPECT_EQ(7, create(nullptr, 0, "", nullptr));
}

}  // namespace
