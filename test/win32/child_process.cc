#include "child_process.h"

#include <windows.h>

bool RunChild(const std::string& program, const std::string& arguments,
              const std::string& workFolder, ChildRun* run) {
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  HANDLE readEnd;
  HANDLE writeEnd;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return false;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::string commandLine = "\"" + program + "\" " + arguments;
  PROCESS_INFORMATION process;
  BOOL started = CreateProcessA(program.c_str(), &commandLine[0], nullptr,
                                nullptr, TRUE, 0, nullptr, workFolder.c_str(),
                                &startup, &process);
  // The child holds its own copy now; ours must go for the read to end.
  CloseHandle(writeEnd);
  if (!started) {
    CloseHandle(readEnd);
    return false;
  }

  run->output.clear();
  char chunk[256];
  DWORD count;
  while (ReadFile(readEnd, chunk, sizeof chunk, &count, nullptr) && count > 0) {
    run->output.append(chunk, count);
  }
  CloseHandle(readEnd);
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &run->exitCode);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return true;
}
