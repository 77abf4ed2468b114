// The platform layer over POSIX, so that the Windows bridge runs and is tested
// on Linux and macOS.
#include "platform.h"

#include <dirent.h>
#include <dlfcn.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace platform {

const char kPathSeparator = '/';
const char kSdkFolder[] = "VQSDK/windows/lib_32";
const char kFolderDelimiters[] = "/";

namespace {

// Set from the script thread only, like the DLL search folder on Windows.
std::string librarySearchFolder;

struct ThreadStart {
  void (*body)(void*);
  void* argument;
};

void* RunThreadStart(void* opaque) {
  ThreadStart* start = static_cast<ThreadStart*>(opaque);
  start->body(start->argument);
  delete start;
  return nullptr;
}

// The wildcards of the Windows directory search: '*' stands for any run of
// characters, '?' for exactly one; every other character, brackets and
// backslashes included, stands for itself, and a leading dot is not special.
bool MatchesWildcards(const char* pattern, const char* name) {
  const char* starPattern = nullptr;  // just past the last '*' seen
  const char* starName = nullptr;     // where that '*' began to match
  while (*name != '\0') {
    if (*pattern == '*') {
      starPattern = ++pattern;
      starName = name;
    } else if (*pattern != '\0' && (*pattern == '?' || *pattern == *name)) {
      ++pattern;
      ++name;
    } else if (starPattern != nullptr) {
      // Let the last '*' take one more character and try again from there.
      pattern = starPattern;
      name = ++starName;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

}  // namespace

#if defined(__APPLE__)
bool ExecutablePath(std::string* path) {
  // A buffer that is too small makes the call fail and report the size it
  // needs, the terminator included.
  std::string buffer(256, '\0');
  uint32_t size = static_cast<uint32_t>(buffer.size());
  if (_NSGetExecutablePath(&buffer[0], &size) != 0) {
    buffer.resize(size);
    if (_NSGetExecutablePath(&buffer[0], &size) != 0) return false;
  }
  buffer.resize(strlen(buffer.c_str()));
  path->swap(buffer);
  return true;
}
#else
bool ExecutablePath(std::string* path) {
  // readlink neither terminates nor reports a cut, so only a result shorter
  // than the buffer is the whole path.
  std::string buffer(256, '\0');
  for (;;) {
    ssize_t length = readlink("/proc/self/exe", &buffer[0], buffer.size());
    if (length < 0) return false;
    if (static_cast<size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<size_t>(length));
      path->swap(buffer);
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}
#endif

bool CurrentDirectory(std::string* path) {
  // getcwd fails with ERANGE, and only then, when the buffer is too small.
  std::string buffer(256, '\0');
  while (getcwd(&buffer[0], buffer.size()) == nullptr) {
    if (errno != ERANGE) return false;
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(strlen(buffer.c_str()));
  path->swap(buffer);
  return true;
}

bool IsScriptHost(const char* executablePath) {
  const char* slash = strrchr(executablePath, '/');
  const char* fileName = slash != nullptr ? slash + 1 : executablePath;
  return strcmp(fileName, "node") == 0 || strcmp(fileName, "electron") == 0;
}

void SetLibrarySearchFolder(const char* folder) {
  librarySearchFolder = folder;
}

void* LoadLibraryByName(const char* fileName) {
  if (!librarySearchFolder.empty()) {
    std::string path = librarySearchFolder + "/" + fileName;
    if (void* library = dlopen(path.c_str(), RTLD_NOW)) return library;
  }
  return dlopen(fileName, RTLD_NOW);
}

void* FindSymbol(void* library, const char* name) {
  return dlsym(library, name);
}

bool StartDetachedThread(void (*body)(void*), void* argument) {
  ThreadStart* start = new (std::nothrow) ThreadStart{body, argument};
  if (start == nullptr) return false;
  pthread_t thread;
  if (pthread_create(&thread, nullptr, RunThreadStart, start) != 0) {
    delete start;
    return false;
  }
  pthread_detach(thread);
  return true;
}

bool ForEachMatch(const char* pattern,
                  const std::function<void(const char* name)>& visit) {
  const char* slash = strrchr(pattern, '/');
  // The folder keeps its slash, so that "/x*" searches the root.
  std::string folder =
      slash != nullptr ? std::string(pattern, slash + 1 - pattern) : ".";
  const char* namePattern = slash != nullptr ? slash + 1 : pattern;

  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return false;
  bool matched = false;
  while (const dirent* entry = readdir(directory)) {
    if (!MatchesWildcards(namePattern, entry->d_name)) continue;
    matched = true;
    visit(entry->d_name);
  }
  closedir(directory);
  return matched;
}

bool RemoveFile(const char* path) { return unlink(path) == 0; }

bool RenameOver(const char* from, const char* to) { return rename(from, to) == 0; }

void LocalTime(time_t now, tm* local) {
  tm converted = {};
  if (localtime_r(&now, &converted) != nullptr) *local = converted;
}

void* AllocateZeroedPages(size_t size) {
  void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return pages != MAP_FAILED ? pages : nullptr;
}

void FreePages(void* pages, size_t size) {
  if (pages != nullptr) munmap(pages, size);
}

}  // namespace platform

char* utf8ToAnsi(const char* text) {
  if (text == nullptr) text = "";
  size_t size = strlen(text) + 1;
  char* copy = new char[size];
  memcpy(copy, text, size);
  return copy;
}
