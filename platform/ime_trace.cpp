#include "platform/ime_trace.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace voran::platform {

namespace {

std::FILE* trace_file() {
  // Opened once, kept to the end: a trace records a whole run.
  static std::FILE* const file = [] {
    const char* path = std::getenv("VORAN_IME_TRACE");
    return path != nullptr && *path != 0 ? std::fopen(path, "a") : nullptr;
  }();
  return file;
}

std::mutex trace_mutex;

}  // namespace

bool ime_tracing() { return trace_file() != nullptr; }

void trace_ime(const std::string& line) {
  std::FILE* file = trace_file();
  if (file == nullptr) return;
  std::lock_guard lock(trace_mutex);
  std::fprintf(file, "%s\n", line.c_str());
  std::fflush(file);
}

}  // namespace voran::platform
