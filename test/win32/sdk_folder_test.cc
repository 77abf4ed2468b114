// Choosing the folder that holds the sender library, seen from copies of this
// program started under hosts' names.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "child_process.h"
#include "host_report.h"
#include "scratch_files.h"
#include "win/sdk_folder.h"

namespace {

constexpr char kSdkBelowFolder[] = "\\VQSDK\\windows\\lib_32";

// Copies this program to `folder`\`name`; empty when it cannot.
std::string CopyProgram(const std::string& folder, const char* name) {
  const std::string copy = folder + "\\" + name;
  return CopyFileA(OwnExecutablePath().c_str(), copy.c_str(), TRUE)
             ? copy
             : std::string();
}

// A new folder below `parent` whose full path is `length` characters long.
std::string MakeFolderOfLength(const std::string& parent, size_t length) {
  const std::string folder =
      parent + "\\" + std::string(length - parent.size() - 1, 'x');
  return MakeFolder(folder) ? folder : std::string();
}

// The trace of a load that gives up on `searchFolder`, ended as the module
// ends its lines on Windows.
std::string TooLongLine(const std::string& searchFolder) {
  return "addon SDK folder is longer than 259 characters, the sender library "
         "is not loaded: " + searchFolder + "\r\n";
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Script hosts look below their current directory, other hosts below their
// own folder, and only those trace the folder they took.
TEST(SdkFolder, ScriptHostsTakeTheCurrentDirectory) {
  const struct {
    const char* name;
    bool scriptHost;
  } hosts[] = {
      {"node.exe", true},
      {"electron.exe", true},
      {"caster.exe", false},
      {"Node.exe", false},
  };
  const std::string folder = MakeTestFolder();
  ASSERT_FALSE(folder.empty());
  const std::string workFolder = folder + "\\work";
  ASSERT_TRUE(MakeFolder(workFolder));
  int index = 0;
  for (const auto& host : hosts) {
    SCOPED_TRACE(host.name);
    // One folder per copy, since names that differ in case are one file.
    const std::string hostFolder = folder + "\\host" + std::to_string(index++);
    ASSERT_TRUE(MakeFolder(hostFolder));
    const std::string copy = CopyProgram(hostFolder, host.name);
    ASSERT_FALSE(copy.empty());
    ChildRun run;
    ASSERT_TRUE(RunChild(copy, kReportHostArgument, workFolder, &run));
    EXPECT_EQ(0u, run.exitCode);
    const std::string expected =
        host.scriptHost
            ? ExpectedHostReport(copy, true, "", workFolder + kSdkBelowFolder)
            // The module writes its trace line past the C runtime, ending it
            // in "\r\n" as a text-mode stdout would.
            : ExpectedHostReport(copy, false,
                                 "cur_process_path is " + hostFolder + "\r\n",
                                 hostFolder + kSdkBelowFolder);
    EXPECT_EQ(expected, run.output);
  }
}

// The search folder adds 21 characters to the folder and must fit in 260
// bytes with its terminator, so 238 characters is the longest folder.
TEST(SdkFolder, FailsCleanlyWhenTheFolderIsTooLong) {
  const struct {
    const char* name;
    bool longHostFolder;  // else the current directory is the long one
    size_t length;
    bool fits;
  } cases[] = {
      {"caster.exe", true, 238, true},
      {"caster.exe", true, 239, false},
      {"node.exe", false, 238, true},
      {"node.exe", false, 239, false},
  };
  const std::string folder = MakeTestFolder();
  ASSERT_FALSE(folder.empty());
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " with a folder of " +
                 std::to_string(c.length));
    const std::string caseFolder = folder + "\\case" + std::to_string(index++);
    ASSERT_TRUE(MakeFolder(caseFolder));
    const std::string longFolder = MakeFolderOfLength(caseFolder, c.length);
    ASSERT_FALSE(longFolder.empty());
    const std::string copy =
        CopyProgram(c.longHostFolder ? longFolder : caseFolder, c.name);
    ASSERT_FALSE(copy.empty());
    ChildRun run;
    ASSERT_TRUE(RunChild(copy, kReportHostArgument,
                         c.longHostFolder ? caseFolder : longFolder, &run));
    EXPECT_EQ(0u, run.exitCode);
    const std::string searchFolder = longFolder + kSdkBelowFolder;
    EXPECT_TRUE(EndsWith(run.output,
                         c.fits ? SearchFolderLine(searchFolder)
                                : TooLongLine(searchFolder) + NoSearchFolderLine()))
        << run.output;
  }
}

// Writes what reaches the standard output handle while it lives into `text`,
// through a pipe roomy enough for a few trace lines.
class CapturedTrace {
 public:
  explicit CapturedTrace(std::string* text)
      : text_(text), previous_(GetStdHandle(STD_OUTPUT_HANDLE)) {
    if (CreatePipe(&read_, &write_, nullptr, 1 << 16)) SetStdHandle(STD_OUTPUT_HANDLE, write_);
  }
  ~CapturedTrace() {
    SetStdHandle(STD_OUTPUT_HANDLE, previous_);
    CloseHandle(write_);
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(read_, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      text_->append(buffer, got);
    }
    CloseHandle(read_);
  }

 private:
  std::string* text_;
  HANDLE previous_;
  HANDLE read_ = nullptr;
  HANDLE write_ = nullptr;
};

// How long this program's own path is does not matter, only the folder it
// takes: the current directory under a script host's name, else its own
// folder. run.sh runs this once more from copies whose paths are longer than
// MAX_PATH: one whose long file name makes them so, one whose folder alone
// is, and one named node.exe.
TEST(SdkFolder, TheFolderTakenCountsAndNotTheOwnPathsLength) {
  const std::string ownPath = OwnExecutablePath();
  const bool scriptHost = EndsWith(ownPath, "\\node.exe");
  const std::string folder = scriptHost ? ScratchRoot() : FolderOf(ownPath);
  const std::string folderLine =
      scriptHost ? "" : "cur_process_path is " + folder + "\r\n";
  const std::string wanted = folder + kSdkBelowFolder;
  char searchFolder[kFolderBufferSize] = {};
  std::string trace;
  bool fits;
  {
    CapturedTrace capture(&trace);
    fits = BuildSearchFolder(searchFolder);
  }
  if (folder.size() <= 238) {
    EXPECT_TRUE(fits);
    EXPECT_EQ(wanted, searchFolder);
    EXPECT_EQ(folderLine, trace);
  } else {
    EXPECT_FALSE(fits);
    EXPECT_EQ(folderLine + TooLongLine(wanted), trace);
  }
}

}  // namespace
