// Event records under real threads and a real libuv loop, as the sender
// library's threads and the host's loop use them: several threads post a
// burst while the default loop delivers, and the test checks what the loop
// saw. Built with ThreadSanitizer, which also reports any unguarded access.
#include "event_records.h"

#include <gtest/gtest.h>
#include <uv.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kPosters = 4;
constexpr uint64_t kWatchdogMs = 60000;

// Runs post(poster) on `posters` threads of their own while this thread runs
// the default loop. Once every poster has returned, a further thread runs
// `settle` (which must not post) and wakes the loop; the loop then runs until
// `delivered()` holds. False when the watchdog ended the wait instead: a
// burst whose last post was never delivered.
bool PostWhileTheLoopDelivers(const std::function<void(int poster)>& post,
                              const std::function<void()>& settle,
                              const std::function<bool()>& delivered) {
  uv_loop_t* loop = uv_default_loop();
  std::atomic<bool> settled{false};
  bool expired = false;

  uv_async_t wake;
  uv_async_init(loop, &wake, [](uv_async_t*) {});
  uv_timer_t watchdog;
  uv_timer_init(loop, &watchdog);
  watchdog.data = &expired;
  uv_timer_start(&watchdog, [](uv_timer_t* timer) { *static_cast<bool*>(timer->data) = true; },
                 kWatchdogMs, 0);

  std::thread coordinator([&] {
    std::vector<std::thread> posters;
    for (int poster = 0; poster < kPosters; ++poster) posters.emplace_back(post, poster);
    for (std::thread& poster : posters) poster.join();
    settle();
    settled = true;
    uv_async_send(&wake);
  });
  while (!expired && !(settled && delivered())) uv_run(loop, UV_RUN_ONCE);
  coordinator.join();

  uv_close(reinterpret_cast<uv_handle_t*>(&wake), nullptr);
  uv_close(reinterpret_cast<uv_handle_t*>(&watchdog), nullptr);
  uv_run(loop, UV_RUN_NOWAIT);  // the records' handles stay: they are never closed
  return !expired;
}

// A posted value names its poster and its place in that poster's sequence.
constexpr int kValuesPerPoster = 250000;  // a million in all
int32_t ValueOf(int poster, int sequence) { return sequence * kPosters + poster; }
int PosterOf(int32_t value) { return value % kPosters; }
int SequenceOf(int32_t value) { return value / kPosters; }

// What the deliveries of one record saw. Only the loop thread touches it.
struct Seen {
  int deliveries = 0;
  int32_t last = -1;
  std::vector<int> lastSequence = std::vector<int>(kPosters, -1);
  bool wentBack = false;  // a poster's sequence seen going backwards

  void Delivered(int32_t value) {
    ++deliveries;
    last = value;
    int& sequence = lastSequence[PosterOf(value)];
    if (SequenceOf(value) < sequence) wentBack = true;
    sequence = SequenceOf(value);
  }
};

Seen* seenValues;

// Delivers as the module's deliveries do: the value copied out under the
// record's lock, then handed on.
void DeliverValue(uv_async_t* handle) {
  auto* record = static_cast<AsyncValueRecord*>(handle->data);
  seenValues->Delivered(record->WithValue([](EventValue stored) { return stored; }));
}

TEST(EventRecordRaceTest, TheLastValueOfAMillionPostsIsTheLastDelivered) {
  // Never freed, as the module's records: its handle stays on the loop.
  AsyncValueRecord& record = *new AsyncValueRecord;
  Seen seen;
  seenValues = &seen;
  record.Arm(nullptr, DeliverValue);

  int32_t stored = -1;
  bool delivered = PostWhileTheLoopDelivers(
      [&](int poster) {
        for (int sequence = 0; sequence < kValuesPerPoster; ++sequence) {
          record.Post(ValueOf(poster, sequence));
        }
      },
      [&] { stored = record.WithValue([](EventValue value) { return value; }); },
      [&] { return seen.last == stored; });

  ASSERT_TRUE(delivered) << "the last value posted never reached the loop; it saw "
                         << seen.deliveries << " deliveries, the last " << seen.last;
  EXPECT_EQ(SequenceOf(stored), kValuesPerPoster - 1) << "the record kept no poster's last value";
  EXPECT_FALSE(seen.wentBack) << "a delivery saw an older value than one before it";
  EXPECT_GE(seen.deliveries, 1);
  EXPECT_LE(seen.deliveries, kPosters * kValuesPerPoster);
}

// Every text of a request names its poster and sequence, at a length that
// changes from request to request, so that a mixed or torn copy shows.
constexpr int kRequestsPerPoster = 50000;

std::string Tagged(const char* kind, int poster, int sequence) {
  return std::string(kind) + ":" + std::to_string(poster) + ":" + std::to_string(sequence) + ":" +
         std::string(static_cast<size_t>(sequence % 97), static_cast<char>('a' + poster));
}

struct SeenRequests {
  int deliveries = 0;
  std::string lastTargetName;
  std::vector<std::string> mixed;
};

SeenRequests* seenRequests;

void DeliverRequest(uv_async_t* handle) {
  auto* record = static_cast<ReverseNotifyRecord*>(handle->data);
  ReverseNotify request = record->WithValue([](const ReverseNotify& stored) { return stored; });
  int poster = -1;
  int sequence = -1;
  std::sscanf(request.receiverIp1.c_str(), "ip1:%d:%d:", &poster, &sequence);
  if (request.receiverIp1 != Tagged("ip1", poster, sequence) ||
      request.receiverIp2 != Tagged("ip2", poster, sequence) ||
      request.targetName != Tagged("name", poster, sequence) ||
      request.targetPinCode != Tagged("pin", poster, sequence)) {
    seenRequests->mixed.push_back(request.receiverIp1 + " | " + request.receiverIp2 + " | " +
                                  request.targetName + " | " + request.targetPinCode);
  }
  ++seenRequests->deliveries;
  seenRequests->lastTargetName = request.targetName;
}

// Through onReverseNotify, the poster that the sender library calls, to the
// process's one reverse-notify record.
TEST(EventRecordRaceTest, TheFourTextsOfARequestAreNeverMixedWithAnothers) {
  SeenRequests seen;
  seenRequests = &seen;
  reverseNotifyRecord->Arm(nullptr, DeliverRequest);

  std::string storedTargetName;
  bool delivered = PostWhileTheLoopDelivers(
      [](int poster) {
        for (int sequence = 0; sequence < kRequestsPerPoster; ++sequence) {
          onReverseNotify(Tagged("ip1", poster, sequence).c_str(),
                          Tagged("ip2", poster, sequence).c_str(),
                          Tagged("name", poster, sequence).c_str(),
                          Tagged("pin", poster, sequence).c_str());
        }
      },
      [&] {
        storedTargetName = reverseNotifyRecord->WithValue(
            [](const ReverseNotify& stored) { return stored.targetName; });
      },
      [&] { return seen.lastTargetName == storedTargetName; });

  ASSERT_TRUE(delivered) << "the last request posted never reached the loop";
  int sequence = -1;
  std::sscanf(storedTargetName.c_str(), "name:%*d:%d:", &sequence);
  EXPECT_EQ(sequence, kRequestsPerPoster - 1) << "the record kept no poster's last request";
  EXPECT_EQ(seen.mixed, std::vector<std::string>{});
  EXPECT_GE(seen.deliveries, 1);
}

}  // namespace
