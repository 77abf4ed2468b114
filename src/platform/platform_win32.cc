// The platform layer over Win32 and the Microsoft C runtime, for the shipped
// Windows build.
#include "platform.h"

#include <io.h>
#include <process.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace platform {

const char kPathSeparator = '\\';
const char kSdkFolder[] = "VQSDK\\windows\\lib_32";
const char kFolderDelimiters[] = "\\/:";

bool ExecutablePath(std::string* path) {
  // GetModuleFileNameA cuts a path that does not fit and then returns the
  // buffer's size, so only a shorter result is the whole path. No path is
  // longer than this many characters.
  constexpr DWORD kLongestPath = 32767;
  std::string buffer(MAX_PATH, '\0');
  for (;;) {
    DWORD size = static_cast<DWORD>(buffer.size());
    DWORD length = GetModuleFileNameA(nullptr, &buffer[0], size);
    if (length == 0) return false;
    if (length < size) {
      buffer.resize(length);
      path->swap(buffer);
      return true;
    }
    if (size > kLongestPath) return false;
    buffer.resize(size * 2 <= kLongestPath ? size * 2 : kLongestPath + 1);
  }
}

bool CurrentDirectory(std::string* path) {
  // GetCurrentDirectoryA returns the size it needs, terminator included, when
  // the buffer is too small, and the length without it when it fits. Another
  // thread may change the directory between the two calls.
  for (;;) {
    DWORD size = GetCurrentDirectoryA(0, nullptr);
    if (size == 0) return false;
    std::string buffer(size, '\0');
    DWORD length = GetCurrentDirectoryA(size, &buffer[0]);
    if (length == 0) return false;
    if (length < size) {
      buffer.resize(length);
      path->swap(buffer);
      return true;
    }
  }
}

bool IsScriptHost(const char* executablePath) {
  return std::strstr(executablePath, "node.exe") != nullptr ||
         std::strstr(executablePath, "electron.exe") != nullptr;
}

void SetLibrarySearchFolder(const char* folder) {
  SetDllDirectoryA(folder);
}

void* LoadLibraryByName(const char* fileName) {
  return LoadLibraryA(fileName);
}

void* FindSymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(
      GetProcAddress(static_cast<HMODULE>(library), name));
}

namespace {

struct ThreadStart {
  void (*body)(void*);
  void* argument;
};

unsigned __stdcall RunThreadStart(void* parameter) {
  ThreadStart* start = static_cast<ThreadStart*>(parameter);
  void (*body)(void*) = start->body;
  void* argument = start->argument;
  delete start;
  body(argument);
  return 0;
}

}  // namespace

bool StartDetachedThread(void (*body)(void*), void* argument) {
  ThreadStart* start = new (std::nothrow) ThreadStart{body, argument};
  if (start == nullptr) return false;
  // _beginthreadex rather than CreateThread, since bodies use the C runtime.
  uintptr_t thread =
      _beginthreadex(nullptr, 0, RunThreadStart, start, 0, nullptr);
  if (thread == 0) {
    delete start;
    return false;
  }
  CloseHandle(reinterpret_cast<HANDLE>(thread));
  return true;
}

bool ForEachMatch(const char* pattern,
                  const std::function<void(const char* name)>& visit) {
  _finddata_t match;
  intptr_t search = _findfirst(pattern, &match);
  if (search == -1) return false;
  do {
    visit(match.name);
  } while (_findnext(search, &match) == 0);
  _findclose(search);
  return true;
}

bool RemoveFile(const char* path) {
  return DeleteFileA(path) != 0;
}

bool RenameOver(const char* from, const char* to) {
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}

void LocalTime(time_t now, tm* local) {
  tm converted = {};
  if (localtime_s(&converted, &now) == 0) *local = converted;
}

void* AllocateZeroedPages(size_t size) {
  return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void FreePages(void* pages, size_t) {
  if (pages != nullptr) VirtualFree(pages, 0, MEM_RELEASE);
}

}  // namespace platform

namespace {

char* NewEmptyText() {
  char* text = new char[1];
  text[0] = '\0';
  return text;
}

}  // namespace

char* utf8ToAnsi(const char* text) {
  if (text == nullptr) return NewEmptyText();
  int wideLength = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (wideLength == 0) return NewEmptyText();
  wchar_t* wide = new wchar_t[wideLength];
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, wideLength);
  int ansiLength =
      WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (ansiLength == 0) {
    delete[] wide;
    return NewEmptyText();
  }
  char* ansi = new char[ansiLength];
  WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi, ansiLength, nullptr, nullptr);
  delete[] wide;
  return ansi;
}
