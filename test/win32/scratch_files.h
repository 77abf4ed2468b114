// Folders and files that the tests make below the folder the program starts in
// (run.sh starts it in an empty one).
#ifndef TOVRIX_TEST_WIN32_SCRATCH_FILES_H_
#define TOVRIX_TEST_WIN32_SCRATCH_FILES_H_

#include <memory>
#include <string>

// Remembers the current directory as the root of all test folders. Call once
// from main before any test runs.
void RememberScratchRoot();

// That folder, where the program started; tests that change the current
// directory put it back.
const std::string& ScratchRoot();

// A new empty folder for the running test, named after it; empty when it
// cannot be made.
std::string MakeTestFolder();

bool MakeFolder(const std::string& path);
bool WriteFileContent(const std::string& path, const std::string& content);
bool PathExists(const std::string& path);
bool IsFolder(const std::string& path);

// What the file holds; null when it cannot be opened: it does not exist, or
// it is a folder.
std::unique_ptr<std::string> FileContent(const std::string& path);

// Holds a file open as another program reading it with the C runtime does:
// sharing reading and writing with others, not deletion. Closes it when it
// goes.
class HeldOpenFile {
 public:
  explicit HeldOpenFile(const std::string& path);
  ~HeldOpenFile();
  HeldOpenFile(const HeldOpenFile&) = delete;
  HeldOpenFile& operator=(const HeldOpenFile&) = delete;
  bool open() const;

 private:
  void* handle_;
};

// The full path of this program, read without the code under test.
std::string OwnExecutablePath();

// The folder part of a path, without its trailing backslash.
std::string FolderOf(const std::string& path);

#endif  // TOVRIX_TEST_WIN32_SCRATCH_FILES_H_
