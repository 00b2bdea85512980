#include "console/frame/main_thread_calls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "console/runtime/shared_words.h"

namespace voran {
namespace {

class MainThreadCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main_loop_running.store(1);
    stop_flag.store(0);
  }
  void TearDown() override {
    main_loop_running.store(0);
    stop_flag.store(0);
  }
};

// The call is made by the thread that runs the main loop's step, and the
// program thread goes on only once it has been made.
TEST_F(MainThreadCallsTest, TheCallIsMadeOnTheMainThreadAndWaitedFor) {
  std::thread::id made_on;
  std::thread::id made_when_returned;
  std::atomic<bool> returned{false};
  bool result = false;
  std::thread program([&] {
    result = call_on_main_thread([&] { made_on = std::this_thread::get_id(); });
    made_when_returned = made_on;
    returned.store(true);
  });
  while (!returned.load()) {
    make_main_thread_calls();
    std::this_thread::yield();
  }
  program.join();
  EXPECT_TRUE(result);
  EXPECT_EQ(made_on, std::this_thread::get_id());
  EXPECT_EQ(made_when_returned, std::this_thread::get_id());
}

// The end path stops the main loop's cycles and waits for the program
// thread: a call that waits then gives up, unmade.
TEST_F(MainThreadCallsTest, TheStopFlagEndsTheWaitWithoutTheCall) {
  bool made = false;
  bool result = true;
  std::thread program([&] { result = call_on_main_thread([&] { made = true; }); });
  stop_flag.store(1);
  program.join();
  make_main_thread_calls();
  EXPECT_FALSE(result);
  EXPECT_FALSE(made);
}

TEST_F(MainThreadCallsTest, WithoutTheMainLoopTheCallIsMadeAtOnce) {
  main_loop_running.store(0);
  std::thread::id made_on;
  EXPECT_TRUE(call_on_main_thread([&] { made_on = std::this_thread::get_id(); }));
  EXPECT_EQ(made_on, std::this_thread::get_id());
}

}  // namespace
}  // namespace voran
