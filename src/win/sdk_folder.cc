#include "sdk_folder.h"

#include <cstring>

#include "../trace.h"
#include "../platform/platform.h"

namespace {

// Appends `text` to the NUL-terminated `buffer`; false, leaving the buffer
// unchanged, when the result would not fit.
bool Append(char* buffer, size_t size, const char* text) {
  size_t used = std::strlen(buffer);
  size_t length = std::strlen(text);
  if (used + length >= size) return false;
  std::memcpy(buffer + used, text, length + 1);
  return true;
}

}  // namespace

bool BuildSearchFolder(char (&searchFolder)[kFolderBufferSize]) {
  char folder[kFolderBufferSize] = {};
  if (!platform::ExecutablePath(folder, sizeof folder)) return false;
  if (platform::IsScriptHost(folder)) {
    if (!platform::CurrentDirectory(folder, sizeof folder)) return false;
  } else {
    char* lastSeparator = std::strrchr(folder, platform::kPathSeparator);
    if (lastSeparator != nullptr) *lastSeparator = '\0';
    Trace("cur_process_path is ", folder);
  }
  const char separator[] = {platform::kPathSeparator, '\0'};
  searchFolder[0] = '\0';
  return Append(searchFolder, sizeof searchFolder, folder) &&
         Append(searchFolder, sizeof searchFolder, separator) &&
         Append(searchFolder, sizeof searchFolder, platform::kSdkFolder);
}
