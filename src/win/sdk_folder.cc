#include "sdk_folder.h"

#include <cstring>
#include <string>

#include "../trace.h"
#include "../platform/platform.h"

bool BuildSearchFolder(char (&searchFolder)[kFolderBufferSize]) {
  // The executable's path may be long where its folder is not, and the script
  // host's own path does not matter at all: only the folder used must fit.
  std::string folder;
  if (!platform::ExecutablePath(&folder)) return false;
  if (platform::IsScriptHost(folder.c_str())) {
    if (!platform::CurrentDirectory(&folder)) return false;
  } else {
    size_t lastSeparator = folder.rfind(platform::kPathSeparator);
    if (lastSeparator != std::string::npos) folder.erase(lastSeparator);
    Trace("cur_process_path is ", folder);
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
