#ifndef TOVRIX_WIN_SDK_FOLDER_H_
#define TOVRIX_WIN_SDK_FOLDER_H_

#include <cstddef>

// Room for the search folder, the terminator included, as the Windows path
// calls use.
constexpr size_t kFolderBufferSize = 260;

// Writes the folder that holds the sender library: the host executable's
// folder, or the current directory for a script host, followed by the
// separator and the SDK folder. Traces "cur_process_path is " when it takes
// the executable's folder. False, with nothing more done, when a path cannot
// be read (a current directory that was removed, say), or when the search
// folder does not fit in kFolderBufferSize bytes; either is traced, the second
// with the folder. Only call this from the event loop thread.
bool BuildSearchFolder(char (&searchFolder)[kFolderBufferSize]);

#endif  // TOVRIX_WIN_SDK_FOLDER_H_
