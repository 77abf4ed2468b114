// The control surface of the stand-in sender library: C functions with the
// prefix standin_, exported beside the library's entry points, through which
// a test configures the answers of the entry points, reads the calls they
// received and makes the library call the module's callbacks.
//
// Every function here may be called from any thread; the state they touch is
// process-wide and guarded inside the stand-in.
#ifndef TOVRIX_TEST_STANDIN_CONTROL_H_
#define TOVRIX_TEST_STANDIN_CONTROL_H_

#include <stdint.h>

#ifndef STANDIN_API
#ifdef _WIN32
#define STANDIN_API extern "C" __declspec(dllexport)
#else
#define STANDIN_API extern "C" __attribute__((visibility("default")))
#endif
#endif

// One window as a test describes it; the stand-in lays it out as the
// library's window record.
struct standin_window {
  int32_t id;
  const uint8_t* title;  // copied into the 128-byte title, without a NUL added
  int32_t title_length;  // bytes of title, at most 128 are used
  int32_t icon_size;     // stored as given in the record's icon size field
  const uint8_t* icon;   // copied to the start of the icon field
  int32_t icon_length;   // bytes of icon, at most 307,200 are used
};

// One window list of a burst: its windows and the count reported with it.
struct standin_window_list {
  const standin_window* windows;
  int32_t window_count;
  int32_t reported_count;
};

// The entries of the module's SenderCallbacks table that carry one value.
enum {
  STANDIN_SESSION_STATUS = 0,
  STANDIN_SESSION_END = 1,
  STANDIN_FULLSCREEN = 2,
  STANDIN_SCREEN_LOCK = 3
};

// Forgets the calls and the callback tables and restores every answer:
// 0 for every entry point, 7 for the create call, no microphone name bytes,
// a null driver version, no windows.
STANDIN_API void standin_reset(void);

// Stops (0) or resumes (non-zero) recording calls, so that a benchmark
// measures the caller rather than the log; standin_reset resumes it.
STANDIN_API void standin_set_recording(int32_t on);

// Sets the answer of an int- or byte-returning entry point (a byte-returning
// one answers the low byte). For TovrixCreateControlManagerIntf it is the
// handle, for TovrixGetWindowList the window count. 0 when done, -1 for a
// name that is none of the 43.
STANDIN_API int32_t standin_set_result(const char* entry_point, int32_t value);

// The bytes that TovrixMicphoneName writes, exactly these (at most 128): a
// NUL is written only when it is among them.
STANDIN_API void standin_set_mic_name(const uint8_t* bytes, int32_t length);

// The text that TovrixQueryDriverVersion answers, copied; null answers null.
STANDIN_API void standin_set_driver_version(const char* text);

// The windows that TovrixGetWindowList fills (the first 50 at most) and that
// TovrixasyncWindowList reports, and the count that both report (the answer
// of TovrixGetWindowList).
STANDIN_API void standin_set_windows(const standin_window* windows,
                                     int32_t window_count,
                                     int32_t reported_count);

// Calls SenderCallbacks entry `entry` (0 to 3) once per value, in order, on
// one new thread, and joins it before returning; the flag entries get the
// value's low byte. 0 when done, -1 when no table or no entry is there.
STANDIN_API int32_t standin_fire_values(int32_t entry, const int32_t* values,
                                        int32_t count);

// Calls ReverseCallbacks entry 0 once per request, in order, on one new
// thread, joined before returning. `texts` holds 4 pointers per request
// (address 1, address 2, name, PIN code), any of which may be null.
STANDIN_API int32_t standin_fire_reverse(const char* const* texts,
                                         int32_t request_count);

// Calls the window-list entry (SenderCallbacks 4) once per list, in order, on
// one new thread, joined before returning. Each call gets a contiguous array
// of records, at least as many as the list has windows (and never fewer than
// min(reported_count, 50)), and a pointer to the reported count.
STANDIN_API int32_t standin_fire_window_lists(const standin_window_list* lists,
                                              int32_t list_count);

// SenderCallbacks entry `entry` (0 to 4) of the table that the module handed
// to the create call, or null: for callers that call it from threads of their
// own, such as the benchmarks, which time each call.
STANDIN_API void* standin_sender_callback(int32_t entry);

// Writes the call log as JSON, an array of {"name":..., "args":[...]}, into
// `out` when `capacity` is large enough (with a NUL) and answers its length
// without the NUL. Arguments are numbers, true/false, null, or
// {"bytes":"<hex>"} for texts and raw records.
STANDIN_API int32_t standin_calls_json(char* out, int32_t capacity);

#endif  // TOVRIX_TEST_STANDIN_CONTROL_H_
