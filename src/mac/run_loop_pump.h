// The run-loop pump: a thread of its own that, every 100 ms, has the script
// thread run one pass of its platform run loop through the task service, so
// that the frameworks' timers and sources on that run loop fire.
#ifndef TOVRIX_MAC_RUN_LOOP_PUMP_H_
#define TOVRIX_MAC_RUN_LOOP_PUMP_H_

#include <cstdint>
#include <future>

// Pump intervals in milliseconds; a context uses the one at its index. Never
// destroyed, so the pump can read it until the process has gone.
extern const int32_t g_runLoopIntervals[3];

// One per process, never destroyed: destroying it would have to stop the
// pump and wait for its last sleep.
class OCRunLoopContext {
 public:
  // Starts the pump. Script thread.
  OCRunLoopContext();

  // False when the pump thread could not be started.
  bool pumping() const { return future.valid(); }

  // Fulfilled with true when the pump ends; nothing waits on it.
  std::future<bool> future;
  // The pump ends after its current sleep once this is true. Written only
  // before the pump starts.
  bool stop = false;
  uint32_t intervalIndex = 2;

 private:
  void initRunLoopContext();
};

// One pass of the current thread's run loop in the default mode, without
// waiting. Only the event loop thread.
struct RunLoopPumpTask {
  void operator()() const;
};

#endif  // TOVRIX_MAC_RUN_LOOP_PUMP_H_
