#include "icon_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "../trace.h"
#include "../platform/platform.h"

namespace {

// The jobs not yet written, in the order their lists arrived, and whether a
// thread is draining them. Only one drains at a time, so no file has two
// writers and each file ends up with the icon of the last list that named its
// window.
struct WriterQueue {
  std::mutex mutex;
  std::deque<std::unique_ptr<IconJob>> jobs;
  bool draining = false;
};

WriterQueue& PendingJobs() {
  static WriterQueue* const queue = new WriterQueue;  // outlives exit: the writer may still run
  return *queue;
}

// Writes the queued jobs in order until none is left. Only call this from the
// thread that set `draining`.
void DrainPendingJobs() {
  WriterQueue& queue = PendingJobs();
  for (;;) {
    std::unique_ptr<IconJob> job;
    {
      std::lock_guard<std::mutex> lock(queue.mutex);
      if (queue.jobs.empty()) {
        queue.draining = false;
        return;
      }
      job = std::move(queue.jobs.front());
      queue.jobs.pop_front();
    }
    writeIconFiles(job.release());
  }
}

void RunIconWriter(void*) { DrainPendingJobs(); }

// Writes all of `bytes` to `file` and closes it. False when any of them may
// not have reached the file.
bool WriteAndClose(std::FILE* file, const std::vector<unsigned char>& bytes) {
  bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  bool closed = std::fclose(file) == 0;
  return written && closed;
}

// The pattern up to and including its last folder delimiter.
std::string FolderPart(const char* pattern) {
  size_t end = 0;
  for (size_t i = 0; pattern[i] != '\0'; ++i) {
    if (std::strchr(platform::kFolderDelimiters, pattern[i]) != nullptr) end = i + 1;
  }
  return std::string(pattern, end);
}

}  // namespace

std::unique_ptr<IconJob> MakeIconJob(std::string iconFolder, const WindowRecord* records,
                                     int32_t count) {
  auto job = std::make_unique<IconJob>();
  job->iconFolder = std::move(iconFolder);
  int taken = TakenWindowCount(count);
  job->icons.reserve(taken);
  for (int i = 0; i < taken; ++i) {
    const WindowRecord& record = records[i];
    size_t size = record.iconSize > 0 ? std::min<size_t>(record.iconSize, kWindowIconSize) : 0;
    job->icons.push_back({record.windowId, {record.icon, record.icon + size}});
  }
  return job;
}

// One name per file will do, since only one thread writes icons at a time.
const char kUnfinishedIconSuffix[] = ".tmp";

void writeIconFiles(IconJob* job) {
  std::unique_ptr<IconJob> owned(job);
  for (const IconJob::Icon& icon : owned->icons) {
    std::string fileName = owned->iconFolder + std::to_string(icon.windowId) + ".png";
    // Scripts read the files of a list while later ones are written, and the
    // process may end at any point: only a whole icon may take the name.
    std::string unfinishedName = fileName + kUnfinishedIconSuffix;
    std::FILE* file = std::fopen(unfinishedName.c_str(), "wb");
    Trace("create ico file ", fileName);
    if (file == nullptr) continue;
    bool whole = WriteAndClose(file, icon.bytes);
    if (!whole || !platform::RenameOver(unfinishedName.c_str(), fileName.c_str())) {
      platform::RemoveFile(unfinishedName.c_str());
    }
  }
}

void StartIconWriter(std::unique_ptr<IconJob> job) {
  WriterQueue& queue = PendingJobs();
  {
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.jobs.push_back(std::move(job));
    if (queue.draining) return;
    queue.draining = true;
  }
  if (platform::StartDetachedThread(RunIconWriter, nullptr)) return;
  // Jobs queued meanwhile by other threads were left to this one.
  Trace("addon icon writer thread could not start, writing icons on this thread");
  DrainPendingJobs();
}

int32_t deleteIconFiles(const char* pattern) {
  std::unique_ptr<char[]> ansiPattern(utf8ToAnsi(pattern));
  std::string folder = FolderPart(ansiPattern.get());
  Trace("delete dir ", folder);
  bool first = true;
  bool matched = platform::ForEachMatch(ansiPattern.get(), [&](const char* name) {
    std::string path = folder + name;
    if (first) {
      platform::RemoveFile(path.c_str());
      Trace(name);
      first = false;
    } else {
      Trace("DELETE: ", path);
      platform::RemoveFile(path.c_str());
    }
  });
  return matched ? 0 : -1;
}
