#include "logger.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>

#include "platform/platform.h"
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
  void ForgetPrinter();

  // The print function, or null while there is none. A front-end reads it
  // once and calls what it read, so a thread that logs while the exit handler
  // runs finds either the print function or nothing.
  std::atomic<const LogPrinter*> printer{nullptr};
  // The print function that the exit handler took away: kept, not destroyed,
  // since another thread may still be calling it.
  const LogPrinter* retired = nullptr;
};

// Never destroyed, so that a front-end called late during exit finds the
// print function that the exit handler cleared rather than a dead object.
Logger& ModuleLogger() {
  static Logger* const logger = new Logger;
  return *logger;
}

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

// Must not run while another thread logs: the previous print function is
// destroyed here.
void Logger::SetPrinter(LogPrinter replacement) {
  const LogPrinter* next = replacement ? new LogPrinter(replacement) : nullptr;
  delete printer.exchange(next);
}

void Logger::ForgetPrinter() { retired = printer.exchange(nullptr); }

void ForgetPrinterAtExit() { ModuleLogger().ForgetPrinter(); }

struct LoggerBinding {
  LoggerBinding() {
    Logger* logger = &ModuleLogger();
    logger->SetPrinter([logger](uint32_t level, const char* format, va_list list) {
      logger->Print(level, format, list);
    });
    atexit(ForgetPrinterAtExit);
  }
};

const LoggerBinding loggerBinding;

// Hands the message to the print function; nothing is formatted while there
// is none. Any thread.
void PrintThrough(uint32_t level, const char* format, va_list list) {
  const LogPrinter* printer = ModuleLogger().printer.load();
  if (printer != nullptr) (*printer)(level, format, list);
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
  platform::LocalTime(time(nullptr), &local);
  return std::to_string(local.tm_year + 1900) + "/" +
         std::to_string(local.tm_mon + 1) + "/" +
         std::to_string(local.tm_mday) + " " + std::to_string(local.tm_hour) +
         ":" + std::to_string(local.tm_min) + ":" +
         std::to_string(local.tm_sec);
}
