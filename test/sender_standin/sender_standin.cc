// A stand-in of the casting SDK's sender library, tovrix_sender_wrapper.dll.
// It exports the library's entry points under their names, records every
// call with its arguments, answers what a test configures, and calls the
// module's callback tables on threads of its own, so that script-level tests
// can drive the module without the vendor's library. The layouts below are
// written from the library's interface, not taken from the module, so that a
// layout fault in the module shows up here.
//
// Portable C++17 with the standard library only: the same file builds a
// Linux shared library and, with mingw-w64, a Windows DLL.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "standin_control.h"

// The entry points that a variant leaves out; the build defines the variant.
#if defined(STANDIN_VARIANT_PARTIAL)
#define STANDIN_OMIT_TovrixEchoTest
#define STANDIN_OMIT_TovrixStartMirror
#define STANDIN_OMIT_TovrixQueryDriverVersion
#define STANDIN_OMIT_TovrixSwitchTransMode
#elif defined(STANDIN_VARIANT_NOCREATE)
#define STANDIN_OMIT_TovrixCreateControlManagerIntf
#endif

namespace {

// WindowRecord: no gaps, little-endian; the last field is pointer-wide.
constexpr size_t kIdOffset = 0;
// Offsets follow from the field before: 0 + 4 = 4, 4 + 128 = 132, 132 + 307,200 = 307,332 and
// 307,332 + 4 = 307,336. Records are addressed by these numbers, not through a struct, so compiler
// padding cannot shift a field; changing one size means changing the offsets after it.
constexpr size_t kTitleOffset = 4;
constexpr size_t kTitleSize = 128;
constexpr size_t kIconOffset = 132;
constexpr size_t kIconCapacity = 307200;
constexpr size_t kIconSizeOffset = 307332;
constexpr size_t kReservedOffset = 307336;
// 307,344 bytes with 8-byte pointers, 307,340 with 4-byte ones. The addon in test/support computes
// the same stride to copy whole records, so the two must change together.
constexpr size_t kRecordStride = kReservedOffset + sizeof(void*);
// Bounds the pointer array that TovrixGetWindowList scans and the padding in RecordArray. It does
// not limit how many windows a test may configure or which count it may report.
constexpr int32_t kMaxWindows = 50;

constexpr size_t kProbeRecordSize = 82;  // address 64, copy 16, port 2
constexpr size_t kMicNameSize = 128;
constexpr int32_t kDefaultHandle = 7;
// The slot after the four single-value callbacks, 0 to 3. It takes two pointers instead of a
// value, so it has its own firing function.
constexpr int kWindowListEntry = 4;

// The 43 entry points, in the order in which the module binds them.
#define STANDIN_ENTRY_POINTS(X)                                              \
  X(TovrixCreateControlManagerIntf) X(TovrixStartServerDetecting)            \
  X(TovrixProbe) X(TovrixLogin) X(TovrixStartMirror) X(TovrixStopMirror)     \
  X(TovrixSetMirrorMode) X(TovrixScreenCount) X(TovrixSetScreen)             \
  X(TovrixMicphoneCount) X(TovrixMicphoneName) X(TovrixSelectMicphone)       \
  X(TovrixRequestFullscreen) X(TovrixExitFullscreen)                         \
  X(TovrixStopServerDetecting) X(TovrixDestoryControlManagerIntf)            \
  X(TovrixModifyMirrorModeConfiguration) X(TovrixFindConfigurationData)      \
  X(TovrixSwitchTransMode) X(TovrixInitReverse) X(TovrixOpenReverse)         \
  X(TovrixRegisterToReceiver) X(TovrixCloseReverse) X(TovrixRestDeviceName)  \
  X(TovrixSelectWindow) X(TovrixGetWindowList) X(TovrixasyncWindowList)      \
  X(TovrixNewMonitor) X(TovrixDelMonitor) X(TovrixDetectIsOsSupported)       \
  X(TovrixQueryDriverVersion) X(TovrixEchoTest) X(TovrixEnableDriver)        \
  X(TovrixDisableDriver) X(TovrixUnInstallDriver) X(TovrixInstallDriver)     \
  X(TovrixSetOrderProtocalTransMode) X(TovrixGetOrderProtocalTransMode)      \
  X(TovrixGetCtrlSessionConnHeartbeatAttempts)                               \
  X(TovrixSetCtrlSessionConnHeartbeatAttemps)                                \
  X(TovrixGetCtrlSessionConnHeartbeatInterval)                               \
  X(TovrixSetCtrlSessionConnHeartbeatInterval)                               \
  X(TovrixSetCtrlSessionConnTCPKeepAliveParam)

// The numbering comes from the same list as kEntryPointNames, so one value indexes both the names
// and State::results. A variant that omits an exported function still keeps its enumerator, so the
// other indexes do not move.
enum EntryPoint {
#define STANDIN_ENUM_ENTRY(name) k##name,
  STANDIN_ENTRY_POINTS(STANDIN_ENUM_ENTRY)
#undef STANDIN_ENUM_ENTRY
  kEntryPointCount
};

const char* const kEntryPointNames[] = {
#define STANDIN_NAME_ENTRY(name) #name,
    STANDIN_ENTRY_POINTS(STANDIN_NAME_ENTRY)
#undef STANDIN_NAME_ENTRY
};
// Catches an entry added to or dropped from the list without the count being revised on purpose.
static_assert(kEntryPointCount == 43, "the library has 43 entry points");

// The module's callback tables are arrays of function pointers; each entry
// is cast to its own type when it is called.
using AnyFunction = void (*)();
using ValueCallback = void (*)(int32_t);
using FlagCallback = void (*)(uint8_t);
using WindowListCallback = void (*)(void* records, int32_t* count);
using ReverseCallback = void (*)(const char* receiverIp1,
                                 const char* receiverIp2,
                                 const char* targetName,
                                 const char* targetPinCode);

// An owning copy of a standin_window, so a test's buffers may go away once the control call
// returns. Both strings hold raw bytes that may include NULs, and ToWindows has already cut them
// to the size of their record fields.
struct Window {
  int32_t id;
  std::string title;
  int32_t iconSize;
  std::string icon;
};

// The mutex guards the members that are not atomic. It is not recursive, so code that holds it
// must not call Record, SenderEntry or ReverseEntry, which lock it themselves.
struct State {
  std::mutex mutex;
  std::vector<std::string> calls;  // each a JSON object
  // Read by every call without the lock, so that answering costs little.
  std::atomic<int32_t> results[kEntryPointCount];
  std::atomic<bool> recording{true};
  std::string micName;
  // Kept apart from the text so that a null answer and an empty version string remain two
  // different settings.
  bool hasDriverVersion = false;
  std::string driverVersion;
  std::vector<Window> windows;
  // Borrowed pointers into the caller's tables, not copies. The tables must stay alive while these
  // are set, because an entry is read from them again for each burst.
  const AnyFunction* senderCallbacks = nullptr;
  const AnyFunction* reverseCallbacks = nullptr;

  // Runs without the lock, which is fine here: no other thread can reach the instance before its
  // static initialisation in state() has finished.
  State() { ResetLocked(); }

  // Apart from the constructor, the caller must hold the mutex.
  void ResetLocked() {
    calls.clear();
    for (std::atomic<int32_t>& result : results) result = 0;
    // Must come after the loop, which would otherwise turn the create answer into 0, the value
    // that stands for failure.
    results[kTovrixCreateControlManagerIntf] = kDefaultHandle;
    micName.clear();
    hasDriverVersion = false;
    driverVersion.clear();
    windows.clear();
    senderCallbacks = nullptr;
    reverseCallbacks = nullptr;
    recording = true;
  }
};

// Never destroyed: threads of the stand-in may still run while the process
// exits.
State& state() {
  // C++ runs this initialisation once even when several threads arrive together, so the first call
  // from any thread may create the state.
  static State* const instance = new State();
  return *instance;
}

// The arguments of one call as a JSON array.
class Args {
 public:
  // The wide parameter keeps signed and unsigned arguments apart: an int32_t of -1 is logged as
  // -1, a uint32_t of 4294967295 as 4294967295.
  Args& Number(long long value) { return Add(std::to_string(value)); }
  Args& Flag(bool value) { return Add(value ? "true" : "false"); }
  Args& Null() { return Add("null"); }
  // A null pointer becomes null, while an empty text becomes {"bytes":""}, so a test can tell them
  // apart. The text must end in a NUL, since its length is measured here.
  Args& Text(const char* text) {
    return text ? Bytes(text, std::strlen(text)) : Null();
  }
  // Hex keeps the JSON valid whatever the bytes are, including quotes, NULs and broken UTF-8. The
  // high half of a byte comes first: the text "Az" is 0x41 0x7a and gives 417a.
  Args& Bytes(const void* data, size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string item = "{\"bytes\":\"";
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
      item += kDigits[bytes[i] >> 4];
      item += kDigits[bytes[i] & 15];
    }
    return Add(item + "\"}");
  }
  std::string Json() const { return "[" + items_ + "]"; }

 private:
  Args& Add(const std::string& item) {
    // No item is ever an empty string, so empty items_ means that nothing was added yet. A call
    // without arguments therefore gives [].
    if (!items_.empty()) items_ += ",";
    items_ += item;
    return *this;
  }
  std::string items_;
};

// Relaxed order is enough because the flag publishes no other data; the log itself is protected by
// the mutex.
bool Recording() { return state().recording.load(std::memory_order_relaxed); }

// Builds the entry before taking the lock, to keep the locked part short. A call such as
// TovrixSetScreen(7, 1) is stored as {"name":"TovrixSetScreen","args":[7,1]}. The names are plain
// C identifiers and need no JSON escaping.
void Record(EntryPoint entry, const Args& args) {
  if (!Recording()) return;
  std::string call = std::string("{\"name\":\"") + kEntryPointNames[entry] +
                     "\",\"args\":" + args.Json() + "}";
  std::lock_guard<std::mutex> lock(state().mutex);
  state().calls.push_back(std::move(call));
}

int32_t Result(EntryPoint entry) { return state().results[entry]; }

// Returns a copy of the pointer and releases the lock, so the callback later runs unlocked and may
// itself call entry points that record. The index is not checked here; callers pass 0 to 4. Null
// means no table or an empty slot.
AnyFunction SenderEntry(int index) {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().senderCallbacks ? state().senderCallbacks[index] : nullptr;
}

AnyFunction ReverseEntry() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().reverseCallbacks ? state().reverseCallbacks[0] : nullptr;
}

// A null list or a count of 0 or less gives an empty result.
std::vector<Window> ToWindows(const standin_window* windows, int32_t count) {
  std::vector<Window> result;
  for (int32_t i = 0; windows && i < count; ++i) {
    const standin_window& w = windows[i];
    // The negative case is removed before the conversion to size_t, where it would become a huge
    // number: a length of -5 gives 0, 40 stays 40 and 200 gives 128.
    size_t titleSize = std::min<size_t>(std::max(w.title_length, 0), kTitleSize);
    size_t iconSize = std::min<size_t>(std::max(w.icon_length, 0), kIconCapacity);
    // The icon size goes in as given and is not tied to the icon bytes, so a test can report a
    // size that differs from the data. A null title or icon counts as empty whatever its length
    // says.
    result.push_back(
        {w.id,
         std::string(reinterpret_cast<const char*>(w.title), w.title ? titleSize : 0),
         w.icon_size,
         std::string(reinterpret_cast<const char*>(w.icon), w.icon ? iconSize : 0)});
  }
  return result;
}

// Writes one window into a zero-filled record.
void WriteRecord(uint8_t* record, const Window& window) {
  // Relies on the cuts made in ToWindows: a title over 128 bytes would run into the icon, and a
  // longer icon into the size field. Bytes after a short title or icon, and the reserved field,
  // are left as they were. memcpy avoids any demand on the record's alignment.
  std::memcpy(record + kIdOffset, &window.id, sizeof(int32_t));
  std::memcpy(record + kTitleOffset, window.title.data(), window.title.size());
  std::memcpy(record + kIconOffset, window.icon.data(), window.icon.size());
  std::memcpy(record + kIconSizeOffset, &window.iconSize, sizeof(int32_t));
}

// A contiguous, zero-filled array of records holding `windows`, long enough
// for the windows and for the first min(count, 50) records that a module
// reads; never empty, so the module always gets a valid address.
std::vector<uint8_t> RecordArray(const std::vector<Window>& windows,
                                 int32_t count) {
  // Three windows with a count of 60 need max(3, 50) = 50 records; 70 windows with a count of 2
  // need 70. No windows and a count of -1 give 0, which the next line raises to 1.
  size_t records = std::max<size_t>(
      windows.size(), static_cast<size_t>(std::clamp(count, 0, kMaxWindows)));
  std::vector<uint8_t> array(std::max<size_t>(records, 1) * kRecordStride, 0);
  for (size_t i = 0; i < windows.size(); ++i) {
    WriteRecord(array.data() + i * kRecordStride, windows[i]);
  }
  return array;
}

void ReportWindowList(AnyFunction entry, const std::vector<Window>& windows,
                      int32_t count) {
  // The records and the count live only until the callback returns, so a receiver must copy what
  // it wants to keep.
  std::vector<uint8_t> records = RecordArray(windows, count);
  // A local copy, so that a callback writing through the pointer cannot change the caller's count.
  int32_t reported = count;
  reinterpret_cast<WindowListCallback>(entry)(records.data(), &reported);
}

// Runs `body` on a new thread and waits for it, so that a whole burst has
// been delivered to the module when the control call returns.
template <typename Body>
void RunOnOwnThread(Body body) {
  // Joining also lets the callers' lambdas capture their locals by reference. In return, a
  // callback that waits for the thread that made the control call would never finish, since that
  // thread is blocked here.
  std::thread thread(body);
  thread.join();
}

int32_t HandleCall(EntryPoint entry, int32_t handle) {
  // Record checks the flag too; testing it first saves building the argument string when recording
  // is off. The answer is the same either way.
  if (Recording()) Record(entry, Args().Number(handle));
  return Result(entry);
}

int32_t HandleValueCall(EntryPoint entry, int32_t handle, long long value) {
  Record(entry, Args().Number(handle).Number(value));
  return Result(entry);
}

int32_t HandleTextCall(EntryPoint entry, int32_t handle, const char* text) {
  Record(entry, Args().Number(handle).Text(text));
  return Result(entry);
}

// For entry points without a handle, logged with an empty argument list. The answer keeps the low
// byte of the configured result: 1 gives 1, 256 gives 0 and 257 gives 1.
uint8_t FlagCall(EntryPoint entry) {
  Record(entry, Args());
  return static_cast<uint8_t>(Result(entry));
}

}  // namespace

// ---------------------------------------------------------------------------
// The entry points. Called by the module on its script thread.

#ifndef STANDIN_OMIT_TovrixCreateControlManagerIntf
STANDIN_API int32_t TovrixCreateControlManagerIntf(const void* senderCallbacks,
                                                   uint32_t mode,
                                                   const char* logDirectory,
                                                   const void* reverseCallbacks) {
  // The tables are logged as present or not, because their addresses differ from run to run. This
  // has to happen before the lock below, which Record takes as well.
  Record(kTovrixCreateControlManagerIntf, Args()
                                              .Flag(senderCallbacks != nullptr)
                                              .Number(mode)
                                              .Text(logDirectory)
                                              .Flag(reverseCallbacks != nullptr));
  std::lock_guard<std::mutex> lock(state().mutex);
  int32_t handle = state().results[kTovrixCreateControlManagerIntf];
  // A library that fails keeps nothing; the module may free its tables.
  if (handle != 0) {
    // A create that succeeds replaces both pointers, so the latest one wins, and a null argument
    // clears that table.
    state().senderCallbacks = static_cast<const AnyFunction*>(senderCallbacks);
    state().reverseCallbacks = static_cast<const AnyFunction*>(reverseCallbacks);
  }
  return handle;
}
#endif

STANDIN_API int32_t TovrixStartServerDetecting(int32_t h) {
  return HandleCall(kTovrixStartServerDetecting, h);
}

STANDIN_API int32_t TovrixProbe(int32_t h, const void* probeRecord) {
  Args args;
  args.Number(h);
  if (probeRecord) {
    // Copies the full 82 bytes, including whatever follows a NUL inside a field, so the log shows
    // the exact record. A non-null pointer must therefore lead to at least 82 readable bytes.
    args.Bytes(probeRecord, kProbeRecordSize);
  } else {
    args.Null();
  }
  Record(kTovrixProbe, args);
  return Result(kTovrixProbe);
}

STANDIN_API int32_t TovrixLogin(int32_t h, const char* address, uint16_t port,
                                const char* password) {
  Record(kTovrixLogin, Args().Number(h).Text(address).Number(port).Text(password));
  return Result(kTovrixLogin);
}

#ifndef STANDIN_OMIT_TovrixStartMirror
STANDIN_API int32_t TovrixStartMirror(int32_t h) {
  return HandleCall(kTovrixStartMirror, h);
}
#endif

STANDIN_API int32_t TovrixStopMirror(int32_t h) {
  return HandleCall(kTovrixStopMirror, h);
}

STANDIN_API int32_t TovrixSetMirrorMode(int32_t h, int32_t mode) {
  return HandleValueCall(kTovrixSetMirrorMode, h, mode);
}

STANDIN_API int32_t TovrixScreenCount(int32_t h) {
  return HandleCall(kTovrixScreenCount, h);
}

STANDIN_API int32_t TovrixSetScreen(int32_t h, int32_t index) {
  return HandleValueCall(kTovrixSetScreen, h, index);
}

STANDIN_API int32_t TovrixMicphoneCount(int32_t h) {
  return HandleCall(kTovrixMicphoneCount, h);
}

// The index is logged but selects nothing: each index gets the same configured name. The buffer
// must have room for those bytes, up to 128, and anything after them stays untouched. The answer
// is configured separately from the name.
STANDIN_API int32_t TovrixMicphoneName(int32_t h, int32_t index, char* name) {
  Args args;
  args.Number(h).Number(index);
  if (name) {
    args.Flag(true);
  } else {
    args.Null();
  }
  Record(kTovrixMicphoneName, args);
  std::lock_guard<std::mutex> lock(state().mutex);
  if (name) {
    std::memcpy(name, state().micName.data(), state().micName.size());
  }
  return state().results[kTovrixMicphoneName];
}

STANDIN_API int32_t TovrixSelectMicphone(int32_t h, int32_t index) {
  return HandleValueCall(kTovrixSelectMicphone, h, index);
}

STANDIN_API int32_t TovrixRequestFullscreen(int32_t h) {
  return HandleCall(kTovrixRequestFullscreen, h);
}

STANDIN_API int32_t TovrixExitFullscreen(int32_t h) {
  return HandleCall(kTovrixExitFullscreen, h);
}

STANDIN_API int32_t TovrixStopServerDetecting(int32_t h) {
  return HandleCall(kTovrixStopServerDetecting, h);
}

// Logs and answers like the other handle calls. The table pointers stay set until standin_reset or
// the next successful create, so bursts can still be fired after it.
STANDIN_API int32_t TovrixDestoryControlManagerIntf(int32_t h) {
  return HandleCall(kTovrixDestoryControlManagerIntf, h);
}

// Bound by the module and never called; its arguments are not described.
STANDIN_API int32_t TovrixModifyMirrorModeConfiguration(int32_t h) {
  return HandleCall(kTovrixModifyMirrorModeConfiguration, h);
}

STANDIN_API int32_t TovrixFindConfigurationData(int32_t h, int32_t value) {
  return HandleValueCall(kTovrixFindConfigurationData, h, value);
}

#ifndef STANDIN_OMIT_TovrixSwitchTransMode
STANDIN_API int32_t TovrixSwitchTransMode(int32_t h, uint32_t mode) {
  return HandleValueCall(kTovrixSwitchTransMode, h, mode);
}
#endif

STANDIN_API int32_t TovrixInitReverse(int32_t h, const char* deviceId,
                                      const char* deviceName) {
  Record(kTovrixInitReverse, Args().Number(h).Text(deviceId).Text(deviceName));
  return Result(kTovrixInitReverse);
}

STANDIN_API int32_t TovrixOpenReverse(int32_t h) {
  return HandleCall(kTovrixOpenReverse, h);
}

STANDIN_API int32_t TovrixRegisterToReceiver(int32_t h, const char* address) {
  return HandleTextCall(kTovrixRegisterToReceiver, h, address);
}

STANDIN_API int32_t TovrixCloseReverse(int32_t h) {
  return HandleCall(kTovrixCloseReverse, h);
}

STANDIN_API int32_t TovrixRestDeviceName(int32_t h, const char* deviceName) {
  return HandleTextCall(kTovrixRestDeviceName, h, deviceName);
}

STANDIN_API int32_t TovrixSelectWindow(int32_t h, int32_t windowId) {
  return HandleValueCall(kTovrixSelectWindow, h, windowId);
}

// Logged as the handle and the number of non-null pointers among the 50
// (null for a null array). Fills the first configured windows, at most 50,
// through the non-null pointers.
STANDIN_API int32_t TovrixGetWindowList(int32_t h, void** records) {
  Args args;
  args.Number(h);
  if (records) {
    // Reads all 50 slots whatever the number of configured windows, so a non-null array must have
    // 50 elements.
    args.Number(std::count_if(records, records + kMaxWindows,
                              [](void* record) { return record != nullptr; }));
  } else {
    args.Null();
  }
  Record(kTovrixGetWindowList, args);
  std::lock_guard<std::mutex> lock(state().mutex);
  const std::vector<Window>& windows = state().windows;
  size_t filled = std::min<size_t>(windows.size(), kMaxWindows);
  for (size_t i = 0; records && i < filled; ++i) {
    // Window i belongs to slot i, with no moving up: if slot 0 is null, window 0 is skipped and
    // window 1 still goes to slot 1.
    if (records[i]) WriteRecord(static_cast<uint8_t*>(records[i]), windows[i]);
  }
  // The configured count, not the number of records filled: two windows with a reported count of
  // 60 answer 60.
  return state().results[kTovrixGetWindowList];
}

// Reports the configured list through the window-list callback on a thread
// of its own, once this call has returned.
STANDIN_API int32_t TovrixasyncWindowList(int32_t h) {
  Record(kTovrixasyncWindowList, Args().Number(h));
  // Fetched before the lock below, since SenderEntry takes the same mutex.
  AnyFunction entry = SenderEntry(kWindowListEntry);
  std::lock_guard<std::mutex> lock(state().mutex);
  if (entry) {
    // The thread gets its own copies, so a reset or a new window list after this point does not
    // change what it reports.
    std::vector<Window> windows = state().windows;
    // Uses the answer of TovrixGetWindowList, so both ways of listing give the same count, while
    // this function's own answer is set separately.
    int32_t count = state().results[kTovrixGetWindowList];
    std::thread([entry, windows, count] {
      // The module's call returns within microseconds; report after it.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ReportWindowList(entry, windows, count);
    }).detach();
  }
  return state().results[kTovrixasyncWindowList];
}

STANDIN_API uint8_t TovrixNewMonitor() { return FlagCall(kTovrixNewMonitor); }

STANDIN_API uint8_t TovrixDelMonitor() { return FlagCall(kTovrixDelMonitor); }

STANDIN_API uint8_t TovrixDetectIsOsSupported() {
  return FlagCall(kTovrixDetectIsOsSupported);
}

#ifndef STANDIN_OMIT_TovrixQueryDriverVersion
STANDIN_API const char* TovrixQueryDriverVersion() {
  Record(kTovrixQueryDriverVersion, Args());
  std::lock_guard<std::mutex> lock(state().mutex);
  // Valid until the next standin_set_driver_version or standin_reset.
  return state().hasDriverVersion ? state().driverVersion.c_str() : nullptr;
}
#endif

#ifndef STANDIN_OMIT_TovrixEchoTest
STANDIN_API uint8_t TovrixEchoTest() { return FlagCall(kTovrixEchoTest); }
#endif

STANDIN_API uint8_t TovrixEnableDriver() { return FlagCall(kTovrixEnableDriver); }

STANDIN_API uint8_t TovrixDisableDriver() { return FlagCall(kTovrixDisableDriver); }

STANDIN_API uint8_t TovrixUnInstallDriver() {
  return FlagCall(kTovrixUnInstallDriver);
}

STANDIN_API uint8_t TovrixInstallDriver() { return FlagCall(kTovrixInstallDriver); }

STANDIN_API int32_t TovrixSetOrderProtocalTransMode(int32_t h, int32_t mode) {
  return HandleValueCall(kTovrixSetOrderProtocalTransMode, h, mode);
}

// Answers its own configured result. A mode passed to the matching setter is logged but does not
// show up here, and the same holds for the heartbeat getters below.
STANDIN_API int32_t TovrixGetOrderProtocalTransMode(int32_t h) {
  return HandleCall(kTovrixGetOrderProtocalTransMode, h);
}

STANDIN_API int32_t TovrixGetCtrlSessionConnHeartbeatAttempts(int32_t h) {
  return HandleCall(kTovrixGetCtrlSessionConnHeartbeatAttempts, h);
}

// The name is matched letter by letter in standin_set_result, so a test must use this spelling,
// which differs from the getter's.
STANDIN_API int32_t TovrixSetCtrlSessionConnHeartbeatAttemps(int32_t h,
                                                             int32_t attempts) {
  return HandleValueCall(kTovrixSetCtrlSessionConnHeartbeatAttemps, h, attempts);
}

STANDIN_API int32_t TovrixGetCtrlSessionConnHeartbeatInterval(int32_t h) {
  return HandleCall(kTovrixGetCtrlSessionConnHeartbeatInterval, h);
}

STANDIN_API int32_t TovrixSetCtrlSessionConnHeartbeatInterval(int32_t h,
                                                              int32_t interval) {
  return HandleValueCall(kTovrixSetCtrlSessionConnHeartbeatInterval, h, interval);
}

STANDIN_API int32_t TovrixSetCtrlSessionConnTCPKeepAliveParam(int32_t h,
                                                              int32_t first,
                                                              int32_t second) {
  Record(kTovrixSetCtrlSessionConnTCPKeepAliveParam,
         Args().Number(h).Number(first).Number(second));
  return Result(kTovrixSetCtrlSessionConnTCPKeepAliveParam);
}

// ---------------------------------------------------------------------------
// The control surface (standin_control.h).

STANDIN_API void standin_reset(void) {
  std::lock_guard<std::mutex> lock(state().mutex);
  // A report that TovrixasyncWindowList has already started holds its own data and may still
  // arrive after the reset.
  state().ResetLocked();
}

STANDIN_API void standin_set_recording(int32_t on) { state().recording = on != 0; }

// A null name gives -1. A name that the built variant leaves out is still in the table, so it is
// accepted and answers 0.
STANDIN_API int32_t standin_set_result(const char* entryPoint, int32_t value) {
  for (int i = 0; entryPoint && i < kEntryPointCount; ++i) {
    if (std::strcmp(entryPoint, kEntryPointNames[i]) == 0) {
      // The array is atomic, but the lock keeps this write from landing in the middle of a reset.
      std::lock_guard<std::mutex> lock(state().mutex);
      state().results[i] = value;
      return 0;
    }
  }
  return -1;
}

STANDIN_API void standin_set_mic_name(const uint8_t* bytes, int32_t length) {
  // A negative length counts as 0 and a length of 300 as 128; null bytes give an empty name
  // whatever the length.
  size_t size = std::min<size_t>(std::max(length, 0), kMicNameSize);
  std::lock_guard<std::mutex> lock(state().mutex);
  state().micName.assign(reinterpret_cast<const char*>(bytes), bytes ? size : 0);
}

STANDIN_API void standin_set_driver_version(const char* text) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().hasDriverVersion = text != nullptr;
  state().driverVersion = text ? text : "";
}

STANDIN_API void standin_set_windows(const standin_window* windows,
                                     int32_t windowCount, int32_t reportedCount) {
  // Copied before locking, since icons can be large and entry points may be waiting for the mutex.
  std::vector<Window> copy = ToWindows(windows, windowCount);
  std::lock_guard<std::mutex> lock(state().mutex);
  // List and count change under one lock, and the window entry points read both under it, so they
  // never pair a new list with an old count.
  state().windows = std::move(copy);
  state().results[kTovrixGetWindowList] = reportedCount;
}

STANDIN_API int32_t standin_fire_values(int32_t entry, const int32_t* values,
                                        int32_t count) {
  // Keeps out entry 4, whose callback has a different signature and must not be called with a
  // plain value.
  if (entry < STANDIN_SESSION_STATUS || entry > STANDIN_SCREEN_LOCK) return -1;
  AnyFunction callback = SenderEntry(entry);
  if (!callback) return -1;
  // A count of 0 or less gives an empty burst: the thread runs, calls nothing, and the result is
  // still 0.
  std::vector<int32_t> burst(values, values + std::max(count, 0));
  RunOnOwnThread([&] {
    for (int32_t value : burst) {
      // The cast has to match the real type of the table entry, because calling a function through
      // another type is undefined. A flag keeps the low byte, so 256 arrives as 0.
      if (entry == STANDIN_FULLSCREEN || entry == STANDIN_SCREEN_LOCK) {
        reinterpret_cast<FlagCallback>(callback)(static_cast<uint8_t>(value));
      } else {
        reinterpret_cast<ValueCallback>(callback)(value);
      }
    }
  });
  return 0;
}

STANDIN_API int32_t standin_fire_reverse(const char* const* texts,
                                         int32_t requestCount) {
  AnyFunction callback = ReverseEntry();
  if (!callback) return -1;
  RunOnOwnThread([&] {
    for (int32_t i = 0; i < requestCount; ++i) {
      // Four pointers per request: request 0 uses texts[0] to texts[3], request 1 texts[4] to
      // texts[7]. They are passed on uncopied and stay valid because the caller waits for the
      // thread.
      const char* const* request = texts + 4 * i;
      reinterpret_cast<ReverseCallback>(callback)(request[0], request[1],
                                                  request[2], request[3]);
    }
  });
  return 0;
}

STANDIN_API int32_t standin_fire_window_lists(const standin_window_list* lists,
                                              int32_t listCount) {
  AnyFunction callback = SenderEntry(kWindowListEntry);
  if (!callback) return -1;
  std::vector<std::pair<std::vector<Window>, int32_t>> burst;
  for (int32_t i = 0; i < listCount; ++i) {
    // The windows are copied before the thread starts, so the time between two callbacks goes into
    // laying out records, not into reading the test's input.
    burst.emplace_back(ToWindows(lists[i].windows, lists[i].window_count),
                       lists[i].reported_count);
  }
  RunOnOwnThread([&] {
    for (const auto& list : burst) ReportWindowList(callback, list.first, list.second);
  });
  return 0;
}

STANDIN_API void* standin_sender_callback(int32_t entry) {
  // Unlike standin_fire_values this accepts entry 4, so the caller has to cast the pointer to the
  // type that belongs to the entry.
  if (entry < STANDIN_SESSION_STATUS || entry > kWindowListEntry) return nullptr;
  return reinterpret_cast<void*>(SenderEntry(entry));
}

// Reading does not clear the log. A caller can ask for the length with a null buffer, then call
// again with length + 1 bytes; if calls were logged in between, the second call may write nothing
// and answers the new length.
STANDIN_API int32_t standin_calls_json(char* out, int32_t capacity) {
  std::string json = "[";
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    for (size_t i = 0; i < state().calls.size(); ++i) {
      if (i) json += ",";
      json += state().calls[i];
    }
  }
  json += "]";
  // Strictly less, to leave room for the NUL: an empty log is [] with length 2 and needs a
  // capacity of 3. When the text does not fit, nothing is written, not even a part of it.
  if (out && capacity > 0 && json.size() < static_cast<size_t>(capacity)) {
    std::memcpy(out, json.c_str(), json.size() + 1);
  }
  return static_cast<int32_t>(json.size());
}
