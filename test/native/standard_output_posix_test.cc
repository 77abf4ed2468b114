// The POSIX writer of standard output over a non-blocking pipe of one page,
// as node leaves a piped stdout, whose reader stalls or goes away.
#include "platform/standard_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "../support/thread_lines.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

const int kPipeCapacity = 4096;
const int kThreads = 8;
const int kLinesPerThread = 50;
const size_t kLineLength = 2 * kPipeCapacity + 100;

void Write(const std::string& text) { platform::WriteStandardOutput(text.data(), text.size()); }

// Makes a one-page pipe, non-blocking at its write end, the process's standard
// output for the fixture's life; the test reads its other end.
class StdoutPipe {
 public:
  StdoutPipe() {
    int ends[2];
    if (pipe(ends) != 0) return;
    fcntl(ends[1], F_SETPIPE_SZ, kPipeCapacity);
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    fflush(stdout);
    savedStdout_ = dup(STDOUT_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    close(ends[1]);
    readEnd_ = ends[0];
  }
  ~StdoutPipe() {
    RestoreStdout();
    if (reader_.joinable()) reader_.join();
    CloseReadEnd();
  }
  StdoutPipe(const StdoutPipe&) = delete;
  StdoutPipe& operator=(const StdoutPipe&) = delete;

  bool ok() const { return readEnd_ >= 0 && savedStdout_ >= 0; }

  // Reads everything that comes, after a pause in which the pipe fills.
  void StartReader(milliseconds pause) {
    reader_ = std::thread([this, pause] {
      std::this_thread::sleep_for(pause);
      char chunk[1024];
      ssize_t length;
      while ((length = read(readEnd_, chunk, sizeof chunk)) > 0) read_.append(chunk, length);
    });
  }

  // Reads up to `size` bytes of what the pipe holds, waiting a second at
  // most for something to come.
  std::string ReadNow(size_t size) {
    pollfd input = {readEnd_, POLLIN, 0};
    if (poll(&input, 1, 1000) != 1) return "";
    std::string chunk(size, '\0');
    ssize_t length = read(readEnd_, &chunk[0], size);
    chunk.resize(length > 0 ? length : 0);
    return chunk;
  }

  // The reader goes away.
  void CloseReadEnd() {
    if (readEnd_ >= 0) close(readEnd_);
    readEnd_ = -1;
  }

  // Puts the process's standard output back, which ends the pipe, and
  // returns what the reader read.
  std::string Finish() {
    RestoreStdout();
    if (reader_.joinable()) reader_.join();
    return read_;
  }

 private:
  void RestoreStdout() {
    if (savedStdout_ < 0) return;
    dup2(savedStdout_, STDOUT_FILENO);
    close(savedStdout_);
    savedStdout_ = -1;
  }

  int readEnd_ = -1;
  int savedStdout_ = -1;
  std::thread reader_;
  std::string read_;
};

class StandardOutputPosix : public testing::Test {
 protected:
  // As node and Electron do: a reader that has gone makes write() fail.
  void SetUp() override { signal(SIGPIPE, SIG_IGN); }
};

TEST_F(StandardOutputPosix, WaitsForAStalledReaderAndLosesNoLine) {
  const milliseconds kPause(300);
  std::string expected;
  auto started = steady_clock::now();
  StdoutPipe output;
  ASSERT_TRUE(output.ok());
  output.StartReader(kPause);
  for (int i = 0; i < 2000; ++i) {
    std::string line = "line " + std::to_string(i) + "\n";
    Write(line);
    expected += line;
  }
  auto written = steady_clock::now();
  std::this_thread::sleep_for(milliseconds(100));  // the reader has drained the pipe
  Write("after the stall\n");
  std::string read = output.Finish();

  EXPECT_GE(written - started, kPause / 2) << "the pipe never filled";
  EXPECT_EQ(read, expected + "after the stall\n");
}

// Runs `write` on a thread of its own and tells whether it returned within
// ten seconds; a writer that hangs is left behind.
class WriterThread {
 public:
  explicit WriterThread(std::string text) {
    std::thread([text, done = done_] {
      Write(text);
      done->set_value();
    }).detach();
  }
  bool ReturnedInTime() {
    return returned_.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  }

 private:
  std::shared_ptr<std::promise<void>> done_ = std::make_shared<std::promise<void>>();
  std::future<void> returned_ = done_->get_future();
};

// The reader goes before a line is written, or while a line waits for the
// full pipe: that line is lost, the writer returns, and it writes the next
// lines to wherever standard output then leads.
TEST_F(StandardOutputPosix, LosesOnlyTheLinesThatFindTheReaderGone) {
  const std::string kLongerThanThePipe = std::string(3 * kPipeCapacity, 'x') + "\n";
  const struct {
    const char* name;
    bool whileWaiting;
  } cases[] = {{"reader gone before the write", false}, {"reader gone during the write", true}};
  for (const auto& c : cases) {
    std::string readBefore;
    bool writerReturned = false;
    {
      StdoutPipe output;
      ASSERT_TRUE(output.ok()) << c.name;
      Write("before\n");
      readBefore = output.ReadNow(64);
      if (!c.whileWaiting) output.CloseReadEnd();
      WriterThread writer(kLongerThanThePipe);
      if (c.whileWaiting) {
        std::this_thread::sleep_for(milliseconds(100));
        output.CloseReadEnd();
      }
      writerReturned = writer.ReturnedInTime();
      if (writerReturned) Write("also lost\n");
    }
    ASSERT_TRUE(writerReturned) << c.name;
    StdoutPipe next;
    ASSERT_TRUE(next.ok()) << c.name;
    next.StartReader(milliseconds(0));
    Write("next\n");
    std::string readNext = next.Finish();

    EXPECT_EQ(readBefore, "before\n") << c.name;
    EXPECT_EQ(readNext, "next\n") << c.name;
  }
}

// Lines longer than the pipe go in several writes while other threads write:
// each still arrives whole, and each thread's lines in its order.
TEST_F(StandardOutputPosix, KeepsLinesOfConcurrentThreadsWhole) {
  StdoutPipe output;
  ASSERT_TRUE(output.ok());
  output.StartReader(milliseconds(100));
  WriteThreadLines(kThreads, kLinesPerThread, kLineLength, Write);
  std::string read = output.Finish();

  EXPECT_EQ(ThreadLinesFault(read, "\n", kThreads, kLinesPerThread, kLineLength), "");
}

}  // namespace
