// Fuzzes the picture formatter: a template, a value of one of the five kinds
// (single, double, signed and unsigned integer, text) and a start position,
// then the same value laid out again from each position the formatter
// returns, as a caller printing a list of values does. Every returned
// position lies inside the template, a call made while an error is pending
// appends nothing, and the output stays within a bound set by the template.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/runtime/errors.h"
#include "console/screen/picture_format.h"

namespace {

std::int32_t format_value(FuzzedDataProvider& input, int kind, const std::string& picture, std::int32_t position,
                          const std::string& text, std::string& output) {
  switch (kind) {
    case 0: return voran::format_picture(picture, input.ConsumeFloatingPoint<float>(), position, output);
    case 1: return voran::format_picture(picture, input.ConsumeFloatingPoint<double>(), position, output);
    case 2: return voran::format_picture(picture, input.ConsumeIntegral<std::int64_t>(), position, output);
    case 3: return voran::format_picture(picture, input.ConsumeIntegral<std::uint64_t>(), position, output);
    default: return voran::format_picture(picture, std::string_view(text), position, output);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int kind = input.ConsumeIntegralInRange(0, 4);
  std::int32_t position = input.ConsumeBool() ? input.ConsumeIntegral<std::int32_t>() : 0;
  const std::string text = input.ConsumeRandomLengthString(64);
  const std::string picture = input.ConsumeRandomLengthString(256);

  voran::clear_pending_error();
  for (int call = 0; call < 4; ++call) {
    std::string output;
    const bool was_pending = voran::error_pending();
    position = format_value(input, kind, picture, position, text, output);
    if (position < 0 || static_cast<std::size_t>(position) > picture.size()) std::abort();
    if (was_pending && (!output.empty() || position != 0)) std::abort();
    // Literal text at most twice over (a wrap), one field, its overflow mark
    // and the widest number a field can be given (a double's 309 digits with
    // separators) or the text.
    if (output.size() > 2 * picture.size() + 2 * 420 + text.size() + 16) std::abort();
  }
  voran::clear_pending_error();
  return 0;
}
