// number_text: numbers as text, every one written by std::to_chars into
// room that grows with the number, so that no figure is ever cut, however
// large. The figures a reader sees are rounded here and nowhere else.
//
// Needs: nothing but the C++ library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace voran::series {

// The shortest text that reads back as the same double: "0.1", "2",
// "1e-07", "-0"; "inf" and "nan" as they are.
std::string shortest(double value);
void append_shortest(std::string& out, double value);

// A figure as a reader sees it: to `decimals` places, rounded as printf's
// "%.*f" rounds ("0.01" for 0.005, "0.12" for 0.125), and a figure that
// rounds to zero without a sign: "0.00", never "-0.00".
std::string rounded(double value, int decimals);
// The same with its sign always shown: "+1.5", "-0.3", "+0.0".
std::string rounded_signed(double value, int decimals);

// Six significant digits, trailing zeros dropped, as printf's "%g":
// "0.0125", "2.5", "1e+06".
std::string significant(double value);

// A text right-aligned in `width` columns by spaces in front ("%5.2f");
// longer texts are left whole.
std::string padded(std::string text, std::size_t width);

// `digits` lower-case hex digits, zero-padded in front: "00ab12cd".
std::string hex(std::uint64_t value, int digits);

}  // namespace voran::series
