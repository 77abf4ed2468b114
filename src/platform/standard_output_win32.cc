// Standard output over Win32: WriteFile on the process's standard output
// handle, looked up on every write so that a handle the host sets later is
// followed. Files and the NUL device take a write at once. A pipe or a
// console may hold any write until its reader takes it (the PIPE_WAIT pipe
// that libuv hands a child does), and cannot be asked how much it takes
// without waiting, so those are written by the writer thread alone.
#include "standard_output.h"

#include <windows.h>

#include <string>

#include "standard_output_system.h"

namespace platform {
namespace output {

namespace {

// A pipe in PIPE_NOWAIT mode takes nothing while it is full, and cannot be
// waited on: it is offered the rest again after this pause.
const DWORD kFullPipePauseMs = 1;

// 0xFFFFFFFF in both halves of an OVERLAPPED's offset writes at the file's end.
const DWORD kEndOfFile = 0xFFFFFFFF;

HANDLE StandardOutput() {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  return output != INVALID_HANDLE_VALUE ? output : nullptr;
}

bool IsConsole(HANDLE output) {
  DWORD mode;
  return GetConsoleMode(output, &mode) != FALSE;
}

// An OVERLAPPED for one write that `done` signals. The low-order bit of its
// event handle keeps Windows from queueing the write's completion to an I/O
// completion port that the host has tied the handle to (libuv ties an
// overlapped stdout pipe to its own): the port's owner would take it for one
// of its own requests.
OVERLAPPED OverlappedFor(HANDLE done, DWORD offset) {
  OVERLAPPED overlapped = {};
  overlapped.Offset = offset;
  overlapped.OffsetHigh = offset;
  overlapped.hEvent = reinterpret_cast<HANDLE>(reinterpret_cast<ULONG_PTR>(done) | 1);
  return overlapped;
}

// One WriteFile with an OVERLAPPED, which returns only once the system is
// done with it. False when the write failed.
bool WriteOverlapped(HANDLE output, HANDLE done, DWORD offset, const char* data, DWORD size,
                     DWORD* written) {
  OVERLAPPED overlapped = OverlappedFor(done, offset);
  if (WriteFile(output, data, size, written, &overlapped)) return true;
  if (GetLastError() != ERROR_IO_PENDING) return false;
  WaitForSingleObject(done, INFINITE);
  return GetOverlappedResult(output, &overlapped, written, FALSE) != FALSE;
}

// A file, which takes the write at once. A handle opened for overlapped I/O
// (as a parent may hand its child) refuses a write without an OVERLAPPED, and
// is written at its end.
bool WriteToFile(HANDLE output, const char* data, DWORD size) {
  DWORD written = 0;
  if (WriteFile(output, data, size, &written, nullptr)) return written == size;
  if (GetLastError() != ERROR_INVALID_PARAMETER) return false;
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (done == nullptr) return false;
  bool ok = WriteOverlapped(output, done, kEndOfFile, data, size, &written) && written == size;
  CloseHandle(done);
  return ok;
}

// Waits for the reader as long as it takes. A pipe gets an OVERLAPPED, so
// that one opened for overlapped I/O is waited on rather than taken as done.
// Only call this from the writer thread.
bool WriteToPipe(HANDLE output, const char* data, DWORD size) {
  static const HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (done == nullptr) return false;
  while (size > 0) {
    DWORD written = 0;
    if (!WriteOverlapped(output, done, 0, data, size, &written)) return false;
    // A PIPE_NOWAIT pipe reports success with what fitted, maybe nothing.
    if (written == 0) {
      Sleep(kFullPipePauseMs);
      continue;
    }
    data += written;
    size -= written;
  }
  return true;
}

// A console, the NUL device or anything else that takes plain writes.
bool WritePlainly(HANDLE output, const char* data, DWORD size) {
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(output, data, size, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

// Lines are far shorter than the bound on what is held, which a DWORD holds.
DWORD SizeOf(size_t size) { return static_cast<DWORD>(size); }

}  // namespace

// The C runtime's text-mode stdout, which these lines went through before,
// wrote each line feed as carriage return and line feed; readers see the same
// bytes as ever.
std::string_view OutputBytes(const char* data, size_t size, std::string* storage) {
  storage->clear();
  storage->reserve(size + 2);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') *storage += '\r';
    *storage += data[i];
  }
  return *storage;
}

Attempt WriteAtOnce(const char* data, size_t size) {
  HANDLE output = StandardOutput();
  if (output == nullptr) return {Outcome::kFailed, 0};
  DWORD type = GetFileType(output);
  bool written;
  if (type == FILE_TYPE_DISK) {
    written = WriteToFile(output, data, SizeOf(size));
  } else if (type == FILE_TYPE_CHAR && !IsConsole(output)) {
    written = WritePlainly(output, data, SizeOf(size));
  } else {
    return {Outcome::kMayWait, 0};
  }
  return written ? Attempt{Outcome::kWritten, size} : Attempt{Outcome::kFailed, 0};
}

bool WriteWaiting(const char* data, size_t size) {
  HANDLE output = StandardOutput();
  if (output == nullptr) return false;
  switch (GetFileType(output)) {
    case FILE_TYPE_DISK:
      return WriteToFile(output, data, SizeOf(size));
    case FILE_TYPE_PIPE:
      return WriteToPipe(output, data, SizeOf(size));
    default:
      return WritePlainly(output, data, SizeOf(size));
  }
}

}  // namespace output
}  // namespace platform
