// Threads that post events as the sender library's threads do. Each value goes
// either to the module, through the session-end entry of the callback table
// that the module handed to the stand-in library (onCallEnd), or to an N-API
// threadsafe function, the baseline that does the same hand-over. A paced run
// pauses, posts the time of the post (microseconds since a base on the clock
// of process.hrtime), and waits until script has acknowledged it; a burst
// posts 0, 1, 2 ... as fast as it can. One run at a time.
#include <dlfcn.h>
#include <node_api.h>
#include <time.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using SessionEnd = void (*)(int32_t code);

struct PostingRun {
  SessionEnd sessionEnd = nullptr;          // the module's way in, or
  napi_threadsafe_function tsfn = nullptr;  // the baseline's
  int32_t count = 0;
  bool paced = false;
  int64_t gapMicros = 0;
  int64_t baseNs = 0;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable acknowledged;
  bool acknowledgement = false;
  int64_t postingNs = 0;  // from the first post to the last, on the thread
  std::vector<double> postCallNs;  // each post call's own time, paced runs only
};

PostingRun run;
SessionEnd moduleSessionEnd = nullptr;

int64_t MonotonicNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void Post(int32_t value) {
  if (run.sessionEnd != nullptr) {
    run.sessionEnd(value);
  } else {
    napi_call_threadsafe_function(run.tsfn, reinterpret_cast<void*>(static_cast<intptr_t>(value)),
                                  napi_tsfn_nonblocking);
  }
}

void PostAll() {
  int64_t start = MonotonicNs();
  for (int32_t i = 0; i < run.count; ++i) {
    if (!run.paced) {
      Post(i);
      continue;
    }
    // The pause lets the loop go back to waiting, as between real events.
    std::this_thread::sleep_for(std::chrono::microseconds(run.gapMicros));
    int64_t posted = MonotonicNs();
    Post(static_cast<int32_t>((posted - run.baseNs) / 1000));
    run.postCallNs.push_back(static_cast<double>(MonotonicNs() - posted));
    std::unique_lock<std::mutex> lock(run.mutex);
    run.acknowledged.wait(lock, [] { return run.acknowledgement; });
    run.acknowledgement = false;
  }
  run.postingNs = MonotonicNs() - start;
  if (run.tsfn != nullptr) napi_release_threadsafe_function(run.tsfn, napi_tsfn_release);
}

// Calls the script function with the posted value.
void CallScript(napi_env env, napi_value callback, void*, void* data) {
  if (env == nullptr) return;
  napi_value value;
  napi_value receiver;
  napi_create_int32(env, static_cast<int32_t>(reinterpret_cast<intptr_t>(data)), &value);
  napi_get_undefined(env, &receiver);
  napi_call_function(env, receiver, callback, 1, &value, nullptr);
}

napi_value Boolean(napi_env env, bool flag) {
  napi_value value;
  napi_get_boolean(env, flag, &value);
  return value;
}

// bindSessionEnd(libraryPath) -> boolean: finds the module's onCallEnd in the
// table that the stand-in library holds; initVqSdk must have run.
napi_value BindSessionEnd(napi_env env, napi_callback_info info) {
  size_t argc = 1;
  napi_value argv[1];
  napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr);
  char path[4096];
  size_t length = 0;
  napi_get_value_string_utf8(env, argv[0], path, sizeof path, &length);
  void* library = dlopen(path, RTLD_NOW);
  auto callback = library != nullptr ? reinterpret_cast<void* (*)(int32_t)>(
                                           dlsym(library, "standin_sender_callback"))
                                     : nullptr;
  moduleSessionEnd = callback != nullptr ? reinterpret_cast<SessionEnd>(callback(1)) : nullptr;
  return Boolean(env, moduleSessionEnd != nullptr);
}

// start(target, count, paced, gapMicros, baseNs): target is 'module' or the
// script function of a new threadsafe function; baseNs a BigInt.
napi_value Start(napi_env env, napi_callback_info info) {
  size_t argc = 5;
  napi_value argv[5];
  napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr);
  napi_valuetype targetType;
  napi_typeof(env, argv[0], &targetType);
  run.sessionEnd = nullptr;
  run.tsfn = nullptr;
  if (targetType == napi_function) {
    napi_value name;
    napi_create_string_utf8(env, "bench:posts", NAPI_AUTO_LENGTH, &name);
    napi_create_threadsafe_function(env, argv[0], nullptr, name, 0, 1, nullptr, nullptr, nullptr,
                                    CallScript, &run.tsfn);
  } else {
    run.sessionEnd = moduleSessionEnd;
  }
  bool lossless = false;
  napi_get_value_int32(env, argv[1], &run.count);
  napi_get_value_bool(env, argv[2], &run.paced);
  napi_get_value_int64(env, argv[3], &run.gapMicros);
  napi_get_value_bigint_int64(env, argv[4], &run.baseNs, &lossless);
  if (run.sessionEnd == nullptr && run.tsfn == nullptr) return Boolean(env, false);
  run.acknowledgement = false;
  run.postCallNs.clear();
  run.thread = std::thread(PostAll);
  return Boolean(env, true);
}

// acknowledge(): lets a paced run post its next value.
napi_value Acknowledge(napi_env env, napi_callback_info) {
  {
    std::lock_guard<std::mutex> lock(run.mutex);
    run.acknowledgement = true;
  }
  run.acknowledged.notify_one();
  return nullptr;
}

// finish() -> {postingNs, postCallNs}: the thread's time from its first post
// to its last, and in a paced run the time each post call took on the
// thread. Call it once the last value has arrived.
napi_value Finish(napi_env env, napi_callback_info) {
  if (run.thread.joinable()) run.thread.join();
  napi_value result;
  napi_value postingNs;
  napi_value postCallNs;
  napi_create_object(env, &result);
  napi_create_double(env, static_cast<double>(run.postingNs), &postingNs);
  napi_create_array_with_length(env, run.postCallNs.size(), &postCallNs);
  for (size_t i = 0; i < run.postCallNs.size(); ++i) {
    napi_value ns;
    napi_create_double(env, run.postCallNs[i], &ns);
    napi_set_element(env, postCallNs, static_cast<uint32_t>(i), ns);
  }
  napi_set_named_property(env, result, "postingNs", postingNs);
  napi_set_named_property(env, result, "postCallNs", postCallNs);
  return result;
}

}  // namespace

NAPI_MODULE_INIT() {
  const napi_property_descriptor functions[] = {
      {"bindSessionEnd", nullptr, BindSessionEnd, nullptr, nullptr, nullptr, napi_default, nullptr},
      {"start", nullptr, Start, nullptr, nullptr, nullptr, napi_default, nullptr},
      {"acknowledge", nullptr, Acknowledge, nullptr, nullptr, nullptr, napi_default, nullptr},
      {"finish", nullptr, Finish, nullptr, nullptr, nullptr, napi_default, nullptr},
  };
  napi_define_properties(env, exports, sizeof functions / sizeof functions[0], functions);
  return exports;
}
