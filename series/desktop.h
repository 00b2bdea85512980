// desktop: voran-series started from the desktop's menu or a file manager
// (--open). There is no terminal then: the report goes to a file in the
// user's cache unless named, the desktop's viewer opens it, and whatever
// the run tells on standard error is also shown in a message box when the
// run fails.
//
// Needs: platform/message_box, POSIX processes.
#pragma once

#include <string>

namespace voran::series {

// $XDG_CACHE_HOME/voran/series-report.pdf, or ~/.cache/voran/series-report.pdf
// when XDG_CACHE_HOME is unset or empty.
std::string default_report_path();

// Opens the file with xdg-open and waits for it to hand the file over.
// Returns an empty text on success, otherwise why not.
std::string open_in_viewer(const std::string& path);

// Keeps what is written to standard error from construction on (stdio and
// write(2) alike, in a file of its own).
class DesktopErrors {
 public:
  DesktopErrors();
  ~DesktopErrors();
  DesktopErrors(const DesktopErrors&) = delete;
  DesktopErrors& operator=(const DesktopErrors&) = delete;
  // Restores standard error and writes there what was kept; when status is
  // not 0 and a display is there, shows it in a message box as well.
  void finish(int status);

 private:
  int saved_ = -1;      // the real standard error
  int kept_ = -1;       // the file that stands in for it
};

}  // namespace voran::series
