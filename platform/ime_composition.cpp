#include "platform/ime_composition.h"

#include <algorithm>
#include <cstring>

namespace voran::platform {

namespace {

constexpr std::uint32_t composition_parts = gcs_compstr | gcs_compattr | gcs_compclause | gcs_cursorpos;

void append_utf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000 && c <= 0x10FFFF) {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

std::u16string to_utf16(const std::u32string& text) {
  std::u16string out;
  for (char32_t c : text) append_utf16(out, c);
  return out;
}

bool is_target(std::uint32_t feedback) { return (feedback & (feedback_reverse | feedback_highlight)) != 0; }

std::int32_t copy_out(const void* data, std::size_t size, void* buffer, std::uint32_t bytes) {
  if (bytes == 0) return static_cast<std::int32_t>(size);
  std::size_t count = std::min<std::size_t>(size, bytes);
  if (count > 0) std::memcpy(buffer, data, count);
  return static_cast<std::int32_t>(count);
}

}  // namespace

// The desktop's multibyte encoding here: UTF-8.
std::string to_utf8(const std::u16string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string to_utf8(const std::u32string& text) { return to_utf8(to_utf16(text)); }

PreeditContext::Snapshot PreeditContext::snapshot() const {
  Snapshot s;
  s.result = to_utf16(result_);
  s.open = open_;
  const bool has_target = std::any_of(feedback_.begin(), feedback_.end(), is_target);
  std::uint8_t last = 0;
  for (std::size_t i = 0; i < preedit_.size(); ++i) {
    if (static_cast<std::int32_t>(i) == caret_) s.cursor = static_cast<std::int32_t>(s.composition.size());
    std::uint8_t attribute = is_target(feedback_[i]) ? attr_target_converted : has_target ? attr_converted : attr_input;
    const std::size_t unit = s.composition.size();
    if (i == 0 || attribute != last) s.clauses.push_back(static_cast<std::uint32_t>(unit));
    last = attribute;
    append_utf16(s.composition, preedit_[i]);
    s.attributes.resize(s.composition.size(), attribute);
  }
  if (!preedit_.empty()) s.clauses.push_back(static_cast<std::uint32_t>(s.composition.size()));
  if (caret_ >= static_cast<std::int32_t>(preedit_.size())) s.cursor = static_cast<std::int32_t>(s.composition.size());
  return s;
}

void PreeditContext::send(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam) {
  messages_.emplace_back(WindowMessage{message, wparam, lparam}, snapshot());
}

void PreeditContext::send_composition(std::uint32_t flags) { send(wm_ime_composition, 0, flags); }

void PreeditContext::start() {
  std::lock_guard lock(mutex_);
  preedit_.clear();
  feedback_.clear();
  caret_ = 0;
  result_.clear();
  composing_ = true;
  send(wm_ime_startcomposition, 0, 0);
}

void PreeditContext::draw(const PreeditDraw& change) {
  std::lock_guard lock(mutex_);
  // A server that draws without starting has started all the same.
  if (!composing_) {
    preedit_.clear();
    feedback_.clear();
    result_.clear();
    composing_ = true;
    send(wm_ime_startcomposition, 0, 0);
  }
  const std::size_t size = preedit_.size();
  const std::size_t first = std::min<std::size_t>(static_cast<std::size_t>(std::max(change.first, 0)), size);
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(std::max(change.length, 0)), size - first);
  if (!change.text) {
    preedit_.erase(first, length);
    feedback_.erase(feedback_.begin() + first, feedback_.begin() + first + length);
  } else if (!change.text->characters) {
    // Only the feedback of the changed characters.
    const std::size_t count = std::min(change.text->length, size - first);
    for (std::size_t i = 0; i < count; ++i) {
      feedback_[first + i] = i < change.text->feedback.size() ? change.text->feedback[i] : 0;
    }
  } else {
    const std::u32string& characters = *change.text->characters;
    std::vector<std::uint32_t> feedback(characters.size(), 0);
    std::copy_n(change.text->feedback.begin(), std::min(feedback.size(), change.text->feedback.size()),
                feedback.begin());
    preedit_.replace(first, length, characters);
    feedback_.erase(feedback_.begin() + first, feedback_.begin() + first + length);
    feedback_.insert(feedback_.begin() + first, feedback.begin(), feedback.end());
  }
  caret_ = std::clamp(change.caret, 0, static_cast<std::int32_t>(preedit_.size()));
  send_composition(composition_parts);
}

void PreeditContext::move_caret(CaretMove move, std::int32_t position) {
  std::lock_guard lock(mutex_);
  const auto size = static_cast<std::int32_t>(preedit_.size());
  switch (move) {
    case CaretMove::absolute: caret_ = position; break;
    case CaretMove::forward: caret_ += 1; break;
    case CaretMove::backward: caret_ -= 1; break;
    case CaretMove::line_start: caret_ = 0; break;
    case CaretMove::line_end: caret_ = size; break;
  }
  caret_ = std::clamp(caret_, 0, size);
  if (composing_) send_composition(composition_parts);
}

void PreeditContext::done() {
  std::lock_guard lock(mutex_);
  if (!composing_) return;
  preedit_.clear();
  feedback_.clear();
  caret_ = 0;
  composing_ = false;
  send(wm_ime_endcomposition, 0, 0);
}

void PreeditContext::commit(const std::u32string& text) {
  std::lock_guard lock(mutex_);
  if (text.empty()) return;
  result_ = text;
  // Within a composition the rest of the pre-edit is shown again with it.
  send_composition(gcs_resultstr | (composing_ ? composition_parts : 0));
  // The next composition of this one starts without a result.
  if (!composing_) result_.clear();
}

void PreeditContext::set_open(bool open) {
  std::lock_guard lock(mutex_);
  if (open == open_) return;
  open_ = open;
  send(wm_ime_notify, imn_setopenstatus, 0);
}

bool PreeditContext::composing() {
  std::lock_guard lock(mutex_);
  return composing_;
}

std::string PreeditContext::describe() {
  std::lock_guard lock(mutex_);
  std::string line = std::to_string(caret_) + ' ';
  for (std::uint32_t feedback : feedback_) line += static_cast<char>('0' + (feedback & 7));
  return line + ' ' + to_utf8(preedit_);
}

void PreeditContext::reset() {
  std::lock_guard lock(mutex_);
  preedit_.clear();
  feedback_.clear();
  caret_ = 0;
  result_.clear();
  composing_ = false;
}

std::int32_t PreeditContext::composition_bytes(std::uint32_t index, void* buffer, std::uint32_t bytes) {
  std::lock_guard lock(mutex_);
  switch (index) {
    case gcs_compstr: {
      const std::string text = to_utf8(current_.composition);
      return copy_out(text.data(), text.size(), buffer, bytes);
    }
    case gcs_resultstr: {
      const std::string text = to_utf8(current_.result);
      return copy_out(text.data(), text.size(), buffer, bytes);
    }
    case gcs_cursorpos:
      return current_.cursor;
    default:
      return ime_no_data;
  }
}

std::int32_t PreeditContext::composition_units(std::uint32_t index, void* buffer, std::uint32_t bytes) {
  std::lock_guard lock(mutex_);
  const Snapshot& s = current_;
  switch (index) {
    case gcs_compstr:
      return copy_out(s.composition.data(), s.composition.size() * sizeof(char16_t), buffer, bytes);
    case gcs_resultstr:
      return copy_out(s.result.data(), s.result.size() * sizeof(char16_t), buffer, bytes);
    case gcs_compattr:
      return copy_out(s.attributes.data(), s.attributes.size(), buffer, bytes);
    case gcs_compclause:
      return copy_out(s.clauses.data(), s.clauses.size() * sizeof(std::uint32_t), buffer, bytes);
    case gcs_cursorpos:
      return s.cursor;
    default:
      return ime_no_data;
  }
}

bool PreeditContext::open_status() {
  std::lock_guard lock(mutex_);
  return current_.open;
}

bool PreeditContext::next_message(WindowMessage& message) {
  std::lock_guard lock(mutex_);
  if (messages_.empty()) return false;
  message = messages_.front().first;
  current_ = std::move(messages_.front().second);
  messages_.pop_front();
  return true;
}

}  // namespace voran::platform
