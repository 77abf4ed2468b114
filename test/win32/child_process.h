// Runs another program and collects what it writes to standard output.
#ifndef TOVRIX_TEST_WIN32_CHILD_PROCESS_H_
#define TOVRIX_TEST_WIN32_CHILD_PROCESS_H_

#include <string>

struct ChildRun {
  unsigned long exitCode = 0;
  std::string output;
};

// Starts `program` with `arguments` in `workFolder` and waits for it to end.
// False when it could not be started.
bool RunChild(const std::string& program, const std::string& arguments,
              const std::string& workFolder, ChildRun* run);

#endif  // TOVRIX_TEST_WIN32_CHILD_PROCESS_H_
