// Arming an event record: its async handle is initialised on the first
// arming only, and a value posted before it is kept without being delivered.
#include "event_records.h"

#include <gtest/gtest.h>
#include <uv.h>

namespace {

int deliveries;

void CountDelivery(uv_async_t*) { ++deliveries; }

int AsyncHandlesOnTheLoop() {
  int count = 0;
  uv_walk(
      uv_default_loop(),
      [](uv_handle_t* handle, void* counted) {
        if (handle->type == UV_ASYNC) ++*static_cast<int*>(counted);
      },
      &count);
  return count;
}

TEST(EventRecordArmingTest, OnlyTheFirstArmingInitialisesTheHandle) {
  AsyncValueRecord& record = *new AsyncValueRecord;  // its handle stays on the loop
  int before = AsyncHandlesOnTheLoop();
  record.Arm(nullptr, CountDelivery);
  record.Arm(nullptr, CountDelivery);
  record.Arm(nullptr, CountDelivery);
  EXPECT_EQ(before + 1, AsyncHandlesOnTheLoop());
}

TEST(EventRecordArmingTest, AValuePostedBeforeArmingIsKeptButNotDelivered) {
  AsyncValueRecord& record = *new AsyncValueRecord;
  deliveries = 0;
  record.Post(5);
  record.Arm(nullptr, CountDelivery);
  uv_run(uv_default_loop(), UV_RUN_NOWAIT);
  EXPECT_EQ(0, deliveries);
  EXPECT_EQ(5, record.WithValue([](EventValue value) { return value; }));

  record.Post(7);
  uv_run(uv_default_loop(), UV_RUN_NOWAIT);
  EXPECT_EQ(1, deliveries);
}

}  // namespace
