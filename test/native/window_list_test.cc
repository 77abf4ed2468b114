// The icon job made from a list that the library reports, and the writers
// that carry it out. Built with the sanitizers, so a read past the records or
// icon fields that the library handed over fails the case.
#include "win/icon_files.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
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

}  // namespace

// Takes the place of the C library's, for every thread start of this program.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*body)(void*), void* argument) noexcept {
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

  std::string folder_;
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

// Writers of several lists started at once: each one's trace lines form one
// run, so no two of them were writing at the same time.
TEST_F(IconWriterTest, WritersOfDifferentListsWriteOneAtATime) {
  static constexpr int kWriters = 6;
  static constexpr int kIcons = 12;
  std::atomic<int> started{0};
  std::vector<std::thread> writers;
  std::string printed = CaptureStdout([&] {
    for (int w = 0; w < kWriters; ++w) {
      auto* job = new IconJob;
      job->iconFolder = folder_ + "w" + std::to_string(w) + "_";
      for (int i = 0; i < kIcons; ++i) {
        job->icons.push_back({i, std::vector<unsigned char>(kWindowIconSize, 'a' + w)});
      }
      writers.emplace_back([&started, job] {
        ++started;
        while (started < kWriters) std::this_thread::yield();
        writeIconFiles(job);
      });
    }
    for (std::thread& writer : writers) writer.join();
  });

  std::vector<char> writerOfLine;
  std::istringstream lines(printed);
  const std::string prefix = "create ico file " + folder_ + "w";
  for (std::string line; std::getline(lines, line);) {
    ASSERT_EQ(0u, line.find(prefix)) << line;
    writerOfLine.push_back(line[prefix.size()]);
  }
  ASSERT_EQ(static_cast<size_t>(kWriters * kIcons), writerOfLine.size());
  for (size_t i = 0; i < writerOfLine.size(); i += kIcons) {
    EXPECT_EQ(std::vector<char>(kIcons, writerOfLine[i]),
              std::vector<char>(writerOfLine.begin() + i, writerOfLine.begin() + i + kIcons))
        << printed;
  }
  EXPECT_EQ(std::string(kWindowIconSize, 'c'), Content(folder_ + "w2_11.png"));
}

}  // namespace
