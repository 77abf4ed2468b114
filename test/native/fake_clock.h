// A settable clock for tests of code that reads the C library's time().
// Linking fake_clock.cc into a test replaces time() for the whole executable;
// while no FakeClock exists it reports the real time.
#ifndef TOVRIX_TEST_NATIVE_FAKE_CLOCK_H_
#define TOVRIX_TEST_NATIVE_FAKE_CLOCK_H_

#include <ctime>

// Makes time() report `now` (seconds since the epoch, UTC) for its lifetime.
class FakeClock {
 public:
  explicit FakeClock(time_t now);
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;
};

// Sets the process's time zone (a TZ value such as "UTC" or "IST-5:30").
void UseTimeZone(const char* zone);

#endif  // TOVRIX_TEST_NATIVE_FAKE_CLOCK_H_
