#include "platform/platform.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Built twice by the test project under this one file name: the copy in
// kFolderCopyDir answers 1, the copy on the library path that CTest gives
// these cases answers 2.
const char kOriginLibrary[] = "libtovrix_origin.so";
const char kFolderCopyDir[] = ORIGIN_FOLDER_COPY_DIR;

// A fresh folder of its own for each test, removed afterwards, with the
// current directory put back.
class TempFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "tovrix_XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    folder_ = fs::canonical(templ);
    previousDirectory_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(previousDirectory_);
    fs::remove_all(folder_);
  }

  void MakeFiles(const std::vector<std::string>& names) {
    for (const std::string& name : names) std::ofstream(folder_ / name) << "x";
  }

  std::string In(const std::string& name) const {
    return (folder_ / name).string();
  }

  fs::path folder_;
  fs::path previousDirectory_;
};

std::string ReadFile(const fs::path& file) {
  std::ifstream stream(file);
  return std::string(std::istreambuf_iterator<char>(stream), {});
}

TEST(ScriptHostTest, TakesOnlyTheFileNamesNodeAndElectron) {
  const struct {
    const char* path;
    bool scriptHost;
  } cases[] = {
      {"node", true},           {"electron", true},
      {"/usr/bin/node", true},  {"/opt/app/electron", true},
      {"/opt/x/nodejs", false}, {"caster", false},
      {"node-x", false},        {"/opt/node/caster", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::IsScriptHost(c.path), c.scriptHost) << c.path;
  }
}

int OriginOf(void* library) {
  auto origin =
      reinterpret_cast<int (*)()>(platform::FindSymbol(library, "fixture_origin"));
  return origin != nullptr ? origin() : -1;
}

TEST(LibrarySearchTest, LooksInTheSearchFolderFirst) {
  platform::SetLibrarySearchFolder(kFolderCopyDir);
  void* library = platform::LoadLibraryByName(kOriginLibrary);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(OriginOf(library), 1);
  EXPECT_EQ(platform::LoadLibraryByName(kOriginLibrary), library);
}

TEST_F(TempFolderTest, LibraryNotInTheSearchFolderComesFromTheSystemSearch) {
  platform::SetLibrarySearchFolder(folder_.c_str());
  void* library = platform::LoadLibraryByName(kOriginLibrary);
  ASSERT_NE(library, nullptr) << "run under CTest, which sets LD_LIBRARY_PATH";
  EXPECT_EQ(OriginOf(library), 2);
}

TEST(LibrarySearchTest, MissingLibraryOrSymbolGivesNull) {
  platform::SetLibrarySearchFolder(kFolderCopyDir);
  EXPECT_EQ(platform::LoadLibraryByName("libtovrix_absent.so"), nullptr);
  void* library = platform::LoadLibraryByName(kOriginLibrary);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(platform::FindSymbol(library, "fixture_absent"), nullptr);
}

std::vector<std::string> MatchesOf(const std::string& pattern, bool* found) {
  std::vector<std::string> names;
  *found = platform::ForEachMatch(
      pattern.c_str(), [&](const char* name) { names.push_back(name); });
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(TempFolderTest, MatchesNamesWithStarAndQuestionMark) {
  MakeFiles({"1.png", "2.png", "10.png", "x.png.png", "[1].png", "a.txt"});
  fs::create_directory(folder_ / "sub");
  typedef std::vector<std::string> Names;
  const struct {
    const char* namePattern;
    Names names;
  } cases[] = {
      {"*.png", {"1.png", "10.png", "2.png", "[1].png", "x.png.png"}},
      {"?.png", {"1.png", "2.png"}},
      {"1*", {"1.png", "10.png"}},
      {"*.png.png", {"x.png.png"}},
      {"*0*", {"10.png"}},
      // Brackets are plain characters, unlike in shell patterns.
      {"[1].png", {"[1].png"}},
      {"a.txt", {"a.txt"}},
      {"s?b", {"sub"}},
      {"*",
       {".", "..", "1.png", "10.png", "2.png", "[1].png", "a.txt", "sub",
        "x.png.png"}},
      {".", {"."}},
      {"..", {".."}},
      {"??", {".."}},
      {"*.jpg", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    bool found = false;
    EXPECT_EQ(MatchesOf(In(c.namePattern), &found), c.names) << c.namePattern;
    EXPECT_EQ(found, !c.names.empty()) << c.namePattern;
  }
}

TEST_F(TempFolderTest, PatternWithoutFolderSearchesTheCurrentDirectory) {
  MakeFiles({"a.txt", "b.png"});
  fs::current_path(folder_);
  bool found = false;
  EXPECT_EQ(MatchesOf("*.txt", &found), std::vector<std::string>{"a.txt"});
  EXPECT_TRUE(found);
}

TEST(ForEachMatchTest, FolderAtTheRootKeepsItsSlash) {
  bool found = false;
  std::vector<std::string> names = MatchesOf("/tm?", &found);
  EXPECT_TRUE(found);
  EXPECT_EQ(names, std::vector<std::string>{"tmp"});
}

TEST_F(TempFolderTest, MissingFolderMatchesNothing) {
  bool found = true;
  EXPECT_TRUE(MatchesOf(In("absent/*"), &found).empty());
  EXPECT_FALSE(found);
}

TEST_F(TempFolderTest, VisitorMayRemoveTheFilesItIsShown) {
  MakeFiles({"1.png", "2.png", "3.png", "keep.txt"});
  EXPECT_TRUE(platform::ForEachMatch(In("*.png").c_str(), [&](const char* name) {
    platform::RemoveFile(In(name).c_str());
  }));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"keep.txt"});
}

TEST_F(TempFolderTest, RemoveFileDeletesFilesButNeverDirectories) {
  MakeFiles({"icon.png"});
  fs::create_directory(folder_ / "sub");

  EXPECT_TRUE(platform::RemoveFile(In("icon.png").c_str()));
  EXPECT_FALSE(fs::exists(folder_ / "icon.png"));
  EXPECT_FALSE(platform::RemoveFile(In("icon.png").c_str()));

  EXPECT_FALSE(platform::RemoveFile(In("sub").c_str()));
  EXPECT_TRUE(fs::is_directory(folder_ / "sub"));
}

TEST_F(TempFolderTest, RenameOverReplacesAFileButNeverADirectory) {
  enum Target { kNothing, kFile, kDirectory };
  const struct {
    const char* what;
    Target target;
    bool renamed;
  } cases[] = {
      {"no entry of the name", kNothing, true},
      {"a file", kFile, true},
      {"a directory", kDirectory, false},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string from = In("new" + std::to_string(index));
    const std::string to = In("old" + std::to_string(index++));
    std::ofstream(from) << "new";
    if (c.target == kFile) std::ofstream(to) << "old";
    if (c.target == kDirectory) fs::create_directory(to);

    EXPECT_EQ(c.renamed, platform::RenameOver(from.c_str(), to.c_str()));
    if (c.renamed) {
      EXPECT_FALSE(fs::exists(from));
      EXPECT_EQ("new", ReadFile(to));
    } else {
      EXPECT_EQ("new", ReadFile(from));
      EXPECT_TRUE(fs::is_directory(to));
    }
  }
}

TEST(StartDetachedThreadTest, RunsTheBodyWithItsArgumentOnAnotherThread) {
  std::promise<std::thread::id> ran;
  std::future<std::thread::id> ranOn = ran.get_future();
  ASSERT_TRUE(platform::StartDetachedThread(
      [](void* argument) {
        static_cast<std::promise<std::thread::id>*>(argument)->set_value(
            std::this_thread::get_id());
      },
      &ran));
  ASSERT_EQ(ranOn.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_NE(ranOn.get(), std::this_thread::get_id());
}

TEST(Utf8ToAnsiTest, ReturnsANewCopy) {
  const char* cases[] = {"", "plain", "caf\xC3\xA9 \xE4\xB8\xAD"};
  for (const char* text : cases) {
    char* copy = utf8ToAnsi(text);
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, text);
    delete[] copy;
  }
}

TEST(Utf8ToAnsiTest, NullGivesANewEmptyText) {
  char* copy = utf8ToAnsi(nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "");
  delete[] copy;
}

// Deeper than the 260 bytes of the Windows path buffers, and than the first
// buffers that both readers try.
constexpr size_t kDeepPathLength = 700;

// A folder path below `parent` exactly `length` characters long.
fs::path FolderOfLength(const fs::path& parent, size_t length) {
  fs::path folder = parent;
  while (folder.string().size() < length) {
    size_t room = length - folder.string().size() - 1;
    folder /= std::string(room <= 100 ? room : 50, 'd');
  }
  return folder;
}

// A copy of this program started with this variable set writes what
// ExecutablePath reads into the file it names, and ends before any test runs.
const char kPathReportVariable[] = "TOVRIX_EXECUTABLE_PATH_REPORT";

const bool kReportsItsPathOnly = [] {
  const char* report = std::getenv(kPathReportVariable);
  if (report == nullptr) return false;
  std::string path;
  bool read = platform::ExecutablePath(&path);
  {
    std::ofstream file(report);
    file << (read ? path : "(not read)");
  }
  _exit(read ? 0 : 1);
}();

TEST(ExecutablePathTest, ReadsThisProgram) {
  std::string path = "unchanged";
  ASSERT_TRUE(platform::ExecutablePath(&path));
  EXPECT_EQ(fs::path(path).filename(), "platform_posix_test");
  EXPECT_TRUE(fs::equivalent(path, "/proc/self/exe"));
}

TEST_F(TempFolderTest, ExecutablePathOfAProgramInADeepFolderIsWhole) {
  const fs::path folder = FolderOfLength(folder_, kDeepPathLength);
  ASSERT_TRUE(fs::create_directories(folder));
  const fs::path copy = folder / "host";
  // A hard link where the file system allows one, else a copy.
  const fs::path self = fs::read_symlink("/proc/self/exe");
  std::error_code error;
  fs::create_hard_link(self, copy, error);
  if (error) {
    ASSERT_TRUE(fs::copy_file(self, copy, error)) << error.message();
  }
  const fs::path report = folder_ / "report";
  std::string assignment = std::string(kPathReportVariable) + "=" + report.string();
  std::string program = copy.string();
  char* arguments[] = {program.data(), nullptr};
  char* environment[] = {assignment.data(), nullptr};
  pid_t child;
  ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments,
                        environment),
            0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadFile(report), program);
}

TEST_F(TempFolderTest, CurrentDirectoryOfADeepFolderIsWhole) {
  const fs::path folder = FolderOfLength(folder_, kDeepPathLength);
  ASSERT_TRUE(fs::create_directories(folder));
  for (const fs::path& directory : {folder_, folder}) {
    fs::current_path(directory);
    std::string path = "unchanged";
    EXPECT_TRUE(platform::CurrentDirectory(&path));
    EXPECT_EQ(path, directory.string());
  }
}

TEST_F(TempFolderTest, CurrentDirectoryThatWasRemovedIsNotRead) {
  const fs::path folder = FolderOfLength(folder_, kDeepPathLength);
  ASSERT_TRUE(fs::create_directories(folder));
  fs::current_path(folder);
  ASSERT_TRUE(fs::remove(folder));
  std::string path = "unchanged";
  EXPECT_FALSE(platform::CurrentDirectory(&path));
  EXPECT_EQ(path, "unchanged");
}

}  // namespace
