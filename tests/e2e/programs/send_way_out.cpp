// send_way_out close|break DELAY_MS TITLE...: waits (up to 20 s) for a
// viewable top-level window titled one of TITLE, waits DELAY_MS more, then
// either asks it to close the way a window manager's close button does, or
// gives it the keyboard focus and presses Break (Ctrl+Pause) through the X
// test extension, as a real keyboard would. Prints the window id. Polls every
// millisecond, so that the moments a test picks are the moments it gets.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// A window can vanish between the listing and the question about it.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

bool titled(Display* display, Window window, const std::vector<std::string>& titles) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
  bool match = false;
  for (const std::string& title : titles) match = match || title == name;
  XFree(name);
  if (!match) return false;
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

Window find_window(Display* display, const std::vector<std::string>& titles) {
  Window root = DefaultRootWindow(display), parent = 0, found = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, root, &root, &parent, &children, &count) == 0) return 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    if (titled(display, children[i], titles)) found = children[i];
  }
  if (children != nullptr) XFree(children);
  return found;
}

void send_close(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
}

void press_break(Display* display, Window window) {
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
  const KeyCode pause = XKeysymToKeycode(display, XK_Pause);
  XTestFakeKeyEvent(display, control, True, CurrentTime);
  XTestFakeKeyEvent(display, pause, True, CurrentTime);
  XTestFakeKeyEvent(display, pause, False, CurrentTime);
  XTestFakeKeyEvent(display, control, False, CurrentTime);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || (std::strcmp(argv[1], "close") != 0 && std::strcmp(argv[1], "break") != 0)) {
    std::fprintf(stderr, "usage: send_way_out close|break DELAY_MS TITLE...\n");
    return 2;
  }
  const bool close = std::strcmp(argv[1], "close") == 0;
  const long delay = std::strtol(argv[2], nullptr, 10);
  const std::vector<std::string> titles(argv + 3, argv + argc);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "send_way_out: no display\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  Window window = 0;
  while ((window = find_window(display, titles)) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "send_way_out: no window titled %s\n", titles.front().c_str());
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  if (close) {
    send_close(display, window);
  } else {
    press_break(display, window);
  }
  XSync(display, False);
  std::printf("0x%lx\n", static_cast<unsigned long>(window));
  XCloseDisplay(display);
  return 0;
}
