// Standard output over POSIX: write() on descriptor 1, with poll() to wait
// while a non-blocking pipe is full. A pipe whose reader has gone raises
// SIGPIPE, which node and Electron ignore, so that write() fails with EPIPE.
#include "standard_output.h"

#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace platform {

namespace {

// Statically initialised and never destroyed, since SDK threads and exit
// handlers may write while the process exits.
pthread_mutex_t outputLock = PTHREAD_MUTEX_INITIALIZER;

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

void WriteWhole(const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = write(STDOUT_FILENO, data, size);
    if (written > 0) {
      data += written;
      size -= static_cast<size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && IsFull(errno) && AwaitWritable()) continue;
    return;  // for good (EPIPE, EBADF, ...): the rest of this write is lost
  }
}

}  // namespace

void WriteStandardOutput(const char* data, size_t size) {
  pthread_mutex_lock(&outputLock);
  WriteWhole(data, size);
  pthread_mutex_unlock(&outputLock);
}

}  // namespace platform
