// The writer of standard output over POSIX, with standard output a pipe of
// one page (non-blocking, as node leaves a pipe it has written to, or
// blocking, as a host that never touched it has it), a blocking socket (as
// node hands a child) or a terminal (as node leaves one: blocking), whose
// reader keeps up, stalls, never reads or goes away.
#include "platform/standard_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "../support/thread_lines.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of the bytes that allocations hold now.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

const int kPipeCapacity = 4096;

void Write(const std::string& text) { platform::WriteStandardOutput(text.data(), text.size()); }

// The bytes that the process's allocations take now.
size_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

enum class OutputKind { kNonBlockingPipe, kBlockingPipe, kSocket, kTerminal };

const struct {
  OutputKind kind;
  const char* name;
  bool takesLinesAtOnce;  // a blocking terminal is written by the writer thread alone
} kOutputKinds[] = {
    {OutputKind::kNonBlockingPipe, "non-blocking pipe", true},
    {OutputKind::kBlockingPipe, "blocking pipe", true},
    {OutputKind::kSocket, "blocking socket", true},
    {OutputKind::kTerminal, "terminal", false},
};

// Numbered lines, far more than the output holds.
std::vector<std::string> NumberedLines(int count, size_t length) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    std::string line = "line " + std::to_string(i) + " ";
    line.resize(length - 1, '.');
    lines.push_back(line + "\n");
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line;
  return joined;
}

// A new terminal with the settings that terminals have: ends[0] its reader's
// end, ends[1] the terminal itself. False when none can be had.
bool OpenTerminal(int ends[2]) {
  ends[0] = posix_openpt(O_RDWR | O_NOCTTY);
  if (ends[0] < 0) return false;
  const char* name = grantpt(ends[0]) == 0 && unlockpt(ends[0]) == 0 ? ptsname(ends[0]) : nullptr;
  ends[1] = name != nullptr ? open(name, O_RDWR | O_NOCTTY) : -1;
  if (ends[1] >= 0) return true;
  close(ends[0]);
  return false;
}

// What a terminal's reader reads as what was written: the terminal puts a
// carriage return before each line feed.
std::string AsWritten(const std::string& read) {
  std::string written;
  for (size_t i = 0; i < read.size(); ++i) {
    if (read[i] != '\r' || read.compare(i + 1, 1, "\n") != 0) written += read[i];
  }
  return written;
}

// Makes an output of `kind` the process's standard output for the fixture's
// life; the test reads its other end.
class StdoutPipe {
 public:
  explicit StdoutPipe(OutputKind kind) {
    int ends[2];
    if (kind == OutputKind::kTerminal) {
      if (!OpenTerminal(ends)) return;
      terminal_ = true;
    } else if (kind == OutputKind::kSocket) {
      if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return;
      int smallest = 1;  // the system rounds it up to its least
      setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &smallest, sizeof smallest);
      setsockopt(ends[0], SOL_SOCKET, SO_RCVBUF, &smallest, sizeof smallest);
    } else {
      if (pipe(ends) != 0) return;
      fcntl(ends[1], F_SETPIPE_SZ, kPipeCapacity);
      if (kind == OutputKind::kNonBlockingPipe) fcntl(ends[1], F_SETFL, O_NONBLOCK);
    }
    fflush(stdout);
    savedStdout_ = dup(STDOUT_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    close(ends[1]);
    readEnd_ = ends[0];
  }
  ~StdoutPipe() {
    Finish();
    CloseReadEnd();
  }
  StdoutPipe(const StdoutPipe&) = delete;
  StdoutPipe& operator=(const StdoutPipe&) = delete;

  bool ok() const { return readEnd_ >= 0 && savedStdout_ >= 0; }

  // Reads everything that comes, after a pause in which the output fills,
  // and with `slowness` between reads for a reader slower than the writer.
  void StartReader(milliseconds pause, std::chrono::microseconds slowness = {}) {
    reader_ = std::thread([this, pause, slowness] {
      std::this_thread::sleep_for(pause);
      char chunk[4096];
      ssize_t length;
      while ((length = read(readEnd_, chunk, sizeof chunk)) > 0) {
        read_.append(chunk, length);
        bytesRead_ += length;
        std::this_thread::sleep_for(slowness);
      }
    });
  }

  // What the reader of StartReader has read so far, in bytes.
  size_t BytesRead() const { return bytesRead_; }

  // Returns once the reader of StartReader has read `bytes`, or after 10 s.
  void AwaitRead(size_t bytes) const {
    for (auto until = steady_clock::now() + std::chrono::seconds(10);
         bytesRead_ < bytes && steady_clock::now() < until;) {
      std::this_thread::sleep_for(milliseconds(1));
    }
  }

  // Reads and discards up to `bytes`, on the calling thread, until nothing
  // more has come for `quiet`.
  void TakeUpTo(size_t bytes, milliseconds quiet) {
    pollfd input = {readEnd_, POLLIN, 0};
    char chunk[4096];
    while (bytes > 0 && poll(&input, 1, static_cast<int>(quiet.count())) == 1) {
      ssize_t length = read(readEnd_, chunk, std::min(bytes, sizeof chunk));
      if (length <= 0) return;
      bytes -= static_cast<size_t>(length);
    }
  }

  // What the output holds now, without waiting for more.
  std::string ReadNow() {
    std::string held;
    pollfd input = {readEnd_, POLLIN, 0};
    char chunk[4096];
    while (poll(&input, 1, 0) == 1 && (input.revents & POLLIN) != 0) {
      ssize_t length = read(readEnd_, chunk, sizeof chunk);
      if (length <= 0) break;
      held.append(chunk, length);
    }
    return held;
  }

  // The reader goes away.
  void CloseReadEnd() {
    if (readEnd_ >= 0) close(readEnd_);
    readEnd_ = -1;
  }

  // Writes what is held, puts the process's standard output back, which ends
  // the output, and returns what the reader read, as it was written.
  std::string Finish() {
    if (savedStdout_ >= 0) {
      platform::FlushStandardOutput();
      dup2(savedStdout_, STDOUT_FILENO);
      close(savedStdout_);
      savedStdout_ = -1;
    }
    if (reader_.joinable()) reader_.join();
    return terminal_ ? AsWritten(read_) : read_;
  }

 private:
  bool terminal_ = false;
  int readEnd_ = -1;
  int savedStdout_ = -1;
  std::thread reader_;
  std::string read_;
  std::atomic<size_t> bytesRead_{0};
};

class StandardOutputPosix : public testing::Test {
 protected:
  // As node and Electron do: a reader that has gone makes write() fail.
  void SetUp() override { signal(SIGPIPE, SIG_IGN); }
};

// While the output takes each line, a line is there before its call returns.
TEST_F(StandardOutputPosix, WritesEachLineBeforeTheCallReturnsWhileTheReaderKeepsUp) {
  for (const auto& output : kOutputKinds) {
    if (!output.takesLinesAtOnce) continue;
    StdoutPipe stdoutPipe(output.kind);
    ASSERT_TRUE(stdoutPipe.ok()) << output.name;
    for (const std::string& line : NumberedLines(50, 40)) {
      Write(line);
      EXPECT_EQ(stdoutPipe.ReadNow(), line) << output.name;
    }
  }
}

// A reader that stalls holds no call up: the lines wait in memory and all
// arrive, in order, once it reads.
TEST_F(StandardOutputPosix, HoldsLinesForAStalledReaderWithoutWaitingForIt) {
  const milliseconds kPause(500);
  const std::vector<std::string> lines = NumberedLines(4000, 50);
  for (const auto& output : kOutputKinds) {
    StdoutPipe stdoutPipe(output.kind);
    ASSERT_TRUE(stdoutPipe.ok()) << output.name;
    auto started = steady_clock::now();
    stdoutPipe.StartReader(kPause);
    for (const std::string& line : lines) Write(line);
    auto writing = steady_clock::now() - started;
    std::this_thread::sleep_for(kPause + milliseconds(200));  // the reader has taken all
    Write("after the stall\n");
    std::string read = stdoutPipe.Finish();

    EXPECT_LT(writing, kPause / 2) << output.name << ": the calls waited for the reader";
    EXPECT_EQ(read, Joined(lines) + "after the stall\n") << output.name;
  }
}

// A terminal whose output is stopped, as Ctrl-S stops it, takes nothing and
// holds no call up; once it is started again, as Ctrl-Q starts it, every line
// arrives in order.
TEST_F(StandardOutputPosix, HoldsLinesWhileTheTerminalIsStopped) {
  const milliseconds kStop(500);
  const std::vector<std::string> lines = NumberedLines(1000, 50);
  StdoutPipe terminal(OutputKind::kTerminal);
  ASSERT_TRUE(terminal.ok());
  terminal.StartReader(milliseconds(0));
  ASSERT_EQ(tcflow(STDOUT_FILENO, TCOOFF), 0);
  auto started = steady_clock::now();
  for (const std::string& line : lines) Write(line);
  auto writing = steady_clock::now() - started;
  std::this_thread::sleep_for(kStop);
  size_t readWhileStopped = terminal.BytesRead();
  ASSERT_EQ(tcflow(STDOUT_FILENO, TCOON), 0);
  std::string read = terminal.Finish();

  EXPECT_LT(writing, kStop / 2) << "the calls waited for the stopped terminal";
  EXPECT_EQ(readWhileStopped, 0u);
  EXPECT_EQ(read, Joined(lines));
}

// What a reader read of `lines` (each "\n"-ended) with reports of drops
// between them.
struct DropTally {
  int kept = 0;              // lines that arrived
  long long reported = 0;    // lines that reports say were dropped
  bool inOrder = true;       // every other line is one of `lines`, whole and in order
  bool endsWithReport = false;
};

DropTally TallyDrops(const std::string& read, const std::vector<std::string>& lines) {
  static const std::regex report("addon dropped ([0-9]+) lines while standard output was full");
  DropTally tally;
  size_t next = 0;  // the first of `lines` that may come next
  for (size_t start = 0, end; (end = read.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = read.substr(start, end + 1 - start);
    std::smatch match;
    std::string text = line.substr(0, line.size() - 1);
    tally.endsWithReport = std::regex_match(text, match, report);
    if (tally.endsWithReport) {
      tally.reported += std::stoll(match[1]);
      continue;
    }
    while (next < lines.size() && lines[next] != line) ++next;
    if (next < lines.size()) {
      ++next;
    } else {
      tally.inOrder = false;
    }
    ++tally.kept;
  }
  return tally;
}

// Beyond the bound lines are dropped, and their count is reported in a line
// of its own: before the next line that fits, or by the exit's flush when no
// line follows. The lines that arrive and the counts add up to all. A busy
// machine may keep the writer thread from taking the pipe's last room until
// lines are dropped: a few then fit again, after a report of their own.
TEST_F(StandardOutputPosix, DropsWhatExceedsTheBoundAndReportsHowMany) {
  const int kLineCount = 100000;  // 10 MB: more than twice the bound
  const std::vector<std::string> lines = NumberedLines(kLineCount, 100);
  const struct {
    const char* reporter;
    const char* nextLine;  // written once the reader has taken a MiB, or none
  } cases[] = {{"the next line", "last\n"}, {"the exit's flush", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("reported by ") + c.reporter);
    StdoutPipe stdoutPipe(OutputKind::kNonBlockingPipe);
    ASSERT_TRUE(stdoutPipe.ok());
    for (const std::string& line : lines) Write(line);
    stdoutPipe.StartReader(milliseconds(0));
    std::string nextLine = c.nextLine;
    if (!nextLine.empty()) {
      stdoutPipe.AwaitRead(size_t{1} << 20);  // there is room again
      Write(nextLine);
    }
    std::string read = stdoutPipe.Finish();

    const size_t beforeNext = read.size() - nextLine.size();
    ASSERT_GE(read.size(), nextLine.size());
    EXPECT_EQ(read.substr(beforeNext), nextLine);
    DropTally tally = TallyDrops(read.substr(0, beforeNext), lines);
    EXPECT_TRUE(tally.endsWithReport) << "the last drops are not reported where they should be";
    EXPECT_TRUE(tally.inOrder) << "the kept lines are not whole lines in their order";
    EXPECT_GE(beforeNext, size_t{1} << 20) << "less than a MiB was held";
    EXPECT_LE(beforeNext, size_t{16} << 20) << "more than 16 MiB was held";
    EXPECT_EQ(tally.kept + tally.reported, kLineCount);
  }
}

// The shortest lines that the module writes ("addon audio is N"), held for a
// reader that takes most of them and stalls again, and again: what they take,
// their strings and the queue included, stays within 16 MiB, since a line's
// memory goes back once it is written.
TEST_F(StandardOutputPosix, HeldLinesTakeBoundedMemoryWhileTheReaderStallsAgain) {
  const int kLinesPerStall = 300000;  // 5 MB: more than the bound
  StdoutPipe stdoutPipe(OutputKind::kBlockingPipe);
  ASSERT_TRUE(stdoutPipe.ok());
  const size_t before = AllocatedBytes();
  size_t most = 0;
  for (int stall = 0; stall < 3; ++stall) {
    for (int i = 0; i < kLinesPerStall; ++i) {
      char line[] = "addon audio is 0\n";
      line[15] = static_cast<char>('0' + i % 10);
      platform::WriteStandardOutput(line, sizeof line - 1);
    }
    size_t now = AllocatedBytes();
    if (now > before) most = std::max(most, now - before);
    stdoutPipe.TakeUpTo(size_t{3} << 20, milliseconds(100));
  }
  stdoutPipe.StartReader(milliseconds(0));
  stdoutPipe.Finish();

  EXPECT_LE(most, size_t{16} << 20);
}

TEST_F(StandardOutputPosix, FlushReturnsOnceTheStalledReaderHasTakenEveryLine) {
  const milliseconds kPause(300);
  const std::vector<std::string> lines = NumberedLines(2000, 50);
  StdoutPipe stdoutPipe(OutputKind::kBlockingPipe);
  ASSERT_TRUE(stdoutPipe.ok());
  auto started = steady_clock::now();
  stdoutPipe.StartReader(kPause);
  for (const std::string& line : lines) Write(line);
  platform::FlushStandardOutput();

  EXPECT_GE(steady_clock::now() - started, kPause);
  EXPECT_EQ(stdoutPipe.Finish(), Joined(lines));
}

// Another thread keeps writing faster than the reader reads: the flush waits
// for what was held when it began, not for that thread to stop.
TEST_F(StandardOutputPosix, FlushWaitsOnlyForTheLinesHeldWhenItBegins) {
  StdoutPipe stdoutPipe(OutputKind::kBlockingPipe);
  ASSERT_TRUE(stdoutPipe.ok());
  stdoutPipe.StartReader(milliseconds(0), milliseconds(10));  // some 400 KB a second
  std::atomic<bool> stop(false);
  std::thread tracer([&] {
    const std::string line = NumberedLines(1, 100)[0];
    auto next = steady_clock::now();
    for (auto until = next + std::chrono::seconds(10); !stop && next < until;) {
      Write(line);
      next += std::chrono::microseconds(125);  // some 800 KB a second
      while (steady_clock::now() < next) {
      }
    }
  });
  std::this_thread::sleep_for(milliseconds(300));
  auto started = steady_clock::now();
  platform::FlushStandardOutput();
  auto flushing = steady_clock::now() - started;
  stop = true;
  tracer.join();

  EXPECT_LT(flushing, milliseconds(5000));
}

// After giving up, the flush waits for that reader again only once it has
// taken something: then for every line held.
TEST_F(StandardOutputPosix, FlushGivesUpOnAReaderThatTakesNothingUntilItReads) {
  const std::vector<std::string> lines = NumberedLines(2000, 50);
  StdoutPipe stdoutPipe(OutputKind::kBlockingPipe);
  ASSERT_TRUE(stdoutPipe.ok());
  for (const std::string& line : lines) Write(line);
  auto started = steady_clock::now();
  platform::FlushStandardOutput();
  auto firstFlush = steady_clock::now() - started;
  started = steady_clock::now();
  Write("later\n");
  platform::FlushStandardOutput();
  auto later = steady_clock::now() - started;
  // Some 800 KB a second: the lines take a while.
  stdoutPipe.StartReader(milliseconds(0), milliseconds(5));
  stdoutPipe.AwaitRead(2 * kPipeCapacity);  // the writer thread has got on
  Write("once it reads\n");
  platform::FlushStandardOutput();
  // Put back at once: a line the flush did not wait for goes elsewhere.
  std::string read = stdoutPipe.Finish();

  EXPECT_GE(firstFlush, milliseconds(900));
  EXPECT_LT(firstFlush, milliseconds(3000));
  EXPECT_LT(later, milliseconds(100));
  EXPECT_EQ(read, Joined(lines) + "later\nonce it reads\n");
}

// The reader goes before a line is written, or while a line waits for it:
// that line is lost, and the next lines go to wherever standard output then
// leads.
TEST_F(StandardOutputPosix, LosesOnlyTheLinesThatFindTheReaderGone) {
  const std::string kLongerThanThePipe = std::string(3 * kPipeCapacity, 'x') + "\n";
  for (const auto& output : kOutputKinds) {
    if (!output.takesLinesAtOnce) continue;  // the line before is read at once
    for (bool whileWaiting : {false, true}) {
      SCOPED_TRACE(std::string(output.name) +
                   (whileWaiting ? ", reader gone during the write" : ", reader gone before the write"));
      std::string readBefore;
      {
        StdoutPipe stdoutPipe(output.kind);
        ASSERT_TRUE(stdoutPipe.ok());
        Write("before\n");
        readBefore = stdoutPipe.ReadNow();
        if (!whileWaiting) stdoutPipe.CloseReadEnd();
        Write(kLongerThanThePipe);
        if (whileWaiting) {
          std::this_thread::sleep_for(milliseconds(100));
          stdoutPipe.CloseReadEnd();
        }
        Write("also lost\n");
      }
      StdoutPipe next(output.kind);
      ASSERT_TRUE(next.ok());
      next.StartReader(milliseconds(0));
      Write("next\n");

      EXPECT_EQ(readBefore, "before\n");
      EXPECT_EQ(next.Finish(), "next\n");
    }
  }
}

// Lines longer than the pipe go in several writes while other threads write:
// each still arrives whole, and each thread's lines in its order.
TEST_F(StandardOutputPosix, KeepsLinesOfConcurrentThreadsWhole) {
  const int kThreads = 8;
  const int kLinesPerThread = 50;
  const size_t kLineLength = 2 * kPipeCapacity + 100;
  for (const auto& output : kOutputKinds) {
    StdoutPipe stdoutPipe(output.kind);
    ASSERT_TRUE(stdoutPipe.ok()) << output.name;
    stdoutPipe.StartReader(milliseconds(100));
    WriteThreadLines(kThreads, kLinesPerThread, kLineLength, Write);

    EXPECT_EQ(ThreadLinesFault(stdoutPipe.Finish(), "\n", kThreads, kLinesPerThread, kLineLength), "")
        << output.name;
  }
}

}  // namespace
