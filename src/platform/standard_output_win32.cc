// Standard output over Win32: WriteFile on the process's standard output
// handle.
#include "standard_output.h"

#include <windows.h>

#include <string>

namespace platform {

namespace {

// Statically initialised and never destroyed, since SDK threads and exit
// handlers may write while the process exits.
SRWLOCK outputLock = SRWLOCK_INIT;

// A pipe in PIPE_NOWAIT mode takes nothing while it is full, and cannot be
// waited on: it is offered the rest again after this pause.
const DWORD kFullPipePauseMs = 1;

// The C runtime's text-mode stdout, which these lines went through before,
// wrote each line feed as carriage return and line feed; readers see the same
// bytes as ever.
std::string WithCarriageReturns(const char* data, size_t size) {
  std::string bytes;
  bytes.reserve(size + 2);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') bytes += '\r';
    bytes += data[i];
  }
  return bytes;
}

// Signalled when an overlapped write completes; made on first use and kept
// for the life of the process. Only call this under outputLock.
HANDLE PipeWriteDone() {
  static HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  return done;
}

// One WriteFile; false when it failed for good (the reader is gone). A pipe
// gets an OVERLAPPED, so that a handle opened for overlapped I/O (as a parent
// may hand its child) is waited on rather than taken as done; files and
// consoles get none, since an OVERLAPPED would also choose their write
// position. Only call this under outputLock.
bool WriteOnce(HANDLE output, bool isPipe, const char* data, DWORD size, DWORD* written) {
  *written = 0;
  if (!isPipe) return WriteFile(output, data, size, written, nullptr) != FALSE;
  OVERLAPPED overlapped = {};
  overlapped.hEvent = PipeWriteDone();
  if (WriteFile(output, data, size, written, &overlapped)) return true;
  return GetLastError() == ERROR_IO_PENDING &&
         GetOverlappedResult(output, &overlapped, written, TRUE);
}

void WriteWhole(HANDLE output, const char* data, size_t size) {
  bool isPipe = GetFileType(output) == FILE_TYPE_PIPE;
  while (size > 0) {
    DWORD chunk = size < MAXDWORD ? static_cast<DWORD>(size) : MAXDWORD;
    DWORD written = 0;
    if (!WriteOnce(output, isPipe, data, chunk, &written)) return;  // the rest is lost
    // A PIPE_NOWAIT pipe reports success with what fitted, maybe nothing.
    if (written == 0) {
      Sleep(kFullPipePauseMs);
      continue;
    }
    data += written;
    size -= written;
  }
}

}  // namespace

void WriteStandardOutput(const char* data, size_t size) {
  std::string bytes = WithCarriageReturns(data, size);
  AcquireSRWLockExclusive(&outputLock);
  // Looked up each time, so that a handle the host sets later is followed.
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output != nullptr && output != INVALID_HANDLE_VALUE) {
    WriteWhole(output, bytes.data(), bytes.size());
  }
  ReleaseSRWLockExclusive(&outputLock);
}

}  // namespace platform
