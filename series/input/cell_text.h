// cell_text: the texts a workbook cell's stored value is handed over as. A
// number is the shortest text that reads back to the same double (a stored
// 42.938931297709899 is "42.9389312977099", 6 is "6"); a date is ISO 8601;
// a number format says whether a number is shown as a date.
//
// Needs: nothing beyond the standard library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace voran::series {

// Appends the shortest text that reads back to value: in plain digits
// from 1e-6 up to 1e15 (100000, 0.000125), with an exponent beyond (1e-07,
// 1.5e+20).
void append_number(std::string& out, double value);

// A number written in a workbook's XML ("42.94", "1E-3", "-0.25"), or none
// when the text is no finite number.
std::optional<double> stored_number(std::string_view text);

// Appends a day count of a workbook's calendar as ISO 8601: the date
// (2025-03-12), with its time when it has one (2025-03-12T10:30:00), or the
// time alone below day 1 (10:30:00). The 1900 calendar counts the day
// 1900-02-29 its writers have always counted; the 1904 one begins on
// 1904-01-01. False (nothing appended) for a count no calendar day has.
bool append_serial_date(std::string& out, double serial, bool calendar_1904);

// Appends an ISO 8601 duration as a sheet's time stores it (PT10H30M00S) as
// a time of day (10:30:00); false (nothing appended) for another text.
bool append_duration_time(std::string& out, std::string_view duration);

// True when a number format shows a date or a time: a day, month, year,
// hour or second outside quotes, escapes and [colour], [$-407]-like
// brackets, or an elapsed time ([h], [mm], [ss]).
bool format_shows_date(std::string_view code);

// True for the built-in number formats of a workbook that show dates and
// times (14-22, 27-36, 45-47, 50-58).
bool builtin_format_shows_date(unsigned id);

}  // namespace voran::series
