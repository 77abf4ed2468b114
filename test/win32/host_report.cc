/*
 * Prints what a process finds out about itself, and builds the same text from given values, so
 * that a test can compare a child's output with it byte for byte. Both sides take the last line
 * from SearchFolderLine.
 */
#include "host_report.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/platform.h"
#include "win/sdk_folder.h"

int WriteHostReport() {
  // Binary, so that the lines end as written and not in "\r\n".
  _setmode(_fileno(stdout), _O_BINARY);
  std::string path;
  if (platform::ExecutablePath(&path)) {
    std::printf("path=%s\nscript_host=%d\n", path.c_str(),
                platform::IsScriptHost(path.c_str()));
  }
  char searchFolder[kFolderBufferSize];
  if (BuildSearchFolder(searchFolder)) {
    std::printf("%s", SearchFolderLine(searchFolder).c_str());
  } else {
    std::printf("%s", NoSearchFolderLine().c_str());
  }
  return 0;
}

std::string SearchFolderLine(const std::string& searchFolder) {
  return "search_folder=" + searchFolder + "\n";
}

std::string NoSearchFolderLine() { return "no search folder\n"; }

std::string ExpectedHostReport(const std::string& executablePath,
                               bool scriptHost, const std::string& trace,
                               const std::string& searchFolder) {
  // The trace stands before the last line because BuildSearchFolder writes it while it runs,
  // before WriteHostReport prints the result.
  return "path=" + executablePath + "\nscript_host=" +
         (scriptHost ? "1" : "0") + "\n" + trace +
         SearchFolderLine(searchFolder);
}
