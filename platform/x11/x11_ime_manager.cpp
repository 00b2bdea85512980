#include "platform/x11/x11_ime_manager.h"

#include <SDL/SDL.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <bitset>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ime_composition.h"
#include "platform/ime_manager.h"
#include "platform/ime_trace.h"
#include "platform/keyboard_hook.h"

namespace voran::platform {

namespace {

struct XInputMethod {
  Display* display = nullptr;  // ours: the input method's traffic and the window's focus
  XIM im = nullptr;
  XIC ic = nullptr;
  locale_t ctype = nullptr;  // the locale the input method was opened in
  std::string codeset;       // of its multibyte texts
  Display* sdl_display = nullptr;
  Window window = 0;
  bool focused = false;
  bool in_hook = false;
  // The key event handed to the input method, and whether it came back.
  XKeyEvent pending{};
  bool awaiting = false;
  bool returned = false;
  std::bitset<256> press_passed = std::bitset<256>().set();
  // Keys the input method handed back late (servers that answer later), and
  // the releases held back meanwhile: a press handed back late goes to SDL
  // with its release.
  std::vector<XEvent> late_keys;
  XEvent held_release[256] = {};
};

XInputMethod xim;
PreeditContext preedit;

// Xlib converts the input method's texts with the character functions of the
// calling thread: they must run in the input method's locale.
class CtypeScope {
 public:
  CtypeScope() : previous_(uselocale(xim.ctype)) {}
  ~CtypeScope() { uselocale(previous_); }
  CtypeScope(const CtypeScope&) = delete;
  CtypeScope& operator=(const CtypeScope&) = delete;

 private:
  locale_t previous_;
};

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

// --- Pre-edit callbacks (inside Xlib's reading of our connection) ----------

void trace_preedit() {
  if (ime_tracing()) trace_ime("preedit " + preedit.describe());
}

// Its result is the longest pre-edit wanted: -1, no limit.
Bool on_preedit_start(XIC, XPointer, XPointer) {
  preedit.start();
  trace_preedit();
  return -1;
}

void on_preedit_done(XIC, XPointer, XPointer) {
  preedit.done();
  trace_ime("done");
}

std::uint32_t feedback_of(XIMFeedback feedback) {
  return ((feedback & XIMReverse) != 0 ? feedback_reverse : 0) |
         ((feedback & XIMUnderline) != 0 ? feedback_underline : 0) |
         ((feedback & XIMHighlight) != 0 ? feedback_highlight : 0);
}

void on_preedit_draw(XIC, XPointer, XPointer data) {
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
          decode(text.string.multi_byte, std::strlen(text.string.multi_byte), xim.codeset.c_str());
    }
    change.text = std::move(converted);
  }
  preedit.draw(change);
  trace_preedit();
}

void on_preedit_caret(XIC, XPointer, XPointer data) {
  const auto* caret = reinterpret_cast<const XIMPreeditCaretCallbackStruct*>(data);
  switch (caret->direction) {
    case XIMAbsolutePosition: preedit.move_caret(CaretMove::absolute, caret->position); break;
    case XIMForwardChar: preedit.move_caret(CaretMove::forward, 0); break;
    case XIMBackwardChar: preedit.move_caret(CaretMove::backward, 0); break;
    case XIMLineStart: preedit.move_caret(CaretMove::line_start, 0); break;
    case XIMLineEnd: preedit.move_caret(CaretMove::line_end, 0); break;
    default: break;  // word and line moves: the next draw places the caret
  }
  trace_preedit();
}

void on_preedit_state(XIC, XPointer, XPointer data) {
  const auto* state = reinterpret_cast<const XIMPreeditStateNotifyCallbackStruct*>(data);
  if (state->state == XIMPreeditEnable) preedit.set_open(true);
  if (state->state == XIMPreeditDisable) preedit.set_open(false);
}

// The server went away: its input method and context are gone with it. A
// composition it left open ends, or the keyboard would wait for it for ever;
// keys go to SDL directly from now on.
void on_input_method_destroyed(XIM, XPointer, XPointer) {
  xim.ic = nullptr;
  xim.im = nullptr;
  xim.focused = false;
  preedit.done();
}

// --- Our connection ---------------------------------------------------------

void set_focus(bool focused) {
  if (xim.ic == nullptr || focused == xim.focused) return;
  xim.focused = focused;
  if (focused) {
    XSetICFocus(xim.ic);
  } else {
    XUnsetICFocus(xim.ic);
  }
}

void take_commit(XKeyEvent& key) {
  if (xim.ic == nullptr) return;
  std::vector<char> text(64);
  KeySym symbol = NoSymbol;
  Status status = 0;
  int size = Xutf8LookupString(xim.ic, &key, text.data(), static_cast<int>(text.size()), &symbol, &status);
  if (status == XBufferOverflow) {
    text.resize(static_cast<std::size_t>(size) + 1);
    size = Xutf8LookupString(xim.ic, &key, text.data(), static_cast<int>(text.size()), &symbol, &status);
  }
  if ((status == XLookupChars || status == XLookupBoth) && size > 0) {
    const std::u32string committed = decode(text.data(), static_cast<std::size_t>(size), "UTF-8");
    preedit.commit(committed);
    if (ime_tracing()) trace_ime("commit " + to_utf8(committed));
  }
}

bool same_key(const XKeyEvent& a, const XKeyEvent& b) {
  return a.type == b.type && a.keycode == b.keycode && a.time == b.time && a.state == b.state;
}

// Reads what arrived on our connection: the input method's messages (which
// run the callbacks), focus changes, commits and keys handed back.
void drain() {
  while (XPending(xim.display) > 0) {
    XEvent event;
    XNextEvent(xim.display, &event);
    if (XFilterEvent(&event, None)) continue;
    switch (event.type) {
      case FocusIn:
        if (event.xfocus.window == xim.window && event.xfocus.detail != NotifyPointer) set_focus(true);
        break;
      case FocusOut:
        if (event.xfocus.window == xim.window && event.xfocus.detail != NotifyPointer &&
            event.xfocus.detail != NotifyInferior) {
          set_focus(false);
        }
        break;
      case KeyPress:
      case KeyRelease:
        if (event.xkey.keycode == 0) {
          // A committed text arrives as a key event without a key.
          if (event.type == KeyPress) take_commit(event.xkey);
        } else if (xim.awaiting && same_key(event.xkey, xim.pending)) {
          xim.returned = true;
        } else {
          xim.late_keys.push_back(event);
        }
        break;
      default:
        break;
    }
  }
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

// Keys handed back late go to SDL's queue, in their order. Not while SDL
// reads its connection (the hook): its lock is held then.
void trace_key(const XEvent& event, const char* what) {
  if (!ime_tracing()) return;
  trace_ime(std::string("key ") + (event.type == KeyPress ? "press " : "release ") +
            std::to_string(event.xkey.keycode) + ' ' + what + ' ' + std::to_string(event.xkey.time));
}

void put_back_late_keys() {
  // Each goes to the front of the queue: the last first.
  for (auto key = xim.late_keys.rbegin(); key != xim.late_keys.rend(); ++key) {
    XEvent event = *key;
    event.xany.display = xim.sdl_display;
    trace_key(event, "late");
    const unsigned int keycode = event.xkey.keycode & 0xFF;
    if (event.type == KeyPress) {
      // Only its own release: one held since an earlier press is stale.
      XEvent& release = xim.held_release[keycode];
      if (release.type == KeyRelease && release.xkey.time >= event.xkey.time) {
        XPutBackEvent(xim.sdl_display, &release);
      }
      release = XEvent{};
    }
    XPutBackEvent(xim.sdl_display, &event);
  }
  xim.late_keys.clear();
}

class XInputContext final : public InputContext {
 public:
  std::int32_t composition_bytes(std::uint32_t index, void* buffer, std::uint32_t bytes) override {
    return preedit.composition_bytes(index, buffer, bytes);
  }
  std::int32_t composition_units(std::uint32_t index, void* buffer, std::uint32_t bytes) override {
    return preedit.composition_units(index, buffer, bytes);
  }
  bool open_status() override { return preedit.open_status(); }
  bool next_message(WindowMessage& message) override {
    if (!xim.in_hook) {
      CtypeScope scope;
      drain();
      put_back_late_keys();
    }
    if (!preedit.next_message(message)) return false;
    if (message.message == wm_ime_endcomposition) send_processed_key();
    return true;
  }
};

XInputContext x_context;

// The messages of the callbacks so far go to the window at once, so that the
// keys read after them meet the composition state they set; but not past a
// key that is read and not yet handled by the window (keys_queued: in SDL's
// connection; or in SDL's own queue), which must meet the state before them.
// Those messages wait for the next event pass.
void dispatch_sent_messages(bool keys_queued) {
  SDL_Event queued[1];
  if (keys_queued || SDL_PeepEvents(queued, 1, SDL_PEEKEVENT, SDL_KEYDOWNMASK | SDL_KEYUPMASK) != 0) return;
  WindowMessage message;
  while (x_context.next_message(message)) dispatch_window_message(message);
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

void close_input_method() {
  if (xim.ic != nullptr) XDestroyIC(xim.ic);
  if (xim.im != nullptr) XCloseIM(xim.im);
  if (xim.display != nullptr) XCloseDisplay(xim.display);
  if (xim.ctype != nullptr) freelocale(xim.ctype);
  xim = XInputMethod{};
}

XIC create_context(XIMStyle style, Window window, bool with_state) {
  XICCallback start{nullptr, on_preedit_start};
  XIMCallback done{nullptr, reinterpret_cast<XIMProc>(on_preedit_done)};
  XIMCallback draw{nullptr, reinterpret_cast<XIMProc>(on_preedit_draw)};
  XIMCallback caret{nullptr, reinterpret_cast<XIMProc>(on_preedit_caret)};
  XIMCallback state{nullptr, reinterpret_cast<XIMProc>(on_preedit_state)};
  if ((style & XIMPreeditCallbacks) == 0) {
    return XCreateIC(xim.im, XNInputStyle, style, XNClientWindow, window, XNFocusWindow, window, nullptr);
  }
  XVaNestedList callbacks =
      with_state ? XVaCreateNestedList(0, XNPreeditStartCallback, &start, XNPreeditDoneCallback, &done,
                                       XNPreeditDrawCallback, &draw, XNPreeditCaretCallback, &caret,
                                       XNPreeditStateNotifyCallback, &state, nullptr)
                 : XVaCreateNestedList(0, XNPreeditStartCallback, &start, XNPreeditDoneCallback, &done,
                                       XNPreeditDrawCallback, &draw, XNPreeditCaretCallback, &caret, nullptr);
  XIC ic = XCreateIC(xim.im, XNInputStyle, style, XNClientWindow, window, XNFocusWindow, window,
                     XNPreeditAttributes, callbacks, nullptr);
  XFree(callbacks);
  return ic;
}

}  // namespace

void open_desktop_input_method() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && std::strcmp(driver, "x11") != 0) return;
  const char* modifiers = std::getenv("XMODIFIERS");
  if (modifiers == nullptr || xim.im != nullptr) return;
  const std::string name = input_method_name(modifiers);
  if (name.empty()) return;
  const std::string kept_modifiers = modifiers;
  // SDL would open the named input method on its own connection, with a key
  // handling of its own that loses key releases to a server answering late
  // (a key then repeats by itself). Only this bridge talks to the server; when
  // it cannot, keys go to the window directly.
  setenv("XMODIFIERS", "@im=none", 1);
  xim.display = XOpenDisplay(nullptr);
  if (xim.display == nullptr || !server_runs(xim.display, name)) {
    close_input_method();
    return;
  }
  // Xlib binds an input method to the locale in force when it opens; the
  // process goes on in the locale it had.
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, "") != nullptr && XSupportsLocale() &&
      XSetLocaleModifiers(kept_modifiers.c_str()) != nullptr) {
    xim.codeset = nl_langinfo(CODESET);
    xim.im = XOpenIM(xim.display, nullptr, nullptr, nullptr);
    if (xim.im != nullptr) xim.ctype = newlocale(LC_CTYPE_MASK, "", nullptr);
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  if (xim.im == nullptr || xim.ctype == nullptr) close_input_method();
}

void attach_x11_input_method(Display* sdl_display, Window window) {
  if (xim.im == nullptr || xim.ic != nullptr) return;
  CtypeScope scope;
  XIMStyles* styles = nullptr;
  if (XGetIMValues(xim.im, XNQueryInputStyle, &styles, nullptr) != nullptr || styles == nullptr) {
    close_input_method();
    return;
  }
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
  if (style != 0) {
    xim.ic = create_context(style, window, true);
    if (xim.ic == nullptr) xim.ic = create_context(style, window, false);
  }
  if (xim.ic == nullptr) {
    close_input_method();
    return;
  }
  XIMCallback destroyed{nullptr, on_input_method_destroyed};
  XSetIMValues(xim.im, XNDestroyCallback, &destroyed, nullptr);
  xim.sdl_display = sdl_display;
  xim.window = window;
  XSelectInput(xim.display, window, FocusChangeMask);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(xim.display, &focus, &revert);
  if (focus == window) set_focus(true);
  XFlush(xim.display);
  set_desktop_input_context(&x_context);
}

KeyFilter filter_x11_key_event(const XKeyEvent& key, bool keys_queued) {
  if (xim.ic == nullptr) return KeyFilter::pass;
  CtypeScope scope;
  xim.in_hook = true;
  drain();
  dispatch_sent_messages(keys_queued);
  bool taken = false;
  if (xim.focused) {
    XEvent copy{};
    copy.xkey = key;
    copy.xkey.display = xim.display;
    copy.xkey.window = xim.window;
    xim.pending = copy.xkey;
    xim.awaiting = true;
    xim.returned = false;
    // The server answers a key before it takes the next: what it hands back
    // is on our connection when the filter returns.
    if (XFilterEvent(&copy, xim.window)) {
      drain();
      taken = !xim.returned;
    }
    xim.awaiting = false;
    dispatch_sent_messages(keys_queued);
  }
  xim.in_hook = false;
  const unsigned int keycode = key.keycode & 0xFF;
  XEvent traced{};
  traced.xkey = key;
  if (key.type == KeyPress) {
    xim.press_passed.set(keycode, !taken);
    trace_key(traced, taken ? "taken" : "passed");
    return taken ? KeyFilter::consume : KeyFilter::pass;
  }
  const bool passed = xim.press_passed.test(keycode);
  xim.press_passed.set(keycode);
  if (!passed) {
    xim.held_release[keycode].xkey = key;
    xim.held_release[keycode].xkey.display = xim.sdl_display;
  }
  trace_key(traced, passed ? "passed" : (taken ? "taken" : "held"));
  return passed ? KeyFilter::pass : KeyFilter::consume;
}

}  // namespace voran::platform
