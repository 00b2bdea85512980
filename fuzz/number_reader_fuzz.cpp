// Fuzzes the number reader as the line editor drives it: the first byte picks
// the variable (single, double or extended, alone or as the last of two); the
// rest is typed key by key, each key kept only when the text stays readable,
// Backspace (8) dropping the last byte (and more while the rest is
// unreadable), at most 255 bytes. The whole input is also read at once, as
// the series tool reads a table cell. A readable single or double never
// stands for a value far beyond its type: an infinity is allowed only for the
// texts whose leading digits equal the type's largest value, which the digit
// comparison lets through.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/input/number_reader.h"

namespace {

using voran::InputVariable;

struct Variables {
  float single = 0;
  double dbl = 0;
  long double extended = 0;
  InputVariable list[2];
};

// The value the text stands for, read at full precision with the exponent
// letter D read as E; used only to judge an infinity.
long double exact_value(std::string_view text) {
  std::string copy(text);
  for (char& c : copy) {
    if (c == '"') c = ' ';
    if (c == 'D' || c == 'd') c = 'E';
  }
  return std::strtold(copy.c_str(), nullptr);
}

void check_finite(std::string_view field, const InputVariable& variable) {
  const std::uint32_t width = variable.type & voran::type_width_mask;
  if (width != 32 && width != 64) return;
  const long double value =
      width == 32 ? *static_cast<float*>(variable.storage) : *static_cast<double*>(variable.storage);
  if (std::isnan(value)) std::abort();
  if (!std::isinf(value) || field.empty() || field[0] == '&') return;
  // Leading digits 3402823 (single) or 17976931 (double) pass the check
  // with more digits after them; anything larger is a reader fault.
  const long double limit = width == 32 ? 3.402824e38L : 1.7976932e308L;
  if (std::fabs(exact_value(field)) >= limit) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Variables v;
  const std::uint32_t types[] = {voran::type_single, voran::type_double, voran::type_extended};
  void* storage[] = {&v.single, &v.dbl, &v.extended};
  const int kind = data[0] % 3;
  const std::size_t count = (data[0] & 4) != 0 ? 2 : 1;
  v.list[0] = {storage[(kind + 1) % 3], types[(kind + 1) % 3]};
  v.list[count - 1] = {storage[kind], types[kind]};
  std::string_view keys(reinterpret_cast<const char*>(data + 1), size - 1);

  std::vector<std::string> fields;
  std::string accepted;
  for (char key : keys) {
    if (key == 8) {
      // Undo: drop the last byte, and go on dropping while the text is unreadable.
      if (!accepted.empty()) accepted.pop_back();
      while (!accepted.empty() && !voran::read_typed_text(accepted, v.list, count, fields)) accepted.pop_back();
      continue;
    }
    if (accepted.size() >= 255) continue;
    std::string typed = accepted + key;
    if (voran::read_typed_text(typed, v.list, count, fields)) {
      accepted = typed;
      const int last = voran::split_fields(accepted, count, fields);
      if (last < 0) std::abort();  // readable yet not splittable
      check_finite(fields[static_cast<std::size_t>(last)], v.list[last]);
    }
  }
  // Re-reading the accepted text gives the same verdict.
  if (!voran::read_typed_text(accepted, v.list, count, fields)) std::abort();

  // The whole text at once, as one field.
  if (voran::read_float_field(keys, v.list[count - 1])) check_finite(keys, v.list[count - 1]);
  return 0;
}
