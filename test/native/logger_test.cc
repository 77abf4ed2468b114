#include "logger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "capture_stdout.h"
#include "fake_clock.h"

namespace {

// 09:07:04 UTC on 5 March 2024.
const time_t kMarch5th2024 = 1709629624;
const char kMarch5th2024Stamp[] = "2024/3/5 9:7:4";

std::string LineAt(const char* stamp, const char* levelName,
                   const std::string& text) {
  return std::string("[") + stamp + "] [" + levelName + "]:" + text + "\n";
}

// Constructed before the logger is bound, and therefore destroyed after the
// logger's exit handler has run: it sees both ends of the logger's life.
struct LoggerLifetimeProbe {
  LoggerLifetimeProbe() {
    printedBeforeBinding = CaptureStdout([] { Log(5, "early"); });
  }
  ~LoggerLifetimeProbe() {
    if (!reportAfterExitHandler) return;
    std::string printed = CaptureStdout([] {
      Log(5, "late");
      LogWithTag(nullptr, 5, "late");
    });
    fprintf(stderr, "after exit handler: [%s]\n", printed.c_str());
  }

  std::string printedBeforeBinding;
  bool reportAfterExitHandler = false;
};

__attribute__((init_priority(101))) LoggerLifetimeProbe lifetimeProbe;

class LoggerTest : public testing::Test {
 protected:
  void SetUp() override { UseTimeZone("UTC"); }

  FakeClock clock_{kMarch5th2024};
};

TEST_F(LoggerTest, WritesTheTaggedSourceLineOfTheMacBridge) {
  std::string printed = CaptureStdout(
      [] { LogWithTag(nullptr, 5, "%s(%d): x", "a", 1); });
  EXPECT_EQ(printed, "[2024/3/5 9:7:4] [DEBUG]:a(1): x\n");
}

TEST_F(LoggerTest, LogWithTagWritesWhatLogWrites) {
  std::string viaLog = CaptureStdout([] { Log(4, "%s=%d", "count", 7); });
  int tag = 0;
  std::string viaTag =
      CaptureStdout([&] { LogWithTag(&tag, 4, "%s=%d", "count", 7); });
  EXPECT_EQ(viaTag, viaLog);
  EXPECT_EQ(viaLog, LineAt(kMarch5th2024Stamp, "INFO", "count=7"));
}

TEST_F(LoggerTest, NamesEachLevelAndNoneBeyondTheTable) {
  const struct {
    uint32_t level;
    const char* name;
  } cases[] = {
      {0, "NOUSE"}, {1, "CRIT"},   {2, "ERROR"}, {3, "WARN"},
      {4, "INFO"},  {5, "DEBUG"},  {6, "DETAIL"}, {7, ""},
      {8, ""},      {200, ""},     {UINT32_MAX, ""},
  };
  for (const auto& c : cases) {
    std::string printed = CaptureStdout([&] { Log(c.level, "m"); });
    EXPECT_EQ(printed, LineAt(kMarch5th2024Stamp, c.name, "m"))
        << "level " << c.level;
  }
}

TEST_F(LoggerTest, CutsTheMessageAfter1023Bytes) {
  const struct {
    size_t formattedLength;
    size_t printedLength;
  } cases[] = {{1023, 1023}, {1024, 1023}, {2000, 1023}};
  for (const auto& c : cases) {
    std::string message(c.formattedLength, 'x');
    message.back() = 'y';  // shows whether the end survived
    std::string printed =
        CaptureStdout([&] { Log(5, "%s", message.c_str()); });
    EXPECT_EQ(printed, LineAt(kMarch5th2024Stamp, "DEBUG",
                              message.substr(0, c.printedLength)))
        << c.formattedLength << " bytes";
  }
}

TEST_F(LoggerTest, KeepsLinesFromConcurrentThreadsWhole) {
  const int kThreads = 8;
  const int kLinesPerThread = 200;
  std::vector<std::string> messages;
  for (int t = 0; t < kThreads; ++t) messages.emplace_back(300, 'A' + t);

  std::string printed = CaptureStdout([&] {
    std::vector<std::thread> threads;
    for (const std::string& message : messages) {
      threads.emplace_back([&message] {
        for (int i = 0; i < kLinesPerThread; ++i) {
          Log(4, "%s", message.c_str());
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
  });

  std::map<std::string, int> linesSeen;
  size_t start = 0;
  for (size_t end; (end = printed.find('\n', start)) != std::string::npos;
       start = end + 1) {
    ++linesSeen[printed.substr(start, end + 1 - start)];
  }
  EXPECT_EQ(start, printed.size()) << "output ends inside a line";
  std::map<std::string, int> expected;
  for (const std::string& message : messages) {
    expected[LineAt(kMarch5th2024Stamp, "INFO", message)] = kLinesPerThread;
  }
  EXPECT_EQ(linesSeen, expected);
}

TEST(TimeStampTest, RendersLocalTimeWithoutPadding) {
  const struct {
    const char* zone;
    time_t now;
    const char* stamp;
  } cases[] = {
      {"UTC", kMarch5th2024, kMarch5th2024Stamp},
      {"UTC", 1735689600, "2025/1/1 0:0:0"},
      {"UTC", 1735689599, "2024/12/31 23:59:59"},
      // 18:30 UTC on 31 December is already the new year at +5:30.
      {"IST-5:30", 1735669800, "2025/1/1 0:0:0"},
      // 04:59:59 UTC on 1 January is still the old year at -5:00.
      {"EST5", 1735707599, "2024/12/31 23:59:59"},
  };
  for (const auto& c : cases) {
    UseTimeZone(c.zone);
    FakeClock clock(c.now);
    EXPECT_EQ(makeTimeStamp(), c.stamp) << c.zone << " " << c.now;
  }
}

TEST(LoggerLifetimeTest, FrontEndBeforeBindingPrintsNothing) {
  EXPECT_EQ(lifetimeProbe.printedBeforeBinding, "");
}

// The remaining tests change the process's logger for good, so each runs in a
// child process of its own.
TEST(LoggerLifetimeDeathTest, FrontEndsAfterTheExitHandlerPrintNothing) {
  EXPECT_EXIT(
      {
        lifetimeProbe.reportAfterExitHandler = true;
        exit(0);
      },
      testing::ExitedWithCode(0), "after exit handler: \\[\\]");
}

// Threads that log without pause while the process exits. Their print
// function does nothing, so that they spend much of their time between the
// front-end's look at the print function and its call, where the exit handler
// may empty it: they must find it or nothing, and the process ends as asked.
// Each child gives the race a few chances; with twenty of them a fault shows
// in nearly every run of the test.
std::atomic<long> printerCalls{0};

TEST(LoggerLifetimeDeathTest, ThreadsLoggingWhileTheExitHandlerRunsEndCleanly) {
  const int kThreads = 8;
  for (int run = 0; run < 20; ++run) {
    EXPECT_EXIT(
        {
          SetLogPrinter([](uint32_t, const char*, va_list) { ++printerCalls; });
          for (int t = 0; t < kThreads; ++t) {
            std::thread([] {
              for (;;) Log(5, "exiting");
            }).detach();
          }
          while (printerCalls < 100000) std::this_thread::yield();
          exit(0);
        },
        testing::ExitedWithCode(0), "")
        << "run " << run;
  }
}

TEST(SetLogPrinterDeathTest, EmptyPrinterSilencesBothFrontEnds) {
  EXPECT_EXIT(
      {
        SetLogPrinter(LogPrinter());
        std::string printed = CaptureStdout([] {
          Log(5, "gone");
          LogWithTag(nullptr, 5, "gone");
        });
        fprintf(stderr, "printed: [%s]\n", printed.c_str());
        exit(0);
      },
      testing::ExitedWithCode(0), "printed: \\[\\]");
}

TEST(SetLogPrinterDeathTest, CustomPrinterReceivesLevelFormatAndArguments) {
  static const char kFormat[] = "%s-%d";
  EXPECT_EXIT(
      {
        uint32_t levelSeen = 0;
        bool sameFormat = false;
        char text[64] = {};
        SetLogPrinter([&](uint32_t level, const char* format, va_list list) {
          levelSeen = level;
          sameFormat = format == kFormat;
          vsnprintf(text, sizeof text, format, list);
        });
        std::string printed = CaptureStdout([] { Log(3, kFormat, "w", 9); });
        fprintf(stderr, "level %u, same format %d, text [%s], printed [%s]\n",
                levelSeen, sameFormat, text, printed.c_str());
        exit(0);
      },
      testing::ExitedWithCode(0),
      "level 3, same format 1, text \\[w-9\\], printed \\[\\]");
}

}  // namespace
