// The icon job made from a list that the library reports, and the writers
// that carry it out. Built with the sanitizers, so a read past the records or
// icon fields that the library handed over fails the case.
#include "win/icon_files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "capture_stdout.h"

namespace fs = std::filesystem;

namespace {

// Thread starts fail while this is set, as when the system has no more threads
// to give.
std::atomic<bool> failThreadStarts{false};
// Every thread start that the program asks for, failed ones included.
std::atomic<int> threadStarts{0};

}  // namespace

// Takes the place of the C library's, for every thread start of this program.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*body)(void*), void* argument) noexcept {
  ++threadStarts;
  if (failThreadStarts) return EAGAIN;
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const Create next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  return next(thread, attributes, body, argument);
}

namespace {

unsigned char IconByte(int32_t windowId, size_t offset) {
  return static_cast<unsigned char>(static_cast<size_t>(windowId) + offset + (offset >> 8));
}

// Records as the library hands them over: one block of exactly `count`, so
// that the sanitizer reports a read past the last one.
std::unique_ptr<WindowRecord[]> LibraryRecords(int count) {
  auto records = std::make_unique<WindowRecord[]>(count);
  for (int i = 0; i < count; ++i) {
    records[i].windowId = 100 + i;
    for (size_t offset = 0; offset < kWindowIconSize; ++offset) {
      records[i].icon[offset] = IconByte(records[i].windowId, offset);
    }
    records[i].iconSize = 16;
  }
  return records;
}

std::vector<unsigned char> FirstIconBytes(int32_t windowId, size_t count) {
  std::vector<unsigned char> bytes(count);
  for (size_t offset = 0; offset < count; ++offset) bytes[offset] = IconByte(windowId, offset);
  return bytes;
}

TEST(IconJobTest, CopiesTheValidIconBytesAndNeverMoreThanTheField) {
  const struct {
    int32_t iconSize;
    size_t copied;
  } cases[] = {
      {0, 0},          {-1, 0},          {INT32_MIN, 0},      {1000, 1000},
      {307200, 307200}, {307201, 307200}, {INT32_MAX, 307200},
  };
  auto records = LibraryRecords(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iconSize);
    records[0].iconSize = c.iconSize;
    auto job = MakeIconJob("icons/", records.get(), 1);
    EXPECT_EQ("icons/", job->iconFolder);
    ASSERT_EQ(1u, job->icons.size());
    EXPECT_EQ(100, job->icons[0].windowId);
    EXPECT_EQ(FirstIconBytes(100, c.copied), job->icons[0].bytes);
  }
}

TEST(IconJobTest, TakesAtMostFiftyRecordsAndNoneForACountOfZeroOrBelow) {
  const struct {
    int32_t count;
    int taken;  // also how many records the library hands over
  } cases[] = {
      {3, 3}, {50, 50}, {60, 50}, {INT32_MAX, 50}, {0, 0}, {-1, 0}, {INT32_MIN, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    auto records = LibraryRecords(c.taken);
    auto job = MakeIconJob("", records.get(), c.count);
    ASSERT_EQ(static_cast<size_t>(c.taken), job->icons.size());
    for (int i = 0; i < c.taken; ++i) {
      EXPECT_EQ(100 + i, job->icons[i].windowId);
      EXPECT_EQ(16u, job->icons[i].bytes.size());
    }
  }
}

// A fresh folder for each case, removed afterwards.
class IconWriterTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "tovrix_icons_XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    folder_ = name + "/";
  }
  void TearDown() override { fs::remove_all(folder_); }

  static std::string Content(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  // The icon that list `list` carries for window `windowId`.
  static std::string IconOf(int list, int32_t windowId) {
    return "list " + std::to_string(list) + " window " + std::to_string(windowId);
  }

  // The job of list `list` with the given windows and their icons of that list.
  std::unique_ptr<IconJob> ListJob(int list, const std::vector<int32_t>& windowIds) const {
    auto job = std::make_unique<IconJob>();
    job->iconFolder = folder_;
    for (int32_t id : windowIds) {
      std::string icon = IconOf(list, id);
      job->icons.push_back({id, {icon.begin(), icon.end()}});
    }
    return job;
  }

  std::string CreateLines(const std::vector<int32_t>& windowIds) const {
    std::string lines;
    for (int32_t id : windowIds) lines += "create ico file " + folder_ + std::to_string(id) + ".png\n";
    return lines;
  }

  // Starts a writer on a job whose only window's icon is written into a pipe
  // (the unfinished name of "0.png") and returns once the writer is inside
  // it: stuck writing more than the pipe holds until ReleaseGate reads it.
  // Jobs started meanwhile queue up.
  void HoldWriterAtGate() {
    std::string gate = folder_ + "0.png" + kUnfinishedIconSuffix;
    ASSERT_EQ(0, mkfifo(gate.c_str(), 0600));
    auto job = std::make_unique<IconJob>();
    job->iconFolder = folder_;
    job->icons.push_back({0, std::vector<unsigned char>(kGateBytes, 'g')});
    StartIconWriter(std::move(job));
    gate_ = open(gate.c_str(), O_RDONLY);  // returns once the writer has opened it
    ASSERT_GE(gate_, 0);
  }

  // Lets the held writer go on; the gate's bytes must all have come through.
  void ReleaseGate() {
    size_t received = 0;
    char chunk[4096];
    for (ssize_t length; (length = read(gate_, chunk, sizeof chunk)) > 0;) received += length;
    close(gate_);
    EXPECT_EQ(kGateBytes, received);
  }

  static int LiveThreads() {
    int threads = 0;
    for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task")) ++threads;
    return threads;
  }

  // Waits until the program has no more threads than `threads` again, that is
  // until the writer that started meanwhile has found its queue empty.
  static void WaitForWriterToEnd(int threads) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (LiveThreads() > threads) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the writer never ended";
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  static constexpr size_t kGateBytes = 256 * 1024;  // more than a pipe holds
  std::string folder_;
  int gate_ = -1;
};

TEST_F(IconWriterTest, WritesOnTheCallingThreadWhenNoThreadCanStart) {
  auto job = std::make_unique<IconJob>();
  job->iconFolder = folder_;
  job->icons = {{-7, {'P', 'N', 'G'}}, {12, {}}};
  failThreadStarts = true;
  std::string printed = CaptureStdout([&] { StartIconWriter(std::move(job)); });
  failThreadStarts = false;

  EXPECT_EQ("addon icon writer thread could not start, writing icons on this thread\n"
            "create ico file " + folder_ + "-7.png\n"
            "create ico file " + folder_ + "12.png\n",
            printed);
  EXPECT_EQ("PNG", Content(folder_ + "-7.png"));
  EXPECT_TRUE(fs::exists(folder_ + "12.png"));
  EXPECT_EQ("", Content(folder_ + "12.png"));
}

// An icon that cannot be written whole, or renamed into place, leaves the
// file as it was and no unfinished file beside it. A full device behind the
// unfinished name fails the write of an icon larger than the C library's
// buffer, and the close of one that fits it.
TEST_F(IconWriterTest, AnIconThatCannotReplaceTheFileLeavesItAsItWas) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const struct {
    const char* what;
    bool fullDevice;  // else the file's name is a directory's
    size_t iconBytes;
  } cases[] = {
      {"a directory of the file's name", false, 16},
      {"a write that falls short", true, kWindowIconSize},
      {"a close that fails", true, 16},
  };
  int32_t id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fileName = folder_ + std::to_string(++id) + ".png";
    const std::string unfinishedName = fileName + kUnfinishedIconSuffix;
    if (c.fullDevice) {
      std::ofstream(fileName, std::ios::binary) << "earlier icon";
      fs::create_symlink("/dev/full", unfinishedName);
    } else {
      fs::create_directory(fileName);
    }
    auto job = std::make_unique<IconJob>();
    job->iconFolder = folder_;
    job->icons.push_back({id, std::vector<unsigned char>(c.iconBytes, 'n')});
    EXPECT_EQ(CreateLines({id}), CaptureStdout([&] { writeIconFiles(job.release()); }));

    EXPECT_FALSE(fs::exists(fs::symlink_status(unfinishedName)));
    if (c.fullDevice) {
      ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(fileName)));
      EXPECT_EQ("earlier icon", Content(fileName));
    } else {
      EXPECT_TRUE(fs::is_directory(fileName));
    }
  }
}

// Lists reported by several library threads at once: each list's trace lines
// form one run, so no two lists were being written at the same time.
TEST_F(IconWriterTest, ListsReportedByThreadsAtOnceAreWrittenOneListAtATime) {
  static constexpr int kLists = 6;
  static constexpr int kIcons = 12;
  const int threadsBefore = LiveThreads();
  std::atomic<int> started{0};
  std::vector<std::thread> reporters;
  std::string printed = CaptureStdout([&] {
    for (int list = 0; list < kLists; ++list) {
      auto job = std::make_unique<IconJob>();
      job->iconFolder = folder_ + "w" + std::to_string(list) + "_";
      for (int i = 0; i < kIcons; ++i) {
        job->icons.push_back({i, std::vector<unsigned char>(kWindowIconSize, 'a' + list)});
      }
      reporters.emplace_back([&started, job = std::move(job)]() mutable {
        ++started;
        while (started < kLists) std::this_thread::yield();
        StartIconWriter(std::move(job));
      });
    }
    for (std::thread& reporter : reporters) reporter.join();
    WaitForWriterToEnd(threadsBefore);
  });

  std::vector<char> listOfLine;
  std::istringstream lines(printed);
  const std::string prefix = "create ico file " + folder_ + "w";
  for (std::string line; std::getline(lines, line);) {
    ASSERT_EQ(0u, line.find(prefix)) << line;
    listOfLine.push_back(line[prefix.size()]);
  }
  ASSERT_EQ(static_cast<size_t>(kLists * kIcons), listOfLine.size());
  for (size_t i = 0; i < listOfLine.size(); i += kIcons) {
    EXPECT_EQ(std::vector<char>(kIcons, listOfLine[i]),
              std::vector<char>(listOfLine.begin() + i, listOfLine.begin() + i + kIcons))
        << printed;
  }
  EXPECT_EQ(std::string(kWindowIconSize, 'c'), Content(folder_ + "w2_11.png"));
}

// Lists that arrive while the writer is busy wait for it: one thread writes
// them all, list by list in arrival order, so that each file ends up with the
// icon of the last list that named its window. Two bursts in a row, each of
// which starts one writer.
TEST_F(IconWriterTest, ListsQueuedBehindABusyWriterAreWrittenInOrderByOneThread) {
  // The same windows in another order each time, and one of each list's own.
  const std::vector<std::vector<int32_t>> lists = {
      {3, 1, 2, 101}, {2, 3, 1, 102}, {1, 2, 3, 103}, {2, 1, 3, 104}, {3, 2, 1, 105},
  };
  for (int burst = 0; burst < 2; ++burst) {
    SCOPED_TRACE(burst);
    fs::remove(folder_ + "0.png");
    const int threadsBefore = LiveThreads();
    threadStarts = 0;
    int startsWhileHeld = 0;
    std::string printed = CaptureStdout([&] {
      HoldWriterAtGate();
      for (size_t list = 0; list < lists.size(); ++list) {
        StartIconWriter(ListJob(static_cast<int>(list), lists[list]));
      }
      startsWhileHeld = threadStarts;
      ReleaseGate();
      WaitForWriterToEnd(threadsBefore);
    });

    EXPECT_EQ(1, startsWhileHeld);
    EXPECT_EQ(1, threadStarts);
    std::string expected = CreateLines({0});
    for (const auto& windowIds : lists) expected += CreateLines(windowIds);
    EXPECT_EQ(expected, printed);
    const int last = static_cast<int>(lists.size()) - 1;
    for (int32_t id : {1, 2, 3}) {
      EXPECT_EQ(IconOf(last, id), Content(folder_ + std::to_string(id) + ".png")) << id;
    }
    for (size_t list = 0; list < lists.size(); ++list) {
      int32_t own = lists[list].back();
      EXPECT_EQ(IconOf(static_cast<int>(list), own), Content(folder_ + std::to_string(own) + ".png"));
    }
  }
}

// A list that arrives while a writer runs needs no thread of its own, so a
// failing thread start does not touch it, and its thread does not wait for the
// writer; once the writer has ended, the next list falls back to the calling
// thread.
TEST_F(IconWriterTest, AListJoinsTheRunningWritersQueueEvenWhenNoThreadCouldStart) {
  const int threadsBefore = LiveThreads();
  std::string whileRunning = CaptureStdout([&] {
    HoldWriterAtGate();
    // Opens the gate once the list is queued, or after a while should the call
    // wait for the held writer instead.
    std::promise<void> queued;
    std::thread opener([this, queuedFuture = queued.get_future()] {
      queuedFuture.wait_for(std::chrono::seconds(5));
      ReleaseGate();
    });
    threadStarts = 0;
    failThreadStarts = true;
    StartIconWriter(ListJob(1, {1}));
    queued.set_value();
    opener.join();
    WaitForWriterToEnd(threadsBefore);
  });
  EXPECT_EQ(0, threadStarts);
  EXPECT_EQ(CreateLines({0, 1}), whileRunning);
  EXPECT_EQ(IconOf(1, 1), Content(folder_ + "1.png"));

  std::string afterwards = CaptureStdout([&] { StartIconWriter(ListJob(2, {1})); });
  failThreadStarts = false;
  EXPECT_EQ("addon icon writer thread could not start, writing icons on this thread\n" +
                CreateLines({1}),
            afterwards);
  EXPECT_EQ(IconOf(2, 1), Content(folder_ + "1.png"));
}

}  // namespace
