// The Win32 writer of standard output over pipes of one page whose reader
// stalls or goes away: an anonymous pipe, a named pipe in PIPE_NOWAIT mode,
// which takes what fits and reports success, and a named pipe opened for
// overlapped I/O, as a parent may hand its child.
#include "platform/standard_output.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "../support/thread_lines.h"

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
    savedStdout_ = GetStdHandle(STD_OUTPUT_HANDLE);
    if (ok()) SetStdHandle(STD_OUTPUT_HANDLE, writeEnd_);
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

  // Reads everything that comes, after a pause in which the pipe fills.
  void StartReader(DWORD pauseMs) {
    reader_ = std::thread([this, pauseMs] {
      Sleep(pauseMs);
      char chunk[1024];
      DWORD length;
      while (ReadFile(readEnd_, chunk, sizeof chunk, &length, nullptr)) read_.append(chunk, length);
    });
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

  // Puts the process's standard output back and closes the write end, which
  // ends the pipe, and returns what the reader read.
  std::string Finish() {
    if (writeEnd_ != nullptr) {
      SetStdHandle(STD_OUTPUT_HANDLE, savedStdout_);
      if (writeEnd_ != INVALID_HANDLE_VALUE) CloseHandle(writeEnd_);
      writeEnd_ = nullptr;
    }
    if (reader_.joinable()) reader_.join();
    return read_;
  }

 private:
  HANDLE readEnd_ = nullptr;
  HANDLE writeEnd_ = nullptr;
  HANDLE savedStdout_ = nullptr;
  std::thread reader_;
  std::string read_;
};

TEST(StandardOutput, WaitsForAStalledReaderAndLosesNoLine) {
  const DWORD kPauseMs = 300;
  for (const auto& pipe : kPipeKinds) {
    std::string expected;
    DWORD started = GetTickCount();
    StdoutPipe output(pipe.kind);
    ASSERT_TRUE(output.ok()) << pipe.name;
    output.StartReader(kPauseMs);
    for (int i = 0; i < 2000; ++i) {
      std::string line = "line " + std::to_string(i) + "\n";
      Write(line);
      expected += line;
    }
    DWORD writing = GetTickCount() - started;
    Sleep(100);  // the reader has drained the pipe
    Write("after the stall\n");
    std::string read = output.Finish();

    EXPECT_GE(writing, kPauseMs / 2) << pipe.name << ": the pipe never filled";
    EXPECT_EQ(read, WithCarriageReturns(expected + "after the stall\n")) << pipe.name;
  }
}

// Runs `text` through the writer on a thread of its own and tells whether it
// returned within ten seconds; a writer that hangs is left behind.
class WriterThread {
 public:
  explicit WriterThread(const std::string& text) : done_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    HANDLE done = done_;
    std::thread([text, done] {
      Write(text);
      SetEvent(done);
    }).detach();
  }
  bool ReturnedInTime() { return WaitForSingleObject(done_, 10000) == WAIT_OBJECT_0; }

 private:
  HANDLE done_;  // left open: a writer that hangs may still set it
};

// The reader goes before a line is written, or while a line waits for the
// full pipe: that line is lost, the writer returns, and it writes the next
// lines to wherever standard output then leads.
TEST(StandardOutput, LosesOnlyTheLinesThatFindTheReaderGone) {
  const std::string kLongerThanThePipe = std::string(3 * kPipeCapacity, 'x') + "\n";
  for (const auto& pipe : kPipeKinds) {
    for (bool whileWaiting : {false, true}) {
      SCOPED_TRACE(std::string(pipe.name) + (whileWaiting ? ", reader gone during the write" : ", reader gone before the write"));
      std::string readBefore;
      bool writerReturned = false;
      {
        StdoutPipe output(pipe.kind);
        ASSERT_TRUE(output.ok());
        Write("before\n");
        readBefore = output.ReadNow(64);
        if (!whileWaiting) output.CloseReadEnd();
        WriterThread writer(kLongerThanThePipe);
        if (whileWaiting) {
          Sleep(100);
          output.CloseReadEnd();
        }
        writerReturned = writer.ReturnedInTime();
        if (writerReturned) Write("also lost\n");
      }
      ASSERT_TRUE(writerReturned);
      StdoutPipe next(pipe.kind);
      ASSERT_TRUE(next.ok());
      next.StartReader(0);
      Write("next\n");
      std::string readNext = next.Finish();

      EXPECT_EQ(readBefore, "before\r\n");
      EXPECT_EQ(readNext, "next\r\n");
    }
  }
}

// Lines longer than the pipe go in several writes to a PIPE_NOWAIT pipe while
// other threads write: each still arrives whole, and each thread's lines in
// its order.
TEST(StandardOutput, KeepsLinesOfConcurrentThreadsWhole) {
  const int kThreads = 8;
  const int kLinesPerThread = 20;
  const size_t kLineLength = 2 * kPipeCapacity + 100;
  StdoutPipe output(PipeKind::kNoWait);
  ASSERT_TRUE(output.ok());
  output.StartReader(100);
  WriteThreadLines(kThreads, kLinesPerThread, kLineLength, Write);
  std::string read = output.Finish();

  EXPECT_EQ(ThreadLinesFault(read, "\r\n", kThreads, kLinesPerThread, kLineLength), "");
}

}  // namespace
