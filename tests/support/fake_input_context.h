// fake_input_context: an input context whose composition the test sets, for
// tests and test programs that drive the input-method path without a desktop
// input method.
//
// Needs: platform/ime_manager.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ime_manager.h"

namespace voran::platform {

// A context whose composition its owner sets. Safe to set from one thread
// while another reads it.
class FakeInputContext final : public InputContext {
 public:
  // The composition string with one attribute per unit, its clause
  // boundaries (first 0, last the length) and its cursor.
  void set_composition(std::u16string text, std::vector<std::uint8_t> attributes,
                       std::vector<std::uint32_t> clauses, std::int32_t cursor);
  void set_result(std::u16string text);
  void set_open(bool open);
  // Queues a window message for the window's procedure.
  void send(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam);

  std::int32_t composition_bytes(std::uint32_t index, void* buffer, std::uint32_t bytes) override;
  std::int32_t composition_units(std::uint32_t index, void* buffer, std::uint32_t bytes) override;
  bool open_status() override;
  bool next_message(WindowMessage& message) override;

 private:
  std::int32_t copy_out(const void* data, std::size_t size, void* buffer, std::uint32_t bytes);

  std::mutex mutex_;
  std::u16string composition_;
  std::vector<std::uint8_t> attributes_;
  std::vector<std::uint32_t> clauses_;
  std::int32_t cursor_ = 0;
  std::u16string result_;
  bool open_ = false;
  std::deque<WindowMessage> messages_;
};

}  // namespace voran::platform
