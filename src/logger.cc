#include "logger.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <utility>

#include "platform/standard_output.h"

const char* const kLogLevelNames[8] = {"NOUSE", "CRIT",  "ERROR",  "WARN",
                                       "INFO",  "DEBUG", "DETAIL", ""};

namespace {

// Message text beyond 1,023 bytes is cut without a mark.
const size_t kMessageBufferSize = 1024;

class Logger {
 public:
  void Print(uint32_t level, const char* format, va_list list);
  void SetPrinter(LogPrinter replacement);

  LogPrinter printer;
};

// Never destroyed, so that a front-end called late during exit finds the
// print function that the exit handler emptied rather than a dead object.
Logger& ModuleLogger() {
  static Logger* const logger = new Logger;
  return *logger;
}

// Converts into the caller's own result, so that threads never share one.
#if defined(_WIN32)
// The Windows C library's localtime keeps its result per thread.
void ToLocalTime(time_t now, tm* local) {
  const tm* converted = localtime(&now);
  if (converted != nullptr) *local = *converted;
}
#else
void ToLocalTime(time_t now, tm* local) { localtime_r(&now, local); }
#endif

// Levels beyond the table print an empty name.
const char* LevelName(uint32_t level) {
  return level < std::size(kLogLevelNames) ? kLogLevelNames[level] : "";
}

// Any thread.
void Logger::Print(uint32_t level, const char* format, va_list list) {
  char message[kMessageBufferSize] = {};
  vsnprintf(message, sizeof message, format, list);
  // The whole line in one write keeps lines from several threads whole.
  std::string line = "[" + makeTimeStamp() + "] [" + LevelName(level) + "]:" + message + "\n";
  platform::WriteStandardOutput(line.data(), line.size());
}

void Logger::SetPrinter(LogPrinter replacement) {
  LogPrinter previous(replacement);
  std::swap(previous, printer);
}

void EmptyPrinterAtExit() { ModuleLogger().printer = nullptr; }

struct LoggerBinding {
  LoggerBinding() {
    Logger* logger = &ModuleLogger();
    logger->printer = [logger](uint32_t level, const char* format,
                               va_list list) {
      logger->Print(level, format, list);
    };
    atexit(EmptyPrinterAtExit);
  }
};

const LoggerBinding loggerBinding;

}  // namespace

namespace {

// Hands the message to the print function; nothing is formatted while it is
// empty.
void PrintThrough(uint32_t level, const char* format, va_list list) {
  const LogPrinter& printer = ModuleLogger().printer;
  if (printer) printer(level, format, list);
}

}  // namespace

void Log(uint32_t level, const char* format, ...) {
  va_list list;
  va_start(list, format);
  PrintThrough(level, format, list);
  va_end(list);
}

void LogWithTag(const void* /*tag*/, uint32_t level, const char* format, ...) {
  va_list list;
  va_start(list, format);
  PrintThrough(level, format, list);
  va_end(list);
}

void SetLogPrinter(LogPrinter printer) { ModuleLogger().SetPrinter(printer); }

std::string makeTimeStamp() {
  tm local = {};
  ToLocalTime(time(nullptr), &local);
  return std::to_string(local.tm_year + 1900) + "/" +
         std::to_string(local.tm_mon + 1) + "/" +
         std::to_string(local.tm_mday) + " " + std::to_string(local.tm_hour) +
         ":" + std::to_string(local.tm_min) + ":" +
         std::to_string(local.tm_sec);
}
