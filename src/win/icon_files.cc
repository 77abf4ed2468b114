#include "icon_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "../trace.h"
#include "../platform/platform.h"

namespace {

// Held by a writer while it writes its files, so no file has two writers.
std::mutex& WriterLock() {
  static std::mutex* const lock = new std::mutex;  // outlives exit: writers may still run
  return *lock;
}

void RunIconWriter(void* job) { writeIconFiles(static_cast<IconJob*>(job)); }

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

void writeIconFiles(IconJob* job) {
  std::unique_ptr<IconJob> owned(job);
  std::lock_guard<std::mutex> lock(WriterLock());
  for (const IconJob::Icon& icon : owned->icons) {
    std::string fileName = owned->iconFolder + std::to_string(icon.windowId) + ".png";
    std::FILE* file = std::fopen(fileName.c_str(), "wb");
    Trace("create ico file ", fileName);
    if (file == nullptr) continue;
    if (!icon.bytes.empty()) std::fwrite(icon.bytes.data(), 1, icon.bytes.size(), file);
    std::fclose(file);
  }
}

void StartIconWriter(std::unique_ptr<IconJob> job) {
  IconJob* owned = job.release();
  if (platform::StartDetachedThread(RunIconWriter, owned)) return;
  Trace("addon icon writer thread could not start, writing icons on this thread");
  writeIconFiles(owned);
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
