// Window lists: fetched at once, reported as events with their icon files
// written by the icon writer thread, and the window chosen for mirroring.
#include "window_list.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "../tovrix_project_lib.h"
#include "../trace.h"
#include "../window_list_object.h"
#include "../zeroed_window_records.h"
#include "entry_point_calls.h"
#include "icon_files.h"
#include "../platform/platform.h"
#include "sender_posters.h"

WindowListBlock* const windowListBlock = new WindowListBlock;

namespace {

void StoreWindowList(WindowList& list, const WindowRecord* records, int32_t count, int taken) {
  list.count = count;
  for (int i = 0; i < taken; ++i) {
    WindowRecord& stored = list.records[i];
    stored.windowId = records[i].windowId;
    std::memcpy(stored.title, records[i].title, kWindowTitleSize);
    std::memcpy(stored.icon, records[i].icon, kWindowIconSize);
    stored.iconSize = records[i].iconSize;
  }
}

}  // namespace

// Called by the library on a thread of its own; the library may reuse its
// records as soon as this returns.
void onWindowList(WindowRecord* records, int32_t* count) {
  int32_t reported = *count;
  int taken = TakenWindowCount(reported);
  std::string iconFolder =
      windowListBlock->WithValue([](WindowList& list) { return list.iconFolder; });
  StartIconWriter(MakeIconJob(std::move(iconFolder), records, reported));
  Trace("cur window count is ", reported);
  for (int i = 0; i < taken; ++i) {
    Trace("id = ", records[i].windowId, ",icoSize is ", records[i].iconSize);
  }
  windowListBlock->Post([&](WindowList& list) { StoreWindowList(list, records, reported, taken); });
}

void deliverWindowList(uv_async_t* handle) {
  Nan::HandleScope scope;
  WindowListBlock* block = WindowListBlock::FromHandle(handle);
  int32_t count = 0;
  std::string firstTitle;
  std::vector<WindowSummary> windows;
  block->WithValue([&](WindowList& list) {
    count = list.count;
    firstTitle = WindowTitle(list.records[0]);
    int taken = TakenWindowCount(count);
    for (int i = 0; i < taken; ++i) windows.push_back(SummarizeWindow(list.records[i]));
  });
  Trace("count is ", count, ",title is ", firstTitle);
  if (block->callback() == nullptr) return;
  // Building the object may run script that re-arms the block: read the
  // callback after it.
  v8::Local<v8::Value> list = MakeWindowListObject(count, windows);
  CallScript(block->callback(), list);
}

int32_t TovrixProjectLib::GetWindowList(WindowRecord** records, const char* iconFolder) {
  windowListBlock->WithValue([&](WindowList& list) { list.iconFolder = iconFolder; });
  return Forward(senderLibrary, &SenderEntryPoints::TovrixGetWindowList, -1, records);
}

int32_t TovrixProjectLib::GetWindowCount() {
  if (!Has(senderLibrary, &SenderEntryPoints::TovrixGetWindowList)) return -1;
  ZeroedWindowRecords scratch;
  if (scratch.records == nullptr) return -1;
  return Forward(senderLibrary, &SenderEntryPoints::TovrixGetWindowList, -1, scratch.pointers);
}

int32_t TovrixProjectLib::AsyncGetWindowList(const char* iconFolder, Nan::Callback* callback) {
  AnsiText ansiFolder(utf8ToAnsi(iconFolder));
  windowListBlock->WithValue([&](WindowList& list) { list.iconFolder = ansiFolder.get(); });
  windowListBlock->Arm(callback, deliverWindowList);
  return Forward(senderLibrary, &SenderEntryPoints::TovrixasyncWindowList, -1);
}

int32_t TovrixProjectLib::SelectWindow(int32_t windowId) {
  return Forward(senderLibrary, &SenderEntryPoints::TovrixSelectWindow, -1, windowId);
}

void TovrixProjectLib::DeleteIcoFile(const char* pattern) {
  Trace("value is ", deleteIconFiles(pattern));
}
