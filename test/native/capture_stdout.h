// Captures what a piece of code writes to standard output, both through stdio
// and straight to file descriptor 1.
#ifndef TOVRIX_TEST_NATIVE_CAPTURE_STDOUT_H_
#define TOVRIX_TEST_NATIVE_CAPTURE_STDOUT_H_

#include <functional>
#include <string>

// Runs `body` with standard output sent to a temporary file and returns what
// it wrote. Not reentrant; other threads that write meanwhile are captured too.
std::string CaptureStdout(const std::function<void()>& body);

#endif  // TOVRIX_TEST_NATIVE_CAPTURE_STDOUT_H_
