// picture_format: lays values out in a picture template, one value per call.
//
// A template is literal text with fields: digit places "#", a point, ","
// separators, "**" asterisk fill, "$$" or "**$" currency, a leading "+" or a
// trailing "+"/"-" sign, exponent fields "^^^^"/"^^^^^", and the text fields
// "&", "!" and "\  \". "_" copies the next character literally. Each call
// appends the literal text up to the next field, the formatted value, and the
// literal text up to the following field, and returns that field's position
// (0 at the end of the template); the caller passes it to the next call. More
// values than fields start the template again. A value too large for its
// field widens it behind a "%" mark.
//
// Errors go through raise_error: 5 when the template has no field or the value
// is not finite, 13 when a number meets a text field or a text a numeric one.
// While an error is pending every call does nothing and returns 0.
//
// Needs: console/runtime/errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace voran {

// Single precision: the value widened to double, 17 significant digits,
// exponent letter E.
std::int32_t format_picture(const std::string& picture, float value, std::int32_t position,
                            std::string& output);
// Double precision: 17 significant digits, exponent letter D.
std::int32_t format_picture(const std::string& picture, double value, std::int32_t position,
                            std::string& output);
// Integers: every digit exact, exponent letter E.
std::int32_t format_picture(const std::string& picture, std::int64_t value, std::int32_t position,
                            std::string& output);
std::int32_t format_picture(const std::string& picture, std::uint64_t value,
                            std::int32_t position, std::string& output);
// Text, for the "&", "!" and "\  \" fields.
std::int32_t format_picture(const std::string& picture, std::string_view text,
                            std::int32_t position, std::string& output);

}  // namespace voran
