#include "fake_clock.h"

#include <atomic>
#include <cstdlib>

namespace {

// 0 stands for the real clock; no test needs the epoch itself.
std::atomic<time_t> fakeNow{0};

}  // namespace

FakeClock::FakeClock(time_t now) { fakeNow = now; }

FakeClock::~FakeClock() { fakeNow = 0; }

void UseTimeZone(const char* zone) {
  setenv("TZ", zone, 1);
  tzset();
}

// Defined in the executable, this takes the place of the C library's time()
// for every caller linked into it.
extern "C" time_t time(time_t* result) noexcept {
  time_t now = fakeNow;
  if (now == 0) {
    timespec real;
    clock_gettime(CLOCK_REALTIME, &real);
    now = real.tv_sec;
  }
  if (result != nullptr) *result = now;
  return now;
}
