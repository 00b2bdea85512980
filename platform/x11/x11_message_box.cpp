/*
 * Shows a message box as a plain Xlib window on a connection opened for it alone, and blocks the
 * calling thread until a button, a key or the window's close button gives an answer.
 * x11_message_box opens the display and hands it to a Dialog. The Dialog's constructor picks a
 * font, lays out the text and buttons, and creates and maps the window. run then polls the
 * connection and passes each event to handle, which redraws, moves the focus or returns the
 * answer. The Dialog owns the connection and closes it in its destructor.
 */
#include "platform/x11/x11_message_box.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace voran::platform {

namespace {

// Pixels around the text block and around the button row.
constexpr int margin = 16;
constexpr int button_gap = 10;
constexpr int button_min_width = 75;
// Bounds how long run waits before it checks the connection and lost_ again.
constexpr int poll_interval_ms = 64;

// A button's label, the answer it gives, and its rectangle in window coordinates, which layout
// fills in.
struct Button {
  const char* label;
  BoxResult result;
  int x, y, width, height;

  // The right and bottom edges are outside: with x 100 and width 75, px 174 is inside and px 175
  // is not.
  bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// Splits at each '\n' and drops every '\r', so "a\r\nb" gives {"a", "b"}. An empty text still
// gives one empty line, and a trailing newline adds an empty last row.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n') {
      lines.emplace_back();
    } else if (c != '\r') {
      lines.back() += c;
    }
  }
  return lines;
}

// Titles are byte strings in Latin-1 (the STRING type of WM_NAME);
// _NET_WM_NAME wants UTF-8.
std::string latin1_to_utf8(const std::string& text) {
  // Latin-1 bytes equal the code points U+0000 to U+00FF, so each byte of 0x80 or above becomes
  // two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Asks the default colormap for the colour closest to these 16-bit channels, and returns fallback
// when the allocation fails.
unsigned long colour(Display* display, int screen, unsigned short red, unsigned short green, unsigned short blue,
                     unsigned long fallback) {
  XColor xcolour{};
  xcolour.red = red;
  xcolour.green = green;
  xcolour.blue = blue;
  if (XAllocColor(display, DefaultColormap(display, screen), &xcolour)) return xcolour.pixel;
  return fallback;
}

// Replaces property with a list of 32-bit atoms, one per name, interning any name the server does
// not know yet.
void set_atom_list(Display* display, Window window, const char* property, std::initializer_list<const char*> names) {
  std::vector<Atom> atoms;
  for (const char* name : names) atoms.push_back(XInternAtom(display, name, False));
  XChangeProperty(display, window, XInternAtom(display, property, False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
}

// One box on its own connection. Everything Xlib-side lives here, so the
// connection never leaks into another thread.
class Dialog {
 public:
  // The order matters: layout needs font_ to measure text, and create_window needs the width_ and
  // height_ that layout sets.
  Dialog(Display* display, const std::string& title, const std::string& text, BoxButtons buttons, bool system_modal)
      : display_(display), screen_(DefaultScreen(display)), lines_(split_lines(text)), kind_(buttons) {
    // Should the process's I/O error handler return when the server goes
    // away, give up the box instead of letting Xlib exit from this thread.
    XSetIOErrorExitHandler(display_, &Dialog::connection_lost, &lost_);
    font_ = XLoadQueryFont(display_, "fixed");
    if (font_ == nullptr) font_ = XLoadQueryFont(display_, "*");
    if (font_ == nullptr) {
      // Not even a wildcard loads: measure with the server's default font,
      // which a fresh GC draws with anyway.
      font_ = XQueryFont(display_, XGContextFromGC(DefaultGC(display_, screen_)));
      // The queried font is freed with XFreeFontInfo rather than XFreeFont, and its fid is never
      // set on the GC.
      font_queried_ = true;
    }
    layout();
    create_window(title, system_modal);
  }

  // After a lost connection, no request is sent; only the client-side font info is freed before
  // the display closes.
  ~Dialog() {
    if (font_ != nullptr && font_queried_) XFreeFontInfo(nullptr, font_, 1);
    if (!lost_) {
      if (gc_ != nullptr) XFreeGC(display_, gc_);
      if (window_ != 0) XDestroyWindow(display_, window_);
      if (font_ != nullptr && !font_queried_) XFreeFont(display_, font_);
    }
    XCloseDisplay(display_);
  }

  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // The answer, or nothing when the connection to the display was lost.
  std::optional<BoxResult> run() {
    std::optional<BoxResult> answer;
    // Ends at the first answer, or once connection_lost has set lost_.
    while (!answer && !lost_) {
      // XPending flushes the output and reads what has arrived without blocking.
      if (XPending(display_) == 0) {
        if (lost_) break;
        // A short wait, then look again: never block for good on a connection.
        pollfd descriptor{ConnectionNumber(display_), POLLIN, 0};
        poll(&descriptor, 1, poll_interval_ms);
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      // handle gives nothing for events that do not decide the box, so the loop goes on.
      answer = handle(event);
    }
    return answer;
  }

 private:
  // lost points at the lost_ member that was passed when the handler was registered.
  static void connection_lost(Display*, void* lost) { *static_cast<bool*>(lost) = true; }

  // Without any font, each byte counts as 6 pixels.
  int text_width(const std::string& line) const {
    return font_ != nullptr ? XTextWidth(font_, line.data(), static_cast<int>(line.size()))
                            : static_cast<int>(line.size()) * 6;
  }

  void layout() {
    ascent_ = font_ != nullptr ? font_->ascent : 10;
    // Ascent plus descent plus 2 pixels of leading: an ascent of 11 and a descent of 2 give 15.
    line_height_ = ascent_ + (font_ != nullptr ? font_->descent : 3) + 2;
    int text_w = 0;
    for (const std::string& line : lines_) text_w = std::max(text_w, text_width(line));

    if (kind_ == BoxButtons::ok) {
      buttons_.push_back({"OK", BoxResult::ok, 0, 0, 0, 0});
    } else {
      buttons_.push_back({"Yes", BoxResult::yes, 0, 0, 0, 0});
      buttons_.push_back({"No", BoxResult::no, 0, 0, 0, 0});
    }
    // Every button gets the same width: the widest label plus 24 pixels, but never less than 75.
    int button_w = button_min_width;
    for (const Button& button : buttons_) button_w = std::max(button_w, text_width(button.label) + 24);
    int button_h = line_height_ + 10;
    // Two buttons of 75 with a gap of 10 make a row of 160.
    int row_w = static_cast<int>(buttons_.size()) * button_w + static_cast<int>(buttons_.size() - 1) * button_gap;

    // The widest of the text block and the button row, each with its margins, and never narrower
    // than 220.
    width_ = std::max({text_w + 2 * margin, row_w + 2 * margin, 220});
    int text_h = static_cast<int>(lines_.size()) * line_height_;
    height_ = margin + text_h + margin + button_h + margin;
    // Centres the row: with a width of 220 and a row of 160, the buttons start at x 30 and x 115.
    int x = (width_ - row_w) / 2;
    for (Button& button : buttons_) {
      button.x = x;
      button.y = margin + text_h + margin;
      button.width = button_w;
      button.height = button_h;
      x += button_w + button_gap;
    }
  }

  void create_window(const std::string& title, bool system_modal) {
    Window root = RootWindow(display_, screen_);
    // Centred on the screen, and clamped to 0 when the box is larger than the screen.
    int x = std::max(0, (DisplayWidth(display_, screen_) - width_) / 2);
    int y = std::max(0, (DisplayHeight(display_, screen_) - height_) / 2);
    background_ = colour(display_, screen_, 0xF0F0, 0xF0F0, 0xF0F0, WhitePixel(display_, screen_));
    button_face_ = colour(display_, screen_, 0xE1E1, 0xE1E1, 0xE1E1, WhitePixel(display_, screen_));
    pressed_face_ = colour(display_, screen_, 0xC4C4, 0xD8D8, 0xF0F0, WhitePixel(display_, screen_));
    foreground_ = BlackPixel(display_, screen_);

    XSetWindowAttributes attributes{};
    attributes.background_pixel = background_;
    // StructureNotifyMask delivers MapNotify, on which handle moves the focus to the window.
    attributes.event_mask =
        ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
    window_ = XCreateWindow(display_, root, x, y, static_cast<unsigned>(width_), static_cast<unsigned>(height_), 0,
                            CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);

    // WM_NAME takes the raw title bytes; _NET_WM_NAME below takes their UTF-8 form.
    XStoreName(display_, window_, title.c_str());
    std::string utf8_title = latin1_to_utf8(title);
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False),
                    XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8_title.data()), static_cast<int>(utf8_title.size()));

    XClassHint class_hint{const_cast<char*>("voran"), const_cast<char*>("Voran")};
    XSetClassHint(display_, window_, &class_hint);

    XWMHints wm_hints{};
    wm_hints.flags = InputHint | StateHint;
    wm_hints.input = True;
    wm_hints.initial_state = NormalState;
    XSetWMHints(display_, window_, &wm_hints);

    // A fixed size, placed where the box asks: centred on the screen.
    XSizeHints size_hints{};
    size_hints.flags = PPosition | PSize | PMinSize | PMaxSize;
    size_hints.x = x;
    size_hints.y = y;
    size_hints.width = size_hints.min_width = size_hints.max_width = width_;
    size_hints.height = size_hints.min_height = size_hints.max_height = height_;
    XSetWMNormalHints(display_, window_, &size_hints);

    delete_window_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    // With WM_DELETE_WINDOW listed, the window manager sends a ClientMessage for the close button
    // rather than destroying the window.
    XSetWMProtocols(display_, window_, &delete_window_, 1);

    long pid = static_cast<long>(getpid());
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    set_atom_list(display_, window_, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DIALOG"});
    // Only a system-modal box asks to stay above other windows.
    if (system_modal) set_atom_list(display_, window_, "_NET_WM_STATE", {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_MODAL"});

    gc_ = XCreateGC(display_, window_, 0, nullptr);
    // A queried default font has no fid loaded here; a fresh GC already draws with the server's
    // default font.
    if (font_ != nullptr && !font_queried_) XSetFont(display_, gc_, font_->fid);

    // Drawing waits for the first Expose, and the focus waits for MapNotify.
    XMapRaised(display_, window_);
    XFlush(display_);
  }

  // Repaints everything each time: the background, the text lines from margin plus ascent
  // downwards, then each button with its face, border, focus frames and centred label.
  void draw() {
    XSetForeground(display_, gc_, background_);
    XFillRectangle(display_, window_, gc_, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
    XSetForeground(display_, gc_, foreground_);
    int y = margin + ascent_;
    for (const std::string& line : lines_) {
      XDrawString(display_, window_, gc_, margin, y, line.data(), static_cast<int>(line.size()));
      y += line_height_;
    }
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
      const Button& button = buttons_[i];
      // The armed button shows the pressed colour until the mouse button is released.
      XSetForeground(display_, gc_, static_cast<int>(i) == armed_ ? pressed_face_ : button_face_);
      XFillRectangle(display_, window_, gc_, button.x, button.y, static_cast<unsigned>(button.width),
                     static_cast<unsigned>(button.height));
      XSetForeground(display_, gc_, foreground_);
      XDrawRectangle(display_, window_, gc_, button.x, button.y, static_cast<unsigned>(button.width - 1),
                     static_cast<unsigned>(button.height - 1));
      if (static_cast<int>(i) == focus_) {
        // The button that Enter presses.
        XDrawRectangle(display_, window_, gc_, button.x + 1, button.y + 1, static_cast<unsigned>(button.width - 3),
                       static_cast<unsigned>(button.height - 3));
        XDrawRectangle(display_, window_, gc_, button.x + 4, button.y + 4, static_cast<unsigned>(button.width - 9),
                       static_cast<unsigned>(button.height - 9));
      }
      int label_w = text_width(button.label);
      int label_x = button.x + (button.width - label_w) / 2;
      // Centres the line box in the button: with a height of 25 and a line height of 15, the
      // baseline sits at 5 plus the ascent plus 1.
      int label_y = button.y + (button.height - line_height_) / 2 + ascent_ + 1;
      XDrawString(display_, window_, gc_, label_x, label_y, button.label, static_cast<int>(std::string(button.label).size()));
    }
    XFlush(display_);
  }

  void take_focus() {
    // Only a viewable window may take the focus (else the server answers with
    // an error, and Xlib's default handler would end the process).
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window_, &attributes) && attributes.map_state == IsViewable) {
      XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    }
  }

  std::optional<BoxResult> on_key(XKeyEvent& key) {
    char bytes[8];
    KeySym symbol = NoSymbol;
    // The symbol comes from the event's keycode under its modifier state; the bytes are not used.
    XLookupString(&key, bytes, sizeof bytes, &symbol, nullptr);
    bool yes_no = kind_ == BoxButtons::yes_no;
    switch (symbol) {
      case XK_Return:
      case XK_KP_Enter:
      case XK_space:
        // focus_ is always a valid index: it starts at 0 and changes only modulo the button count,
        // or to the index of a clicked button.
        return buttons_[static_cast<std::size_t>(focus_)].result;
      case XK_Escape:
        return yes_no ? BoxResult::no : BoxResult::ok;
      case XK_y:
      case XK_Y:
        if (yes_no) return BoxResult::yes;
        break;
      case XK_n:
      case XK_N:
        if (yes_no) return BoxResult::no;
        break;
      case XK_Tab:
      case XK_ISO_Left_Tab:
      case XK_Left:
      case XK_Right:
      case XK_Up:
      case XK_Down:
        // Every navigation key moves to the next button and wraps: in a Yes/No box it toggles, and
        // with OK alone it stays 0.
        focus_ = (focus_ + 1) % static_cast<int>(buttons_.size());
        draw();
        break;
      default:
        break;
    }
    return std::nullopt;
  }

  int button_at(int x, int y) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
      if (buttons_[i].contains(x, y)) return static_cast<int>(i);
    }
    // -1 when the point is on no button.
    return -1;
  }

  std::optional<BoxResult> handle(XEvent& event) {
    switch (event.type) {
      case Expose:
        // A count of 0 marks the last Expose of a series, so one full redraw covers them all.
        if (event.xexpose.count == 0) draw();
        break;
      case MapNotify:
        take_focus();
        break;
      case KeyPress:
        return on_key(event.xkey);
      case ButtonPress:
        if (event.xbutton.button == Button1) {
          // Arms the button under the pointer, or -1 when there is none, and a hit also becomes
          // the focused button.
          armed_ = button_at(event.xbutton.x, event.xbutton.y);
          if (armed_ >= 0) focus_ = armed_;
          draw();
        }
        break;
      case ButtonRelease:
        if (event.xbutton.button == Button1 && armed_ >= 0) {
          int released = button_at(event.xbutton.x, event.xbutton.y);
          int armed = armed_;
          armed_ = -1;
          // A click counts only when it is released over the button it was pressed on; otherwise
          // the button is disarmed and repainted.
          if (released == armed) return buttons_[static_cast<std::size_t>(armed)].result;
          draw();
        }
        break;
      case ClientMessage:
        // The window's close button: the answer that Escape gives.
        if (static_cast<Atom>(event.xclient.data.l[0]) == delete_window_) {
          return kind_ == BoxButtons::yes_no ? BoxResult::no : BoxResult::ok;
        }
        break;
      default:
        break;
    }
    return std::nullopt;
  }

  Display* display_;
  int screen_;
  std::vector<std::string> lines_;
  BoxButtons kind_;
  bool lost_ = false;
  XFontStruct* font_ = nullptr;
  bool font_queried_ = false;  // font_ describes the default font, loaded by nobody
  Window window_ = 0;
  GC gc_ = nullptr;
  Atom delete_window_ = 0;
  unsigned long background_ = 0, button_face_ = 0, pressed_face_ = 0, foreground_ = 0;
  std::vector<Button> buttons_;
  int width_ = 0, height_ = 0, ascent_ = 0, line_height_ = 0;
  int focus_ = 0;   // the default button: OK or Yes
  int armed_ = -1;  // the button under a held mouse button
};

}  // namespace

// Gives nothing when no display opens or when the connection is lost while the box is up.
std::optional<BoxResult> x11_message_box(const std::string& title, const std::string& text, BoxButtons buttons,
                                         bool system_modal) {
  // A connection of its own: the main thread keeps using SDL's meanwhile.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return std::nullopt;
  // The Dialog takes over display; its destructor closes it on every way out of run.
  Dialog dialog(display, title, text, buttons, system_modal);
  return dialog.run();
}

}  // namespace voran::platform
