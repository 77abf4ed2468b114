// The Win32 writer of standard output over pipes of one page whose reader
// stalls, never reads or goes away: an anonymous pipe, which blocks a write
// while it is full; a named pipe in PIPE_NOWAIT mode, which takes what fits
// and reports success; and a named pipe opened for overlapped I/O, as a parent
// may hand its child, also tied to an I/O completion port as libuv ties it.
// Also a file opened for overlapped I/O.
#include "platform/standard_output.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "../support/thread_lines.h"
#include "scratch_files.h"

namespace {

const DWORD kPipeCapacity = 4096;

enum class PipeKind { kAnonymous, kNoWait, kOverlapped };

const struct {
  PipeKind kind;
  const char* name;
} kPipeKinds[] = {
    {PipeKind::kAnonymous, "anonymous pipe"},
    {PipeKind::kNoWait, "PIPE_NOWAIT pipe"},
    {PipeKind::kOverlapped, "overlapped pipe"},
};

void Write(const std::string& text) { platform::WriteStandardOutput(text.data(), text.size()); }

std::string WithCarriageReturns(const std::string& text) {
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

std::string NumberedLines(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "line " + std::to_string(i) + "\n";
  return lines;
}

void WriteLines(const std::string& lines) {
  for (size_t start = 0, end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) {
    Write(lines.substr(start, end + 1 - start));
  }
}

// Makes `output` the process's standard output until Restore.
class StdoutSwap {
 public:
  explicit StdoutSwap(HANDLE output) : saved_(GetStdHandle(STD_OUTPUT_HANDLE)) {
    SetStdHandle(STD_OUTPUT_HANDLE, output);
  }
  ~StdoutSwap() { Restore(); }
  StdoutSwap(const StdoutSwap&) = delete;
  StdoutSwap& operator=(const StdoutSwap&) = delete;

  // Writes what is held, then puts the process's standard output back.
  void Restore() {
    if (saved_ == nullptr) return;
    platform::FlushStandardOutput();
    SetStdHandle(STD_OUTPUT_HANDLE, saved_);
    saved_ = nullptr;
  }

 private:
  HANDLE saved_;
};

// Makes a pipe of `kind` the process's standard output for the fixture's life;
// the test reads its other end.
class StdoutPipe {
 public:
  explicit StdoutPipe(PipeKind kind) {
    if (kind == PipeKind::kAnonymous) {
      if (!CreatePipe(&readEnd_, &writeEnd_, nullptr, kPipeCapacity)) readEnd_ = writeEnd_ = nullptr;
    } else {
      static int pipeNumber = 0;
      std::string name = "\\\\.\\pipe\\tovrix-stdout-" + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(pipeNumber++);
      DWORD openMode = PIPE_ACCESS_OUTBOUND | (kind == PipeKind::kOverlapped ? FILE_FLAG_OVERLAPPED : 0);
      DWORD pipeMode = PIPE_TYPE_BYTE | (kind == PipeKind::kNoWait ? PIPE_NOWAIT : PIPE_WAIT);
      writeEnd_ = CreateNamedPipeA(name.c_str(), openMode, pipeMode, 1, kPipeCapacity, kPipeCapacity, 0,
                                   nullptr);
      readEnd_ = CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    if (ok()) swap_ = std::make_unique<StdoutSwap>(writeEnd_);
  }
  ~StdoutPipe() {
    Finish();
    CloseReadEnd();
  }
  StdoutPipe(const StdoutPipe&) = delete;
  StdoutPipe& operator=(const StdoutPipe&) = delete;

  bool ok() const {
    return readEnd_ != nullptr && readEnd_ != INVALID_HANDLE_VALUE && writeEnd_ != nullptr &&
           writeEnd_ != INVALID_HANDLE_VALUE;
  }

  HANDLE writeEnd() const { return writeEnd_; }

  // Reads everything that comes, after a pause in which the pipe fills, and
  // with `slownessMs` between reads for a reader slower than the writer.
  void StartReader(DWORD pauseMs, DWORD slownessMs = 0) {
    reader_ = std::thread([this, pauseMs, slownessMs] {
      Sleep(pauseMs);
      char chunk[1024];
      DWORD length;
      while (ReadFile(readEnd_, chunk, sizeof chunk, &length, nullptr)) {
        read_.append(chunk, length);
        bytesRead_ += length;
        Sleep(slownessMs);
      }
    });
  }

  // Returns once the reader of StartReader has read `bytes`, or after 10 s.
  void AwaitRead(size_t bytes) const {
    for (DWORD started = GetTickCount(); bytesRead_ < bytes && GetTickCount() - started < 10000;) Sleep(1);
  }

  // Reads up to `size` bytes of what the pipe holds now.
  std::string ReadNow(size_t size) {
    DWORD available = 0;
    if (!PeekNamedPipe(readEnd_, nullptr, 0, nullptr, &available, nullptr) || available == 0) return "";
    std::string chunk(size < available ? size : available, '\0');
    DWORD length = 0;
    ReadFile(readEnd_, &chunk[0], static_cast<DWORD>(chunk.size()), &length, nullptr);
    chunk.resize(length);
    return chunk;
  }

  // The reader goes away.
  void CloseReadEnd() {
    if (readEnd_ != nullptr && readEnd_ != INVALID_HANDLE_VALUE) CloseHandle(readEnd_);
    readEnd_ = nullptr;
  }

  // Writes what is held, puts the process's standard output back and closes
  // the write end, which ends the pipe, and returns what the reader read.
  std::string Finish() {
    swap_.reset();
    if (writeEnd_ != nullptr) {
      if (writeEnd_ != INVALID_HANDLE_VALUE) CloseHandle(writeEnd_);
      writeEnd_ = nullptr;
    }
    if (reader_.joinable()) reader_.join();
    return read_;
  }

 private:
  HANDLE readEnd_ = nullptr;
  HANDLE writeEnd_ = nullptr;
  std::unique_ptr<StdoutSwap> swap_;
  std::thread reader_;
  std::string read_;
  std::atomic<size_t> bytesRead_{0};
};

// The completion packets that `port` holds now, drained.
int DrainCompletions(HANDLE port) {
  int packets = 0;
  DWORD bytes;
  ULONG_PTR key;
  OVERLAPPED* overlapped;
  while (GetQueuedCompletionStatus(port, &bytes, &key, &overlapped, 0) || overlapped != nullptr) {
    ++packets;
  }
  return packets;
}

// A reader that stalls holds no call up: the lines wait in memory and all
// arrive, in order, once it reads.
TEST(StandardOutput, HoldsLinesForAStalledReaderWithoutWaitingForIt) {
  const DWORD kPauseMs = 1500;
  const std::string lines = NumberedLines(1000);
  for (const auto& pipe : kPipeKinds) {
    DWORD started = GetTickCount();
    StdoutPipe output(pipe.kind);
    ASSERT_TRUE(output.ok()) << pipe.name;
    output.StartReader(kPauseMs);
    WriteLines(lines);
    DWORD writing = GetTickCount() - started;
    Sleep(kPauseMs + 200);  // the reader has taken all
    Write("after the stall\n");
    std::string read = output.Finish();

    EXPECT_LT(writing, kPauseMs / 2) << pipe.name << ": the calls waited for the reader";
    EXPECT_EQ(read, WithCarriageReturns(lines + "after the stall\n")) << pipe.name;
  }
}

// A blocking pipe whose reader takes nothing: the exit's flush gives up after
// about a second, and waits for that reader again only once it has taken
// something: then for every line held.
TEST(StandardOutput, FlushGivesUpOnAReaderThatTakesNothingUntilItReads) {
  const std::string lines = NumberedLines(2000);
  StdoutPipe output(PipeKind::kAnonymous);
  ASSERT_TRUE(output.ok());
  WriteLines(lines);
  DWORD started = GetTickCount();
  platform::FlushStandardOutput();
  DWORD flushing = GetTickCount() - started;
  output.StartReader(0, 5);  // some 200 KB a second: the lines take a while
  output.AwaitRead(2 * kPipeCapacity);  // the writer thread has got on
  platform::FlushStandardOutput();
  // Put back at once: a line the flush did not wait for goes elsewhere.
  std::string read = output.Finish();

  EXPECT_GE(flushing, 900u);
  EXPECT_LT(flushing, 3000u);
  EXPECT_EQ(read, WithCarriageReturns(lines));
}

// The reader goes before a line is written, or while a line waits for the
// full pipe: that line is lost, and the next lines go to wherever standard
// output then leads.
TEST(StandardOutput, LosesOnlyTheLinesThatFindTheReaderGone) {
  const std::string kLongerThanThePipe = std::string(3 * kPipeCapacity, 'x') + "\n";
  for (const auto& pipe : kPipeKinds) {
    for (bool whileWaiting : {false, true}) {
      SCOPED_TRACE(std::string(pipe.name) + (whileWaiting ? ", reader gone during the write" : ", reader gone before the write"));
      std::string readBefore;
      {
        StdoutPipe output(pipe.kind);
        ASSERT_TRUE(output.ok());
        Write("before\n");
        readBefore = output.ReadNow(64);
        if (!whileWaiting) output.CloseReadEnd();
        Write(kLongerThanThePipe);
        if (whileWaiting) {
          Sleep(100);
          output.CloseReadEnd();
        }
        Write("also lost\n");
      }
      StdoutPipe next(pipe.kind);
      ASSERT_TRUE(next.ok());
      next.StartReader(0);
      Write("next\n");

      EXPECT_EQ(readBefore, "before\r\n");
      EXPECT_EQ(next.Finish(), "next\r\n");
    }
  }
}

// Lines longer than the pipe go in several writes while other threads write:
// each still arrives whole, and each thread's lines in its order.
TEST(StandardOutput, KeepsLinesOfConcurrentThreadsWhole) {
  const int kThreads = 8;
  const int kLinesPerThread = 20;
  const size_t kLineLength = 2 * kPipeCapacity + 100;
  for (const auto& pipe : kPipeKinds) {
    StdoutPipe output(pipe.kind);
    ASSERT_TRUE(output.ok()) << pipe.name;
    output.StartReader(100);
    WriteThreadLines(kThreads, kLinesPerThread, kLineLength, Write);

    EXPECT_EQ(ThreadLinesFault(output.Finish(), "\r\n", kThreads, kLinesPerThread, kLineLength), "")
        << pipe.name;
  }
}

// The host ties an overlapped pipe to its completion port: no write of the
// module leaves a packet there, whether it completes at once or waits.
TEST(StandardOutput, QueuesNoCompletionToThePortOfTheHost) {
  const std::string lines = NumberedLines(2000);
  for (DWORD pauseMs : {0u, 300u}) {
    SCOPED_TRACE("reader after " + std::to_string(pauseMs) + " ms");
    StdoutPipe output(PipeKind::kOverlapped);
    ASSERT_TRUE(output.ok());
    HANDLE port = CreateIoCompletionPort(output.writeEnd(), nullptr, 0x7ac, 0);
    ASSERT_NE(port, nullptr);
    output.StartReader(pauseMs);
    WriteLines(lines);
    std::string read = output.Finish();

    EXPECT_EQ(DrainCompletions(port), 0);
    EXPECT_EQ(read, WithCarriageReturns(lines));
    CloseHandle(port);
  }
}

// A file opened for overlapped I/O takes no write without an OVERLAPPED; the
// lines go to its end, one after the other, and queue nothing to its port.
TEST(StandardOutput, WritesAFileOpenedForOverlappedIoAtItsEnd) {
  std::string folder = MakeTestFolder();
  ASSERT_FALSE(folder.empty());
  std::string path = folder + "\\stdout.txt";
  ASSERT_TRUE(WriteFileContent(path, "already there\r\n"));
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE port = CreateIoCompletionPort(file, nullptr, 0x7ac, 0);
  ASSERT_NE(port, nullptr);
  const std::string lines = NumberedLines(500);
  {
    StdoutSwap swap(file);
    WriteLines(lines);
  }
  CloseHandle(file);

  EXPECT_EQ(DrainCompletions(port), 0);
  CloseHandle(port);
  std::string content;
  HANDLE reading = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reading, INVALID_HANDLE_VALUE);
  char chunk[4096];
  DWORD length;
  while (ReadFile(reading, chunk, sizeof chunk, &length, nullptr) && length > 0) content.append(chunk, length);
  CloseHandle(reading);
  EXPECT_EQ(content, "already there\r\n" + WithCarriageReturns(lines));
}

}  // namespace
