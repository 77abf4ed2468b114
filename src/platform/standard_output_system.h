// What standard_output.cc asks of the system to write standard output:
// standard_output_posix.cc and standard_output_win32.cc implement it. Only
// the platform layer includes this.
#ifndef TOVRIX_PLATFORM_STANDARD_OUTPUT_SYSTEM_H_
#define TOVRIX_PLATFORM_STANDARD_OUTPUT_SYSTEM_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {
namespace output {

// How far a write that may not wait for the reader got.
enum class Outcome {
  kWritten,   // every byte
  kFull,      // the output takes nothing more now: the rest must wait
  kMayWait,   // the output can only be written by waiting (a blocking pipe,
              // a console): nothing was written, the writer thread must
  kFailed,    // failed for good (no output, the reader has gone)
};

struct Attempt {
  Outcome outcome;
  size_t written;  // bytes that went before the outcome
};

// The bytes of `size` bytes of text as standard output takes them, in
// `storage` where they differ (Windows' line ends). Any thread.
std::string_view OutputBytes(const char* data, size_t size, std::string* storage);

// Writes what standard output takes without waiting for its reader. Any
// thread; the caller keeps other writes of the module out meanwhile.
Attempt WriteAtOnce(const char* data, size_t size);

// Writes all of it, waiting for the reader as long as that takes. False when
// the output failed for good before all of it went. Only call this from the
// module's writer thread.
bool WriteWaiting(const char* data, size_t size);

}  // namespace output
}  // namespace platform

#endif  // TOVRIX_PLATFORM_STANDARD_OUTPUT_SYSTEM_H_
