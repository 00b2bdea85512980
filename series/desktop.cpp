#include "series/desktop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/message_box.h"

extern char** environ;

namespace voran::series {

namespace {

constexpr const char* box_title = "VORAN series report";
// A box taller than the screen helps nobody: the first lines, and a count of the rest.
constexpr std::size_t box_lines = 20;

// The box sets each line as it comes: long lines are broken at a space
// (or anywhere between characters, in a long path) to stay on the screen.
constexpr std::size_t box_width = 90;

std::string wrapped(const std::string& text) {
  std::string out;
  std::size_t column = 0, at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\n') {
      out += c;
      column = 0;
      ++at;
      continue;
    }
    if (column >= box_width && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      const std::size_t line_start = out.rfind('\n') + 1;  // npos + 1 is 0
      const std::size_t space = out.rfind(' ');
      if (space != std::string::npos && space >= line_start && space > line_start + box_width / 2) {
        out[space] = '\n';
        column = out.size() - space - 1;
      } else {
        out += '\n';
        column = 0;
      }
    }
    out += c;
    ++column;
    ++at;
  }
  return out;
}

std::string shortened(const std::string& text) {
  std::size_t at = 0, lines = 0;
  while (at < text.size() && lines < box_lines) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return text;
    at = end + 1;
    ++lines;
  }
  if (at >= text.size()) return text;
  std::size_t rest = 0;
  for (std::size_t i = at; i < text.size(); ++i) rest += text[i] == '\n';
  return text.substr(0, at) + "(" + std::to_string(rest) + " more lines on standard error)\n";
}

}  // namespace

std::string default_report_path() {
  const char* cache_home = std::getenv("XDG_CACHE_HOME");
  std::string folder;
  if (cache_home != nullptr && cache_home[0] != '\0') {
    folder = cache_home;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home != nullptr ? home : "") + "/.cache";
  }
  return folder + "/voran/series-report.pdf";
}

std::string open_in_viewer(const std::string& path) {
  char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(path.c_str()), nullptr};
  pid_t child = 0;
  const int error = ::posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ);
  if (error != 0) return std::string("cannot start xdg-open: ") + std::strerror(error);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return std::string("xdg-open: ") + std::strerror(errno);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  if (WIFEXITED(status)) return "xdg-open could not open " + path + " (status " + std::to_string(WEXITSTATUS(status)) + ")";
  return "xdg-open ended by signal " + std::to_string(WTERMSIG(status));
}

DesktopErrors::DesktopErrors() {
  std::fflush(stderr);
  std::FILE* kept = std::tmpfile();
  if (kept == nullptr) return;  // then standard error stays as it is
  kept_ = ::dup(::fileno(kept));
  std::fclose(kept);
  saved_ = ::dup(STDERR_FILENO);
  if (kept_ < 0 || saved_ < 0 || ::dup2(kept_, STDERR_FILENO) < 0) {
    if (saved_ >= 0) ::close(saved_);
    if (kept_ >= 0) ::close(kept_);
    saved_ = kept_ = -1;
  }
}

DesktopErrors::~DesktopErrors() {
  if (saved_ >= 0) finish(0);
}

void DesktopErrors::finish(int status) {
  if (saved_ < 0) return;
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
  saved_ = -1;
  std::string text;
  char buffer[4096];
  ::lseek(kept_, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(kept_, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(kept_);
  kept_ = -1;
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
  const char* display = std::getenv("DISPLAY");
  if (status == 0 || display == nullptr || display[0] == '\0') return;
  if (text.empty()) text = "voran-series ended with status " + std::to_string(status) + "\n";
  platform::message_box(box_title, shortened(wrapped(text)), platform::BoxButtons::ok, false);
}

}  // namespace voran::series
