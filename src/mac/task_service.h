// The task service: callables that any thread posts and that the host's
// loop runs on the script thread, woken through one libuv async handle.
#ifndef TOVRIX_MAC_TASK_SERVICE_H_
#define TOVRIX_MAC_TASK_SERVICE_H_

#include <uv.h>

#include <functional>
#include <list>
#include <mutex>
#include <utility>

using Task = std::function<void()>;

class TaskQueue {
 public:
  // Any thread.
  void Append(Task task);
  // Empties the queue into the list returned, in posting order. Any thread.
  std::list<Task> TakeAll();

 private:
  std::list<Task> tasks;
  std::recursive_mutex mutex;
};

class V8TaskService {
 public:
  // Initialises the handle on the host's default loop, which keeps that loop
  // alive from then on. Only call this from the event loop thread.
  void Start();

  // Queues the call of `callable` with `args`, which the script thread makes
  // on a later turn of the loop. Wake-ups merge: one turn runs every task
  // queued by then. Any thread.
  template <typename Callable, typename... Args>
  void defaultLoopAsync(Callable callable, Args... args) {
    Post([callable, args...]() { callable(args...); });
  }

 private:
  void Post(Task task);
  static void OnAsync(uv_async_t* handle);
  // Runs what was queued when it started; tasks posted meanwhile wait for
  // their own wake-up. Only the event loop thread.
  static void RunPendingTasks(uv_async_t* handle);

  uv_async_t async{};
  // Written by Start, before any thread that posts exists. A handle that is
  // not initialised is never woken.
  bool asyncReady = false;
  TaskQueue queue;
};

// Made at load and never destroyed, so that the pump thread can post until
// the process has gone. Its handle waits for Start: the module may be loaded
// on a thread whose loop is not the host's.
extern V8TaskService* const g_v8TaskService;

#endif  // TOVRIX_MAC_TASK_SERVICE_H_
