// Icon files of window lists: written by one detached writer thread at a time,
// list by list in the order the lists arrived; deleted by pattern. Nothing
// here touches script.
#ifndef TOVRIX_WIN_ICON_FILES_H_
#define TOVRIX_WIN_ICON_FILES_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../window_record.h"

// What a writer owns: the folder prefix and each window's valid icon bytes.
struct IconJob {
  struct Icon {
    int32_t windowId;
    std::vector<unsigned char> bytes;
  };
  std::string iconFolder;
  std::vector<Icon> icons;
};

// The job for a list of `count` windows as the library reported it: the folder
// and, for each record taken (TakenWindowCount), its identifier and its first
// iconSize icon bytes (none for 0 or below, at most the whole field). Any
// thread.
std::unique_ptr<IconJob> MakeIconJob(std::string iconFolder, const WindowRecord* records,
                                     int32_t count);

// What an icon file's name is followed by while its icon is being written.
// No "*.png" search matches it, not even on Windows through a short name,
// whose extension is the start of the last one.
extern const char kUnfinishedIconSuffix[];

// Writes "<iconFolder><windowId>.png" for each icon, tracing each file, and
// releases the job. Each icon is written whole under the file's name followed
// by kUnfinishedIconSuffix, then renamed over the file, so that the file only
// ever holds a whole icon; where that fails, the file keeps what it held and
// the unfinished one is removed. Only one thread at a time may call it: the
// one that drains the queue of StartIconWriter.
void writeIconFiles(IconJob* job);

// Queues the job behind those of earlier lists. Starts a detached writer
// thread when none is draining the queue, and never waits for it; when no
// thread can be started, the calling thread drains the queue itself.
// Any thread.
void StartIconWriter(std::unique_ptr<IconJob> job);

// Deletes the files that match `pattern` (UTF-8), tracing the folder and the
// names. 0 when something matched, -1 when nothing did. Script thread.
int32_t deleteIconFiles(const char* pattern);

#endif  // TOVRIX_WIN_ICON_FILES_H_
