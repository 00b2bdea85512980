#include "console/frame/main_thread_calls.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "console/runtime/shared_words.h"

namespace voran {

namespace {

std::mutex mutex;
std::condition_variable made;
const std::function<void()>* waiting = nullptr;  // the program thread's call
bool done = false;

}  // namespace

bool call_on_main_thread(const std::function<void()>& call) {
  if (main_loop_running.load() == 0) {
    call();
    return true;
  }
  std::unique_lock<std::mutex> lock(mutex);
  waiting = &call;
  done = false;
  // The stop flag is set by the main thread, which then waits for this one
  // and makes no more calls: look at it often.
  while (!done) {
    if (stop_flag.load() != 0) {
      waiting = nullptr;
      return false;
    }
    made.wait_for(lock, std::chrono::milliseconds(10));
  }
  return true;
}

void make_main_thread_calls() {
  std::lock_guard<std::mutex> lock(mutex);
  if (waiting == nullptr) return;
  (*waiting)();
  waiting = nullptr;
  done = true;
  made.notify_all();
}

}  // namespace voran
