// Folders and files that the tests make below the folder the program starts in
// (run.sh starts it in an empty one).
#ifndef TOVRIX_TEST_WIN32_SCRATCH_FILES_H_
#define TOVRIX_TEST_WIN32_SCRATCH_FILES_H_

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

// The full path of this program, read without the code under test.
std::string OwnExecutablePath();

// The folder part of a path, without its trailing backslash.
std::string FolderOf(const std::string& path);

#endif  // TOVRIX_TEST_WIN32_SCRATCH_FILES_H_
