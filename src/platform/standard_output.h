// The module's one writer to standard output, for trace lines, log lines and
// the lines of deleteIcoFile. It writes straight to the process's standard
// output, with no C stdio or stream buffer between, and waits while a pipe is
// full, as a blocking standard output would, also when the host has made the
// pipe non-blocking (node does once it has written to it): a reader that
// stalls delays lines but loses none. standard_output_win32.cc and
// standard_output_posix.cc implement it.
#ifndef TOVRIX_PLATFORM_STANDARD_OUTPUT_H_
#define TOVRIX_PLATFORM_STANDARD_OUTPUT_H_

#include <cstddef>

namespace platform {

// Writes `size` bytes whole, after everything written through here before
// and never mixed with what another thread writes. A write that fails for
// good (the reader is gone, there is no standard output) loses these bytes
// only: the next call tries again. Any thread, also while the process exits.
void WriteStandardOutput(const char* data, size_t size);

}  // namespace platform

#endif  // TOVRIX_PLATFORM_STANDARD_OUTPUT_H_
