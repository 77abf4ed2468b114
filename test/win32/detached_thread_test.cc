// Starting a detached thread.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/platform.h"

namespace {

struct ThreadProbe {
  HANDLE done;
  DWORD threadId = 0;
};

void RecordThread(void* argument) {
  ThreadProbe* probe = static_cast<ThreadProbe*>(argument);
  probe->threadId = GetCurrentThreadId();
  SetEvent(probe->done);
}

TEST(DetachedThread, RunsTheBodyWithItsArgumentOnAnotherThread) {
  ThreadProbe probe;
  probe.done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(nullptr, probe.done);
  ASSERT_TRUE(platform::StartDetachedThread(RecordThread, &probe));
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(probe.done, 10000));
  EXPECT_NE(0u, probe.threadId);
  EXPECT_NE(GetCurrentThreadId(), probe.threadId);
  CloseHandle(probe.done);
}

}  // namespace
