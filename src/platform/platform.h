// The operating-system calls of the module, and the only code that knows
// which system it runs on. platform_win32.cc implements them over Win32 for
// the shipped Windows build; platform_posix.cc implements them over POSIX for
// the macOS build and for the Windows bridge where it runs, and is tested, on
// Linux.
#ifndef TOVRIX_PLATFORM_PLATFORM_H_
#define TOVRIX_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

namespace platform {

// Separates the folders of a path: '\\' on Windows, '/' elsewhere.
extern const char kPathSeparator;
// The SDK folder below the host's folder: "VQSDK\\windows\\lib_32" on Windows.
extern const char kSdkFolder[];
// The characters after which a file pattern's folder part ends: on Windows a
// backslash, a forward slash or a drive's colon; elsewhere a slash.
extern const char kFolderDelimiters[];

// Sets `path` to the running executable's full path (the host, not this
// module), however long. False, leaving `path` alone, when it cannot be read.
// Any thread.
bool ExecutablePath(std::string* path);

// Sets `path` to the process's current directory, however long. False,
// leaving `path` alone, when it cannot be read. Any thread.
bool CurrentDirectory(std::string* path);

// True for a script host (node or electron), whose SDK folder lies below the
// current directory instead of beside the executable. Windows looks for
// "node.exe" or "electron.exe" anywhere in the path, case-sensitively; POSIX
// compares the executable's file name with "node" and "electron".
bool IsScriptHost(const char* executablePath);

// Makes `folder` the first place where LoadLibraryByName looks. The setting
// belongs to the whole process and is never undone.
void SetLibrarySearchFolder(const char* folder);

// Loads a library by its bare file name: from the search folder first, then
// through the system's own search. Null when it cannot be loaded. A library
// that is already loaded is handed back again.
void* LoadLibraryByName(const char* fileName);

// The address that `library` exports under `name`, or null.
void* FindSymbol(void* library, const char* name);

// Runs `body(argument)` on a new detached thread. False, and nothing runs,
// when the thread cannot be started.
bool StartDetachedThread(void (*body)(void*), void* argument);

// Calls `visit` with the bare name of every directory entry that matches
// `pattern` (a folder part, then a name with the wildcards * and ?), in the
// order of the directory search; folders such as "." and ".." match too.
// False when nothing matched or the search could not start.
bool ForEachMatch(const char* pattern,
                  const std::function<void(const char* name)>& visit);

// Deletes a file; a directory is never removed. False on failure.
bool RemoveFile(const char* path);

// Renames the file `from` to `to` in the same folder, replacing a file named
// `to` in one step: whoever opens `to` meanwhile finds the old file or the
// new one, never a gap. False on failure, with both left as they were: when
// `to` is a directory, say, or on Windows a file that someone holds open
// without FILE_SHARE_DELETE.
bool RenameOver(const char* from, const char* to);

// Converts `now` to local broken-down time (time zone and daylight saving as
// the process sees them) into the caller's `local`, never into a result that
// threads share. `local` is left as it was when the time cannot be converted.
// Any thread.
void LocalTime(time_t now, tm* local);

// `size` bytes of fresh zero-filled pages straight from the system, which
// cost nothing until they are written; null when none can be had. Any thread.
void* AllocateZeroedPages(size_t size);
// Returns pages of AllocateZeroedPages; null is ignored. Any thread.
void FreePages(void* pages, size_t size);

}  // namespace platform

// Converts NUL-terminated UTF-8 to the ANSI code page (Windows) or copies it
// (POSIX, whose narrow encoding is UTF-8). Returns a new array that the caller
// releases with delete[]; a null or unconvertible text gives the empty text,
// never null.
char* utf8ToAnsi(const char* text);

#endif  // TOVRIX_PLATFORM_PLATFORM_H_
