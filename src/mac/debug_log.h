// The bridge's Logger lines: level 5 (DEBUG), led by the source path and
// line of the statement that logs. Any thread.
#ifndef TOVRIX_MAC_DEBUG_LOG_H_
#define TOVRIX_MAC_DEBUG_LOG_H_

#include "../logger.h"

constexpr uint32_t kDebugLogLevel = 5;

#define LOG_DEBUG_HERE(format, ...) \
  LogWithTag(nullptr, kDebugLogLevel, "%s(%d): " format, __FILE__, __LINE__, ##__VA_ARGS__)

#endif  // TOVRIX_MAC_DEBUG_LOG_H_
