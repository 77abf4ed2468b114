// The module's one writer to standard output, for trace lines, log lines and
// the lines of deleteIcoFile. It writes straight to the process's standard
// output, with no C stdio or stream buffer between, and never makes a thread
// of the host wait for a reader:
// - A line that standard output takes at once is written before the call
//   returns, so it keeps its place among the host's own lines.
// - A line that would have to wait (a full pipe, or a terminal, console or
//   blocking pipe that can only be written by waiting) is held in memory, in
//   order, and a writer thread of the module writes it as the reader takes
//   it. A call waits for that thread only briefly, and not at all while
//   earlier lines are still held.
// - What is held is bounded; a line that does not fit is dropped and counted,
//   and the count is reported in a line of its own before the next line that
//   fits.
// standard_output.cc holds the lines; standard_output_posix.cc and
// standard_output_win32.cc write them.
#ifndef TOVRIX_PLATFORM_STANDARD_OUTPUT_H_
#define TOVRIX_PLATFORM_STANDARD_OUTPUT_H_

#include <cstddef>

namespace platform {

// Writes `size` bytes (one whole line) after everything written through here
// before, never mixed with what another thread writes. A write that fails for
// good (the reader is gone, there is no standard output) loses this line
// only. Any thread, also while the process exits.
void WriteStandardOutput(const char* data, size_t size);

// Writes the held lines before the process ends: returns once they are
// written, or once the reader has taken nothing for about a second; a later
// call then returns at once until the reader takes something again. Call it
// while the module's writer thread still runs: from the host's exit hook,
// which the script binding adds, and on POSIX from the process's exit
// handlers too. On Windows nothing calls it from the module's own exit code,
// which runs once the module's threads are gone. Any thread.
void FlushStandardOutput();

}  // namespace platform

#endif  // TOVRIX_PLATFORM_STANDARD_OUTPUT_H_
