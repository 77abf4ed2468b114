// Standard output over POSIX: descriptor 1. A line is written from the
// caller's thread only where that write cannot wait for a reader. A pipe
// takes a line of at most PIPE_BUF bytes at once and whole, whatever its mode,
// whenever poll says that it takes data now. Files and devices other than
// terminals never wait, nor does a descriptor that the host has made
// non-blocking (node does with a pipe once it has written to it), and a
// socket can be sent to without waiting whatever its mode. Anything else, a
// blocking terminal above all, can only be written by waiting, which is left
// to the writer thread: a terminal that poll calls writable may have room for
// a few bytes only, and making it non-blocking would change it for every
// process that shares it.
// A pipe whose reader has gone raises SIGPIPE, which node and Electron
// ignore, so that the write fails with EPIPE.
#include "standard_output.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "standard_output_system.h"

namespace platform {
namespace output {

namespace {

enum class Route { kWrite, kSend, kShortLineToPipe, kWriterThread };

// Whether a pipe takes a short line now, where poll can tell.
enum class Readiness { kTakesData, kFull, kUnknown };

Readiness ReadinessOf(int descriptor) {
  pollfd output = {descriptor, POLLOUT, 0};
  if (poll(&output, 1, 0) < 0 || (output.revents & POLLNVAL) != 0) return Readiness::kUnknown;
  // A reader that has gone fails the write at once.
  if ((output.revents & (POLLOUT | POLLERR | POLLHUP)) != 0) return Readiness::kTakesData;
  return Readiness::kFull;
}

// How `size` bytes go to `descriptor` as it is now.
Route RouteOf(int descriptor, size_t size) {
  struct stat status;
  // A descriptor that is not open fails the write, which reports it.
  if (fstat(descriptor, &status) != 0) return Route::kWrite;
  if (S_ISSOCK(status.st_mode)) return Route::kSend;
  if (S_ISREG(status.st_mode) || S_ISBLK(status.st_mode)) return Route::kWrite;
  if (S_ISCHR(status.st_mode) && !isatty(descriptor)) return Route::kWrite;
  if (S_ISFIFO(status.st_mode) && size <= PIPE_BUF) return Route::kShortLineToPipe;
  int flags = fcntl(descriptor, F_GETFL);
  return flags != -1 && (flags & O_NONBLOCK) != 0 ? Route::kWrite : Route::kWriterThread;
}

bool IsFull(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// Returns once descriptor 1 takes bytes again, or has failed, which the next
// write reports. False when poll itself cannot wait.
bool AwaitWritable() {
  pollfd output = {STDOUT_FILENO, POLLOUT, 0};
  for (;;) {
    int ready = poll(&output, 1, -1);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

// Writes until all has gone, the output is full and `waitWhenFull` is false,
// or it fails for good.
Attempt WriteAll(const char* data, size_t size, bool waitWhenFull, Route route) {
  size_t written = 0;
  while (written < size) {
    ssize_t count = route == Route::kSend
                        ? send(STDOUT_FILENO, data + written, size - written, MSG_DONTWAIT)
                        : write(STDOUT_FILENO, data + written, size - written);
    if (count > 0) {
      written += static_cast<size_t>(count);
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && IsFull(errno)) {
      if (!waitWhenFull) return {Outcome::kFull, written};
      if (AwaitWritable()) continue;
    }
    return {Outcome::kFailed, written};  // for good (EPIPE, EBADF, ...)
  }
  return {Outcome::kWritten, written};
}

// The module's threads still run while the process's exit handlers do.
const struct FlushAtExit {
  FlushAtExit() { atexit(FlushStandardOutput); }
} flushAtExit;

}  // namespace

std::string_view OutputBytes(const char* data, size_t size, std::string*) { return {data, size}; }

Attempt WriteAtOnce(const char* data, size_t size) {
  Route route = RouteOf(STDOUT_FILENO, size);
  if (route == Route::kShortLineToPipe) {
    Readiness readiness = ReadinessOf(STDOUT_FILENO);
    if (readiness == Readiness::kFull) return {Outcome::kFull, 0};
    route = readiness == Readiness::kTakesData ? Route::kWrite : Route::kWriterThread;
  }
  if (route == Route::kWriterThread) return {Outcome::kMayWait, 0};
  return WriteAll(data, size, false, route);
}

bool WriteWaiting(const char* data, size_t size) {
  // Looked up again: the host may have pointed descriptor 1 elsewhere.
  Route route = RouteOf(STDOUT_FILENO, size);
  return WriteAll(data, size, true, route == Route::kSend ? route : Route::kWrite).outcome ==
         Outcome::kWritten;
}

}  // namespace output
}  // namespace platform
