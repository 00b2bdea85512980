#include "platform/x11/x11_ime_manager.h"

#include <SDL/SDL.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/ime_composition.h"
#include "platform/ime_manager.h"
#include "platform/ime_trace.h"
#include "platform/internal_fault.h"
#include "platform/key_release_book.h"
#include "platform/keyboard_hook.h"

namespace voran::platform {

namespace {

std::u32string decode(const char* text, std::size_t size, const char* codeset) {
  std::u32string out;
  iconv_t converter = iconv_open("UTF-32LE", codeset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return out;
  std::vector<char> bytes(size * 4 + 4);
  char* in = const_cast<char*>(text);
  std::size_t in_left = size;
  char* to = bytes.data();
  std::size_t to_left = bytes.size();
  // An undecodable byte ends the text: what came before it is kept.
  iconv(converter, &in, &in_left, &to, &to_left);
  iconv_close(converter);
  const std::size_t produced = bytes.size() - to_left;
  for (std::size_t i = 0; i + 3 < produced; i += 4) {
    auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[i + k])); };
    out += b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
  }
  return out;
}

std::uint32_t feedback_of(XIMFeedback feedback) {
  return ((feedback & XIMReverse) != 0 ? feedback_reverse : 0) |
         ((feedback & XIMUnderline) != 0 ? feedback_underline : 0) |
         ((feedback & XIMHighlight) != 0 ? feedback_highlight : 0);
}

// "@im=NAME" out of a modifier list; empty when none is named.
std::string input_method_name(const char* modifiers) {
  const char* at = std::strstr(modifiers, "@im=");
  if (at == nullptr) return {};
  at += 4;
  return std::string(at, std::strcspn(at, "@"));
}

// Whether the server NAME runs: servers list themselves on the root window
// and own a selection of their name. A server that died leaves its name in
// the list; without one, Xlib would fall back to its own compose handling,
// which the keyboard hook does itself.
bool server_runs(Display* display, const std::string& name) {
  const std::string wanted = "@server=" + name;
  Atom selection = XInternAtom(display, wanted.c_str(), True);
  if (selection == None || XGetSelectionOwner(display, selection) == None) return false;
  Atom servers = XInternAtom(display, "XIM_SERVERS", True);
  if (servers == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), servers, 0, 1024, False, XA_ATOM, &type, &format,
                         &count, &after, &data) != Success ||
      data == nullptr) {
    return false;
  }
  bool found = false;
  const auto* atoms = reinterpret_cast<const Atom*>(data);
  for (unsigned long i = 0; i < count && !found; ++i) {
    char* atom_name = XGetAtomName(display, atoms[i]);
    if (atom_name != nullptr) {
      found = wanted == atom_name;
      XFree(atom_name);
    }
  }
  XFree(data);
  return found;
}

bool same_key(const XKeyEvent& a, const XKeyEvent& b) {
  return a.type == b.type && a.keycode == b.keycode && a.time == b.time && a.state == b.state;
}

// The key event as the release bookkeeping keeps it: all but the display.
KeyEventRecord record_of(const XKeyEvent& key) {
  KeyEventRecord record;
  record.press = key.type == KeyPress;
  record.keycode = key.keycode;
  record.time = key.time;
  record.state = key.state;
  record.serial = key.serial;
  record.send_event = key.send_event;
  record.window = key.window;
  record.root = key.root;
  record.subwindow = key.subwindow;
  record.x = key.x;
  record.y = key.y;
  record.x_root = key.x_root;
  record.y_root = key.y_root;
  record.same_screen = key.same_screen;
  return record;
}

// The kept event again, on display.
XEvent event_of(const KeyEventRecord& record, Display* display) {
  XEvent event{};
  XKeyEvent& key = event.xkey;
  key.type = record.press ? KeyPress : KeyRelease;
  key.serial = record.serial;
  key.send_event = record.send_event;
  key.display = display;
  key.window = record.window;
  key.root = record.root;
  key.subwindow = record.subwindow;
  key.time = record.time;
  key.x = record.x;
  key.y = record.y;
  key.x_root = record.x_root;
  key.y_root = record.y_root;
  key.state = record.state;
  key.keycode = record.keycode;
  key.same_screen = record.same_screen;
  return event;
}

void trace_key(const KeyEventRecord& key, const char* what) {
  if (!ime_tracing()) return;
  trace_ime(std::string("key ") + (key.press ? "press " : "release ") + std::to_string(key.keycode) + ' ' + what +
            ' ' + std::to_string(key.time));
}

// The key that ended a composition reaches the window as a key without a
// symbol, as the input-method manager's processed key does: the keyboard's
// composition state waits for its down and up.
void send_processed_key() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  SDL_PushEvent(&event);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  SDL_PushEvent(&event);
}

// The bridge between the window and the X input method. All of it belongs to
// the thread that reads the X events (the main thread: SDL's reading runs the
// key filter, the event pass the messages); it checks that it is not used
// from another. Only the pre-edit's reads, which keep a lock of their own,
// serve any thread.
class XimBridge final : public InputContext {
 public:
  void open(const char* modifiers);
  void attach(Display* sdl_display, Window window);
  KeyFilter filter(const XKeyEvent& key, bool keys_queued);

  std::int32_t composition_bytes(std::uint32_t index, void* buffer, std::uint32_t bytes) override {
    return preedit_.composition_bytes(index, buffer, bytes);
  }
  std::int32_t composition_units(std::uint32_t index, void* buffer, std::uint32_t bytes) override {
    return preedit_.composition_units(index, buffer, bytes);
  }
  bool open_status() override { return preedit_.open_status(); }
  bool next_message(WindowMessage& message) override;

 private:
  // Xlib converts the input method's texts with the character functions of
  // the calling thread: they must run in the input method's locale.
  class CtypeScope {
   public:
    explicit CtypeScope(locale_t ctype) : previous_(uselocale(ctype != nullptr ? ctype : LC_GLOBAL_LOCALE)) {}
    ~CtypeScope() { uselocale(previous_); }
    CtypeScope(const CtypeScope&) = delete;
    CtypeScope& operator=(const CtypeScope&) = delete;

   private:
    locale_t previous_;
  };

  // In every build: another thread here would race the X connection and the
  // key bookkeeping, with faults far from their cause.
  void owned() const {
    if (owner_ != std::this_thread::get_id()) internal_fault("the input-method bridge was used off its thread");
  }
  bool open_input_method();
  void create_context();
  XIC make_context(XIMStyle style, bool with_state);
  void set_focus(bool focused);
  void take_commit(XKeyEvent& key);
  void drain();
  void put_back_late_keys();
  void dispatch_sent_messages(bool keys_queued);
  void trace_preedit();

  // Xlib's callbacks; client data is the bridge.
  static Bool on_preedit_start(XIC, XPointer client, XPointer);
  static void on_preedit_done(XIC, XPointer client, XPointer);
  static void on_preedit_draw(XIC, XPointer client, XPointer data);
  static void on_preedit_caret(XIC, XPointer client, XPointer data);
  static void on_preedit_state(XIC, XPointer client, XPointer data);
  static void on_destroyed(XIM, XPointer client, XPointer);
  static void on_instantiated(Display*, XPointer client, XPointer);

  std::thread::id owner_;
  Display* display_ = nullptr;  // ours: the input method's traffic and the window's focus
  std::string modifiers_;       // as XMODIFIERS gave them
  std::string name_;            // of the input method
  bool watching_ = false;       // for a server's arrival
  bool arrived_ = false;        // a server listed itself since the last look
  bool lost_ = false;           // the server died since the last look
  XIM im_ = nullptr;
  XIC ic_ = nullptr;
  locale_t ctype_ = nullptr;  // the locale the input method was opened in
  std::string codeset_;       // of its multibyte texts
  Display* sdl_display_ = nullptr;
  Window window_ = 0;
  bool focused_ = false;
  bool in_hook_ = false;
  PreeditContext preedit_;
  // The key event handed to the input method, and whether it came back.
  XKeyEvent pending_{};
  bool awaiting_ = false;
  bool returned_ = false;
  // Which releases SDL gets. Keys handed back late (by a server that
  // answers after the filter returned) go to SDL's queue each with a
  // release, or SDL's key repeat would run on.
  KeyReleaseBook releases_;
};

XimBridge bridge;

// --- Opening ----------------------------------------------------------------

void XimBridge::open(const char* modifiers) {
  const std::string name = input_method_name(modifiers);
  if (name.empty() || display_ != nullptr) return;
  modifiers_ = modifiers;
  name_ = name;
  // SDL would open the named input method on its own connection, with a key
  // handling of its own that loses key releases to a server answering late
  // (a key then repeats by itself). Only this bridge talks to the server; when
  // it cannot, keys go to the window directly.
  setenv("XMODIFIERS", "@im=none", 1);
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) return;
  owner_ = std::this_thread::get_id();
  open_input_method();
}

// Opens the input method if its server runs; else asks to hear of a server
// that lists itself. False when none was opened. Xlib binds both to the
// locale in force, which is the user's only for the call: the process goes on
// in the locale it had.
bool XimBridge::open_input_method() {
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, "") != nullptr && XSupportsLocale() &&
      XSetLocaleModifiers(modifiers_.c_str()) != nullptr) {
    codeset_ = nl_langinfo(CODESET);
    if (server_runs(display_, name_)) im_ = XOpenIM(display_, nullptr, nullptr, nullptr);
    if (im_ != nullptr && ctype_ == nullptr) ctype_ = newlocale(LC_CTYPE_MASK, "", nullptr);
    if (im_ == nullptr) {
      // Xlib tells of an arrival once per registration (and at once, if the
      // server already runs): a fresh one for each wait.
      const auto client = reinterpret_cast<XPointer>(this);
      if (watching_) XUnregisterIMInstantiateCallback(display_, nullptr, nullptr, nullptr, on_instantiated, client);
      watching_ =
          XRegisterIMInstantiateCallback(display_, nullptr, nullptr, nullptr, on_instantiated, client) != False;
      trace_ime(watching_ ? "server awaited" : "server not awaited");
    }
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  if (im_ != nullptr && ctype_ == nullptr) {
    XCloseIM(im_);
    im_ = nullptr;
  }
  if (im_ == nullptr) return false;
  XIMCallback destroyed{reinterpret_cast<XPointer>(this), on_destroyed};
  XSetIMValues(im_, XNDestroyCallback, &destroyed, nullptr);
  trace_ime("server up");
  return true;
}

void XimBridge::attach(Display* sdl_display, Window window) {
  if (display_ == nullptr || window_ != 0) return;
  owned();
  sdl_display_ = sdl_display;
  window_ = window;
  XSelectInput(display_, window, FocusChangeMask);
  // The context serves from now on even without a server: its event pass
  // reads our connection, where a server's arrival shows.
  set_desktop_input_context(this);
  if (im_ != nullptr) create_context();
  XFlush(display_);
}

XIC XimBridge::make_context(XIMStyle style, bool with_state) {
  const auto client = reinterpret_cast<XPointer>(this);
  XICCallback start{client, on_preedit_start};
  XIMCallback done{client, reinterpret_cast<XIMProc>(on_preedit_done)};
  XIMCallback draw{client, reinterpret_cast<XIMProc>(on_preedit_draw)};
  XIMCallback caret{client, reinterpret_cast<XIMProc>(on_preedit_caret)};
  XIMCallback state{client, reinterpret_cast<XIMProc>(on_preedit_state)};
  if ((style & XIMPreeditCallbacks) == 0) {
    return XCreateIC(im_, XNInputStyle, style, XNClientWindow, window_, XNFocusWindow, window_, nullptr);
  }
  XVaNestedList callbacks =
      with_state ? XVaCreateNestedList(0, XNPreeditStartCallback, &start, XNPreeditDoneCallback, &done,
                                       XNPreeditDrawCallback, &draw, XNPreeditCaretCallback, &caret,
                                       XNPreeditStateNotifyCallback, &state, nullptr)
                 : XVaCreateNestedList(0, XNPreeditStartCallback, &start, XNPreeditDoneCallback, &done,
                                       XNPreeditDrawCallback, &draw, XNPreeditCaretCallback, &caret, nullptr);
  XIC ic = XCreateIC(im_, XNInputStyle, style, XNClientWindow, window_, XNFocusWindow, window_,
                     XNPreeditAttributes, callbacks, nullptr);
  XFree(callbacks);
  return ic;
}

void XimBridge::create_context() {
  CtypeScope scope(ctype_);
  XIMStyles* styles = nullptr;
  if (XGetIMValues(im_, XNQueryInputStyle, &styles, nullptr) != nullptr || styles == nullptr) return;
  // On the spot first; else a style in which the server shows the pre-edit
  // itself and only the committed text comes here.
  const XIMStyle preferred[] = {XIMPreeditCallbacks | XIMStatusNothing, XIMPreeditCallbacks | XIMStatusNone,
                                XIMPreeditNothing | XIMStatusNothing,   XIMPreeditNothing | XIMStatusNone,
                                XIMPreeditNone | XIMStatusNothing,      XIMPreeditNone | XIMStatusNone};
  XIMStyle style = 0;
  for (XIMStyle wanted : preferred) {
    for (unsigned short i = 0; i < styles->count_styles && style == 0; ++i) {
      if (styles->supported_styles[i] == wanted) style = wanted;
    }
    if (style != 0) break;
  }
  XFree(styles);
  if (style == 0) return;
  ic_ = make_context(style, true);
  if (ic_ == nullptr) ic_ = make_context(style, false);
  if (ic_ == nullptr) return;
  focused_ = false;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  if (focus == window_) set_focus(true);
  XFlush(display_);
}

// --- Callbacks (inside Xlib's reading of our connection) --------------------

void XimBridge::trace_preedit() {
  if (ime_tracing()) trace_ime("preedit " + preedit_.describe());
}

// Its result is the longest pre-edit wanted: -1, no limit.
Bool XimBridge::on_preedit_start(XIC, XPointer client, XPointer) {
  auto& self = *reinterpret_cast<XimBridge*>(client);
  self.owned();
  self.preedit_.start();
  self.trace_preedit();
  return -1;
}

void XimBridge::on_preedit_done(XIC, XPointer client, XPointer) {
  auto& self = *reinterpret_cast<XimBridge*>(client);
  self.owned();
  self.preedit_.done();
  trace_ime("done");
}

void XimBridge::on_preedit_draw(XIC, XPointer client, XPointer data) {
  auto& self = *reinterpret_cast<XimBridge*>(client);
  self.owned();
  const auto* draw = reinterpret_cast<const XIMPreeditDrawCallbackStruct*>(data);
  PreeditDraw change{draw->caret, draw->chg_first, draw->chg_length, std::nullopt};
  if (draw->text != nullptr) {
    const XIMText& text = *draw->text;
    PreeditText converted;
    converted.length = text.length;
    if (text.feedback != nullptr) {
      for (unsigned short i = 0; i < text.length; ++i) converted.feedback.push_back(feedback_of(text.feedback[i]));
    }
    if (text.encoding_is_wchar && text.string.wide_char != nullptr) {
      std::u32string characters;
      for (unsigned short i = 0; i < text.length && text.string.wide_char[i] != 0; ++i) {
        characters += static_cast<char32_t>(text.string.wide_char[i]);
      }
      converted.characters = characters;
    } else if (!text.encoding_is_wchar && text.string.multi_byte != nullptr) {
      converted.characters =
          decode(text.string.multi_byte, std::strlen(text.string.multi_byte), self.codeset_.c_str());
    }
    change.text = std::move(converted);
  }
  self.preedit_.draw(change);
  self.trace_preedit();
}

void XimBridge::on_preedit_caret(XIC, XPointer client, XPointer data) {
  auto& self = *reinterpret_cast<XimBridge*>(client);
  self.owned();
  const auto* caret = reinterpret_cast<const XIMPreeditCaretCallbackStruct*>(data);
  switch (caret->direction) {
    case XIMAbsolutePosition: self.preedit_.move_caret(CaretMove::absolute, caret->position); break;
    case XIMForwardChar: self.preedit_.move_caret(CaretMove::forward, 0); break;
    case XIMBackwardChar: self.preedit_.move_caret(CaretMove::backward, 0); break;
    case XIMLineStart: self.preedit_.move_caret(CaretMove::line_start, 0); break;
    case XIMLineEnd: self.preedit_.move_caret(CaretMove::line_end, 0); break;
    default: break;  // word and line moves: the next draw places the caret
  }
  self.trace_preedit();
}

void XimBridge::on_preedit_state(XIC, XPointer client, XPointer data) {
  auto& self = *reinterpret_cast<XimBridge*>(client);
  self.owned();
  const auto* state = reinterpret_cast<const XIMPreeditStateNotifyCallbackStruct*>(data);
  if (state->state == XIMPreeditEnable) self.preedit_.set_open(true);
  if (state->state == XIMPreeditDisable) self.preedit_.set_open(false);
}

// The server went away: its input method and context are gone with it. A
// composition it left open ends, or the keyboard would wait for it for ever;
// keys go to SDL directly until a server lists itself again.
void XimBridge::on_destroyed(XIM, XPointer client, XPointer) {
  auto& self = *reinterpret_cast<XimBridge*>(client);
  self.owned();
  self.ic_ = nullptr;
  self.im_ = nullptr;
  self.focused_ = false;
  self.awaiting_ = false;
  self.lost_ = true;
  self.preedit_.done();
  trace_ime("server gone");
}

// A server listed itself: it is taken up once Xlib is done reading.
void XimBridge::on_instantiated(Display*, XPointer client, XPointer) {
  auto& self = *reinterpret_cast<XimBridge*>(client);
  self.owned();
  self.arrived_ = true;
  trace_ime("server listed");
}

// --- Our connection ---------------------------------------------------------

void XimBridge::set_focus(bool focused) {
  if (ic_ == nullptr || focused == focused_) return;
  focused_ = focused;
  if (focused) {
    XSetICFocus(ic_);
  } else {
    XUnsetICFocus(ic_);
  }
}

void XimBridge::take_commit(XKeyEvent& key) {
  if (ic_ == nullptr) return;
  std::vector<char> text(64);
  KeySym symbol = NoSymbol;
  Status status = 0;
  int size = Xutf8LookupString(ic_, &key, text.data(), static_cast<int>(text.size()), &symbol, &status);
  if (status == XBufferOverflow) {
    text.resize(static_cast<std::size_t>(size) + 1);
    size = Xutf8LookupString(ic_, &key, text.data(), static_cast<int>(text.size()), &symbol, &status);
  }
  if ((status == XLookupChars || status == XLookupBoth) && size > 0) {
    const std::u32string committed = decode(text.data(), static_cast<std::size_t>(size), "UTF-8");
    preedit_.commit(committed);
    if (ime_tracing()) trace_ime("commit " + to_utf8(committed));
  }
}

// Reads what arrived on our connection: the input method's messages (which
// run the callbacks), focus changes, commits, keys handed back and the
// arrival of a server.
void XimBridge::drain() {
  owned();
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (XFilterEvent(&event, None)) continue;
    switch (event.type) {
      case FocusIn:
        if (event.xfocus.window == window_ && event.xfocus.detail != NotifyPointer) set_focus(true);
        break;
      case FocusOut:
        if (event.xfocus.window == window_ && event.xfocus.detail != NotifyPointer &&
            event.xfocus.detail != NotifyInferior) {
          set_focus(false);
        }
        break;
      case KeyPress:
      case KeyRelease:
        if (event.xkey.keycode == 0) {
          // A committed text arrives as a key event without a key.
          if (event.type == KeyPress) take_commit(event.xkey);
        } else if (awaiting_ && same_key(event.xkey, pending_)) {
          returned_ = true;
        } else {
          releases_.handed_back_late(record_of(event.xkey));
        }
        break;
      default:
        break;
    }
  }
  // Both outside Xlib's reading: the next server is waited for, or taken up.
  if (lost_ || arrived_) {
    lost_ = false;
    arrived_ = false;
    if (im_ == nullptr && open_input_method() && window_ != 0) create_context();
  }
}

// Keys handed back late go to SDL's queue, in their order, a press with its
// release. Not while SDL reads its connection (the hook): its lock is held
// then.
void XimBridge::put_back_late_keys() {
  for (const KeyEventRecord& key : releases_.late_keys()) trace_key(key, "late");
  const std::vector<KeyEventRecord> keys = releases_.take_late_keys();
  // Each goes to the front of the queue: the last first.
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    XEvent event = event_of(*key, sdl_display_);
    XPutBackEvent(sdl_display_, &event);
  }
}

bool XimBridge::next_message(WindowMessage& message) {
  if (!in_hook_ && display_ != nullptr) {
    owned();
    CtypeScope scope(ctype_);
    drain();
    put_back_late_keys();
  }
  if (!preedit_.next_message(message)) return false;
  if (message.message == wm_ime_endcomposition) send_processed_key();
  return true;
}

// The messages of the callbacks so far go to the window at once, so that the
// keys read after them meet the composition state they set; but not past a
// key that is read and not yet handled by the window (keys_queued: in SDL's
// connection; or in SDL's own queue), which must meet the state before them.
// Those messages wait for the next event pass.
void XimBridge::dispatch_sent_messages(bool keys_queued) {
  SDL_Event queued[1];
  if (keys_queued || SDL_PeepEvents(queued, 1, SDL_PEEKEVENT, SDL_KEYDOWNMASK | SDL_KEYUPMASK) != 0) return;
  WindowMessage message;
  while (next_message(message)) dispatch_window_message(message);
}

KeyFilter XimBridge::filter(const XKeyEvent& key, bool keys_queued) {
  if (display_ == nullptr) return KeyFilter::pass;
  owned();
  CtypeScope scope(ctype_);
  in_hook_ = true;
  drain();
  dispatch_sent_messages(keys_queued);
  // A key delivered to the window is proof of its focus, whatever the focus
  // events said (without a window manager, focus follows the pointer).
  if (ic_ != nullptr && !focused_) set_focus(true);
  bool taken = false;
  if (ic_ != nullptr) {
    XEvent copy{};
    copy.xkey = key;
    copy.xkey.display = display_;
    copy.xkey.window = window_;
    pending_ = copy.xkey;
    awaiting_ = true;
    returned_ = false;
    // A server that answers at once has done so when the filter returns;
    // one that answers late hands the key back later (late_keys_).
    if (XFilterEvent(&copy, window_)) {
      drain();
      taken = !returned_;
    }
    awaiting_ = false;
    dispatch_sent_messages(keys_queued);
  }
  in_hook_ = false;
  const KeyEventRecord record = record_of(key);
  if (key.type == KeyPress) {
    releases_.press_filtered(key.keycode, !taken);
    trace_key(record, taken ? "taken" : "passed");
    return taken ? KeyFilter::consume : KeyFilter::pass;
  }
  const bool passed = releases_.release_filtered(record);
  trace_key(record, passed ? "passed" : "held");
  return passed ? KeyFilter::pass : KeyFilter::consume;
}

}  // namespace

void open_desktop_input_method() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && std::strcmp(driver, "x11") != 0) return;
  const char* modifiers = std::getenv("XMODIFIERS");
  if (modifiers != nullptr) bridge.open(modifiers);
}

void attach_x11_input_method(Display* sdl_display, Window window) { bridge.attach(sdl_display, window); }

KeyFilter filter_x11_key_event(const XKeyEvent& key, bool keys_queued) { return bridge.filter(key, keys_queued); }

}  // namespace voran::platform
