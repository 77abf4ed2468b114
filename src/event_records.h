// Event records: how SDK events reach script callbacks. A poster on any
// thread stores a value in its record and wakes the record's async handle;
// the host's loop then runs the record's delivery on the script thread, which
// converts the value and calls the script callback with it. Wake-ups merge, so
// the last delivery of a burst carries the last value posted.
#ifndef TOVRIX_EVENT_RECORDS_H_
#define TOVRIX_EVENT_RECORDS_H_

#include <nan.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#if defined(TOVRIX_MAC_BRIDGE)
using EventValue = int64_t;  // the frameworks' codes are NSInteger-wide
#else
using EventValue = int32_t;
#endif

// The arming, posting and delivery shared by every record; `Value` is what
// one event carries.
template <typename Value>
class EventRecord {
 public:
  // Takes ownership of `callback` and releases the one held before, once no
  // delivery still calls it. The first successful arming initialises the
  // async handle on the default loop with `delivery`; later armings only
  // replace the callback.
  // Only call this from the event loop thread.
  void Arm(Nan::Callback* callback, uv_async_cb delivery) {
    callback_.reset(callback);
    if (armed_) return;  // only this thread ever sets it
    if (uv_async_init(uv_default_loop(), &async_, delivery) != 0) return;
    async_.data = this;
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = true;
  }

  // Runs `store(value)` under the record's lock, then wakes the loop if the
  // record is armed; an unarmed record keeps the value and delivers nothing.
  // Any thread.
  template <typename Store>
  void Post(Store&& store) {
    bool armed;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      store(value_);
      armed = armed_;
    }
    if (armed) uv_async_send(&async_);
  }

  // Runs `access(value)` under the record's lock and returns its result, so
  // that a caller copies out or replaces only what it needs. Any thread.
  template <typename Access>
  auto WithValue(Access&& access) {
    std::lock_guard<std::mutex> lock(mutex_);
    return access(value_);
  }

  // Shared with the delivery that calls it, since script run by that call or
  // by the conversion before it may re-arm the record.
  // Only the event loop thread.
  std::shared_ptr<Nan::Callback> callback() const { return callback_; }

  // The record whose handle woke the loop.
  static EventRecord* FromHandle(uv_async_t* handle) {
    return static_cast<EventRecord*>(handle->data);
  }

 private:
  std::shared_ptr<Nan::Callback> callback_;
  Value value_{};
  uv_async_t async_{};
  bool armed_ = false;
  std::mutex mutex_;
};

class AsyncValueRecord : public EventRecord<EventValue> {
 public:
  // Any thread.
  void Post(EventValue value) {
    EventRecord::Post([value](EventValue& stored) { stored = value; });
  }
};

// The four texts of one reverse-control request, byte for byte as the SDK
// gave them.
struct ReverseNotify {
  std::string receiverIp1;
  std::string receiverIp2;
  std::string targetName;
  std::string targetPinCode;
};

class ReverseNotifyRecord : public EventRecord<ReverseNotify> {
 public:
  // Stores all four texts under one lock, so a delivery never mixes two
  // requests; a null text counts as empty. Any thread.
  void Post(const char* receiverIp1, const char* receiverIp2, const char* targetName,
            const char* targetPinCode);
};

// Calls `callback` with one argument, as a top-level call from the loop, if it
// holds a function; a callback made on any other value is never called. The
// reference it takes keeps the callback alive until the call has returned,
// also when the call re-arms the record that held it.
// Only the event loop thread.
void CallScript(std::shared_ptr<Nan::Callback> callback, v8::Local<v8::Value> argument);

// Copies a record's value out under its lock, then, if the record has a
// callback, converts the copy with `toScript` and calls the callback with it.
// Converting sets properties, which may run setters that script put on
// Object.prototype and that re-arm the record, so the callback is read only
// once the argument exists: the event goes to the callback armed last.
// Only the event loop thread, from the record's async handle.
template <typename Record, typename ToScript>
void DeliverEvent(uv_async_t* handle, ToScript toScript) {
  Nan::HandleScope scope;
  auto* record = static_cast<Record*>(Record::FromHandle(handle));
  auto value = record->WithValue([](const auto& stored) { return stored; });
  if (record->callback() == nullptr) return;
  v8::Local<v8::Value> argument = toScript(value);
  CallScript(record->callback(), argument);
}

// The deliveries, run by the host's loop on the script thread.
void deliverCallEnd(uv_async_t* handle);        // integer
void deliverLoginResult(uv_async_t* handle);    // integer
void deliverFullscreen(uv_async_t* handle);     // boolean
void deliverScreenLock(uv_async_t* handle);     // boolean
void deliverReverseNotify(uv_async_t* handle);  // object with the four texts

// The reverse-control request record of either build, and its poster, which
// the Windows sender library calls on its own threads and the macOS
// delegates call through the facade.
extern ReverseNotifyRecord* const reverseNotifyRecord;
extern "C" void onReverseNotify(const char* receiverIp1, const char* receiverIp2,
                                const char* targetName, const char* targetPinCode);

#endif  // TOVRIX_EVENT_RECORDS_H_
