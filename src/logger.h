// The module's leveled log with printf-style formats. Each message becomes one
// line "[time stamp] [level name]:text" on standard output, through a print
// function that is bound when the module is loaded and emptied at exit.
#ifndef TOVRIX_LOGGER_H_
#define TOVRIX_LOGGER_H_

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>

// Receives every message: its level, its printf format and the format's
// arguments. May be empty, which silences the front-ends.
typedef std::function<void(uint32_t level, const char* format, va_list)>
    LogPrinter;

// The names of levels 0 to 7; level 7 has the empty name.
extern const char* const kLogLevelNames[8];

// Hands a message to the print function; does nothing while it is empty.
// Safe on any thread while the print function is not being replaced.
void Log(uint32_t level, const char* format, ...);

// Log with a leading tag, which is ignored.
void LogWithTag(const void* tag, uint32_t level, const char* format, ...);

// Replaces the print function. Must not run while another thread logs.
void SetLogPrinter(LogPrinter printer);

// The current local time as year/month/day hour:minute:second, each field in
// decimal without leading zeros, e.g. "2024/3/5 9:7:4".
std::string makeTimeStamp();

#endif  // TOVRIX_LOGGER_H_
