/*
 * Keeps one root path for the process and makes numbered test folders below it, beside small
 * helpers that write, read, look up and hold open files. RememberScratchRoot must run before a
 * test changes the current directory, since MakeTestFolder builds its paths from the stored root.
 * Failures come back as false, null or an empty string for the caller to check.
 */
#include "scratch_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

namespace {

std::string& Root() {
  static std::string root;
  return root;
}

}  // namespace

void RememberScratchRoot() {
  char folder[MAX_PATH];
  DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
  Root().assign(folder, length);
}

const std::string& ScratchRoot() { return Root(); }

std::string MakeTestFolder() {
  // Numbered, so that repeated runs of a test (--gtest_repeat) each get one.
  static int made = 0;
  // Null outside a running test, so this may only be called from a test or its fixture.
  const testing::TestInfo* test =
      testing::UnitTest::GetInstance()->current_test_info();
  std::string folder = ScratchRoot() + "\\" + test->test_suite_name() + "." +
                       test->name() + "." + std::to_string(++made);
  return MakeFolder(folder) ? folder : std::string();
}

bool MakeFolder(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) != 0;
}

bool WriteFileContent(const std::string& path, const std::string& content) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool written =
      std::fwrite(content.data(), 1, content.size(), file) == content.size();
  // Closes first, so that the file is closed even after a short write; buffered bytes may also
  // fail to reach the disk only here.
  return std::fclose(file) == 0 && written;
}

bool PathExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::unique_ptr<std::string> FileContent(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return nullptr;
  auto content = std::make_unique<std::string>();
  char chunk[256];
  size_t count;
  // Appending by count keeps zero bytes: a file of 600 bytes comes as 256, 256 and 88.
  while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    content->append(chunk, count);
  }
  std::fclose(file);
  return content;
}

HeldOpenFile::HeldOpenFile(const std::string& path)
    : handle_(CreateFileA(path.c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}

HeldOpenFile::~HeldOpenFile() {
  if (open()) CloseHandle(handle_);
}

bool HeldOpenFile::open() const { return handle_ != INVALID_HANDLE_VALUE; }

std::string OwnExecutablePath() {
  // Room for the longest path, since run.sh also starts copies from folders
  // deeper than MAX_PATH.
  std::string path(32768, '\0');
  DWORD length = GetModuleFileNameA(nullptr, &path[0], path.size());
  path.resize(length);
  return path;
}

// "C:\a\b.exe" gives "C:\a"; a path without a backslash comes back whole, as rfind then returns
// npos.
std::string FolderOf(const std::string& path) {
  return path.substr(0, path.rfind('\\'));
}
