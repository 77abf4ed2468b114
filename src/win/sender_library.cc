#include "sender_library.h"

#include "../trace.h"
#include "entry_points.h"
#include "../event_records.h"
#include "../platform/platform.h"
#include "sdk_folder.h"
#include "sender_posters.h"

namespace {
const char kLibraryFileName[] = "tovrix_sender_wrapper.dll";
}

SenderLibrary::SenderLibrary()
    : senderCallbacks{onSessionStatus, onCallEnd, onFullscreen, onScreenLock, onWindowList},
      reverseCallbacks{onReverseNotify} {}

bool SenderLibrary::Load(uint32_t mode, const char* logDirectory, Nan::Callback* reverseNotify) {
  Trace("set transform mode is ", mode);
  char searchFolder[kFolderBufferSize];
  bool folderFits = BuildSearchFolder(searchFolder);
  if (folderFits) {
    Trace("path = ", searchFolder);
    platform::SetLibrarySearchFolder(searchFolder);
  }
  reverseNotifyRecord->Arm(reverseNotify, deliverReverseNotify);
  if (!folderFits) return false;

  void* library = platform::LoadLibraryByName(kLibraryFileName);
  Trace("dll = ", library);
  if (library == nullptr) return false;

  BindEntryPoints(this, library);
  if (TovrixSwitchTransMode != nullptr) {
    Trace("switch_transmode_fun = ", reinterpret_cast<void*>(TovrixSwitchTransMode));
  }
  if (handle != 0) return true;
  if (TovrixCreateControlManagerIntf == nullptr) return false;

  createdLogDirectory = logDirectory;
  handle = TovrixCreateControlManagerIntf(&senderCallbacks, mode, createdLogDirectory.c_str(),
                                          &reverseCallbacks);
  Trace("libHander = ", handle);
  return handle != 0;
}
