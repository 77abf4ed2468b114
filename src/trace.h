// Trace lines: fixed texts and values on standard output, one line per call.
#ifndef TOVRIX_TRACE_H_
#define TOVRIX_TRACE_H_

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/standard_output.h"

namespace trace_internal {

// Texts and integers are appended directly, as the stream would write them:
// an SDK thread that wakes for one event would spend more time setting up a
// string stream than on the rest of its post. Anything else (pointers, whose
// form differs by platform, and characters) goes through the stream.
template <typename Piece>
void Append(std::string& line, const Piece& piece) {
  if constexpr (std::is_convertible_v<const Piece&, std::string_view>) {
    line += std::string_view(piece);
  } else if constexpr (std::is_integral_v<Piece> && sizeof(Piece) > 1) {
    line += std::to_string(piece);
  } else {
    std::ostringstream stream;
    stream << piece;
    line += stream.str();
  }
}

}  // namespace trace_internal

// Writes the pieces as one line in a single write, so that lines written by
// SDK threads, icon writers and the script thread never mix. Any thread.
template <typename... Pieces>
void Trace(const Pieces&... pieces) {
  std::string line;
  (trace_internal::Append(line, pieces), ...);
  line += '\n';
  platform::WriteStandardOutput(line.data(), line.size());
}

#endif  // TOVRIX_TRACE_H_
