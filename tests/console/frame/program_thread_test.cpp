#include <SDL.h>
#include <SDL_thread.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "console/frame/arithmetic_trap.h"
#include "console/frame/statement_check.h"
#include "console/frame/threads.h"
#include "console/runtime/errors.h"
#include "console/runtime/shared_words.h"
#include "platform/sleep.h"

namespace voran {
namespace {

std::atomic<bool> unwound{false};
std::atomic<bool> returned{false};

struct UnwindWitness {
  ~UnwindWitness() { unwound.store(true); }
};

// Polls condition until it holds; false after 10 s (a hang, not a timing).
template <class Condition>
bool wait_until(Condition condition) {
  for (int waited = 0; !condition(); ++waited) {
    if (waited == 10000) return false;
    platform::sleep_ms(1);
  }
  return true;
}

// Runs body on an SDL thread and waits for it as the end path does.
void run_as_program_thread(int (*body)(void*)) {
  SDL_Thread* thread = SDL_CreateThread(body, nullptr);
  ASSERT_NE(thread, nullptr) << SDL_GetError();
  SDL_WaitThread(thread, nullptr);
}

class ProgramThreadTest : public testing::Test {
 protected:
  void SetUp() override {
    stop_flag.store(0);
    stop_request.store(0);
    finished_threads.store(0);
    pause_bits.store(0);
    event_flag.store(0);
    clear_pending_error();
    unwound.store(false);
    returned.store(false);
    // The error boxes of these tests have no display: their text goes to
    // standard error.
    unsetenv("DISPLAY");
  }
};

TEST_F(ProgramThreadTest, StopScriptParksUntilTheStopFlagThenEndsTheThreadFromWithin) {
  SDL_Thread* thread = SDL_CreateThread(
      [](void*) -> int {
        UnwindWitness witness;
        stop_script();
        returned.store(true);
        return 0;
      },
      nullptr);
  ASSERT_NE(thread, nullptr);
  // Parked: the thread has marked itself finished and waits for the stop flag.
  ASSERT_TRUE(wait_until([] { return (finished_threads.load() & 1) != 0; }));
  EXPECT_FALSE(unwound.load());
  stop_flag.store(1);
  SDL_WaitThread(thread, nullptr);
  EXPECT_TRUE(unwound.load());  // the stack was unwound ...
  EXPECT_FALSE(returned.load());  // ... without returning into the caller
  EXPECT_EQ(stop_request.load(), 0);
}

TEST_F(ProgramThreadTest, EndProgramAsksTheMainLoopToEnd) {
  stop_flag.store(1);
  run_as_program_thread([](void*) -> int {
    end_program();
    returned.store(true);
    return 0;
  });
  EXPECT_EQ(stop_request.load(), 1);
  EXPECT_EQ(finished_threads.load(), 1u);
  EXPECT_FALSE(returned.load());
}

TEST_F(ProgramThreadTest, StatementCheckHoldsWhilePausedAndStopsOnTheStopFlag) {
  pause_bits.store(1);
  event_flag.store(1);
  std::atomic<bool> passed{false};
  static std::atomic<bool>* passed_check = nullptr;
  passed_check = &passed;
  SDL_Thread* thread = SDL_CreateThread(
      [](void*) -> int {
        statement_check(40);
        passed_check->store(true);
        statement_check(41);  // the stop flag is set by then
        returned.store(true);
        return 0;
      },
      nullptr);
  // The check has begun (it clears the event flag first) and holds.
  EXPECT_TRUE(wait_until([] { return event_flag.load() == 0; }));
  EXPECT_FALSE(passed.load());
  stop_flag.store(1);  // closing the window during the pause ends the script
  SDL_WaitThread(thread, nullptr);
  EXPECT_FALSE(passed.load());
  EXPECT_FALSE(returned.load());
  EXPECT_EQ(finished_threads.load(), 1u);

  // Released from the pause, the script goes on.
  stop_flag.store(0);
  pause_bits.store(1);
  event_flag.store(1);
  thread = SDL_CreateThread(
      [](void*) -> int {
        statement_check(40);
        passed_check->store(true);
        return 0;
      },
      nullptr);
  EXPECT_TRUE(wait_until([] { return event_flag.load() == 0; }));
  EXPECT_FALSE(passed.load());
  pause_bits.store(0);
  SDL_WaitThread(thread, nullptr);
  EXPECT_TRUE(passed.load());
}

TEST_F(ProgramThreadTest, ABoxThatCannotBeShownClearsTheErrorAndGoesOn) {
  raise_error(258);
  ASSERT_EQ(event_flag.load(), 1);
  testing::internal::CaptureStderr();
  statement_check(35);
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_EQ(shown, "Unhandled Error #258\nLine:35\nInvalid handle\nContinue?\n");
  EXPECT_FALSE(error_pending());
  EXPECT_EQ(event_flag.load(), 0);
}

TEST_F(ProgramThreadTest, MemoryRegionErrorEndsTheProcessAfterItsBox) {
  EXPECT_EXIT(
      {
        raise_error(305);
        statement_check(9);
      },
      testing::ExitedWithCode(0), "^Critical Error #305\nLine:9\nSource memory has been freed\n$");
}

// The processor's own trap is what this test is about: the undefined
// behaviour sanitizer would report the division before the processor sees it.
__attribute__((no_sanitize("integer-divide-by-zero"))) int divide(int numerator, int denominator) {
  return numerator / denominator;
}

TEST_F(ProgramThreadTest, ArithmeticTrapIsTheCriticalDivisionByZero) {
  EXPECT_EXIT(
      {
        install_arithmetic_trap_handler();
        volatile int numerator = 7;
        volatile int zero = 0;
        std::printf("%d\n", divide(numerator, zero));
      },
      testing::ExitedWithCode(0), "^Critical Error\nDivision by zero\n$");
}

#if defined(__i386__) || defined(__x86_64__)
TEST(ExtendedPrecisionTest, PrecisionControlSetToSixtyFourBits) {
  std::uint16_t control = 0x027F;  // 53-bit precision, as another run time might leave it
  asm volatile("fldcw %0" : : "m"(control));
  set_extended_precision();
  asm volatile("fnstcw %0" : "=m"(control));
  EXPECT_EQ(control & 0x0300, 0x0300);
  EXPECT_EQ(control & 0xFCFF, 0x027F & 0xFCFF);  // nothing else changed
  // Extended precision is in force: 1 + 2^-60 is not 1.
  volatile long double tiny = 0x1p-60L;
  volatile long double sum = 1.0L + tiny;
  EXPECT_NE(sum, 1.0L);
}
#endif

}  // namespace
}  // namespace voran
