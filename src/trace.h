// Trace lines: fixed texts and values on standard output, one line per call.
#ifndef TOVRIX_TRACE_H_
#define TOVRIX_TRACE_H_

#include <iostream>
#include <sstream>

// Writes the pieces as one line in a single write and flushes, so that lines
// written by SDK threads, icon writers and the script thread never mix.
// Any thread.
template <typename... Pieces>
void Trace(const Pieces&... pieces) {
  std::ostringstream line;
  (line << ... << pieces) << '\n';
  std::cout << line.str() << std::flush;
}

#endif  // TOVRIX_TRACE_H_
