#include "sdk_folder.h"

#include <cstring>
#include <string>

#include "../trace.h"
#include "../platform/platform.h"

namespace {

// Sets `folder` to the folder below which the SDK lies: the current directory
// for a script host, else the executable's folder, which it traces. False when
// a path cannot be read.
bool ReadHostFolder(std::string* folder) {
  if (!platform::ExecutablePath(folder)) return false;
  if (platform::IsScriptHost(folder->c_str())) return platform::CurrentDirectory(folder);
  size_t lastSeparator = folder->rfind(platform::kPathSeparator);
  if (lastSeparator != std::string::npos) folder->erase(lastSeparator);
  Trace("cur_process_path is ", *folder);
  return true;
}

}  // namespace

bool BuildSearchFolder(char (&searchFolder)[kFolderBufferSize]) {
  // The executable's path may be long where its folder is not, and the script
  // host's own path does not matter at all: only the folder used must fit.
  std::string folder;
  if (!ReadHostFolder(&folder)) {
    Trace("addon could not read the host's folder, the sender library is not loaded");
    return false;
  }
  std::string wanted = folder;
  wanted += platform::kPathSeparator;
  wanted += platform::kSdkFolder;
  if (wanted.size() >= sizeof searchFolder) {
    Trace("addon SDK folder is longer than ", sizeof searchFolder - 1,
          " characters, the sender library is not loaded: ", wanted);
    return false;
  }
  std::memcpy(searchFolder, wanted.c_str(), wanted.size() + 1);
  return true;
}
