#include "run_loop_pump.h"

#import <Foundation/Foundation.h>

#include <chrono>
#include <thread>
#include <utility>

#include "../platform/platform.h"
#include "task_service.h"

const int32_t g_runLoopIntervals[3] = {500, 300, 100};

namespace {

// What the pump thread owns.
struct PumpThread {
  OCRunLoopContext* context;
  std::promise<bool> finished;
};

// The pump thread: sleeps, then posts one pass, for ever. It touches no
// Objective-C object, so it needs no autorelease pool.
void RunPump(void* argument) {
  auto* pump = static_cast<PumpThread*>(argument);
  const OCRunLoopContext* context = pump->context;
  for (;;) {
    std::this_thread::sleep_for(
        std::chrono::milliseconds(g_runLoopIntervals[context->intervalIndex]));
    if (context->stop) break;
    g_v8TaskService->defaultLoopAsync(RunLoopPumpTask());
  }
  pump->finished.set_value(true);
  delete pump;
}

}  // namespace

OCRunLoopContext::OCRunLoopContext() { initRunLoopContext(); }

void OCRunLoopContext::initRunLoopContext() {
  auto* pump = new PumpThread{this, {}};
  std::future<bool> finished = pump->finished.get_future();
  if (!platform::StartDetachedThread(RunPump, pump)) {
    delete pump;
    return;
  }
  future = std::move(finished);
}

void RunLoopPumpTask::operator()() const {
  @autoreleasepool {
    [[NSRunLoop currentRunLoop] runMode:NSDefaultRunLoopMode beforeDate:[NSDate date]];
  }
}
