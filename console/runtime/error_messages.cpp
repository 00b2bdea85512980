/*
 * Turns an error code into the texts of its report. error_message looks the code up in one table
 * of report messages. critical_error_box first searches a table of code ranges, each with its own
 * box text and title. It then tries a band of allocation codes that all share one text and differ
 * only in their titles. A code that matches nothing gets a fixed fallback message, or a pair of
 * null pointers when no box applies.
 */
#include "console/runtime/error_messages.h"

#include <array>
#include <cstddef>

namespace voran {

namespace {

// Each code appears in one row only, so the table's order does not change any lookup.
struct MessageRow {
  ErrorCode code;
  const char* message;
};

// Code | message of the error report. No operation of this system raises 1, 3,
// 4, 8, 10, 12, 16-20, 26, 29, 30, 33, 35, 37, 38, 40, 50 or 56 (they stand
// for faults in the structure of a script); their rows say so in a few words,
// so that a report of any of them still names the fault.
constexpr MessageRow message_rows[] = {
    {1, "Loop end without its start"},
    {2, "Syntax error"},
    {3, "Return without a call"},
    {4, "No more data to read"},
    {5, "Illegal function call"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {8, "Unknown label"},
    {9, "Subscript out of range"},
    {10, "Name defined twice"},
    {12, "Not allowed in this context"},
    {13, "Type mismatch"},
    {14, "Out of string space"},
    {16, "Text expression too complex"},
    {17, "The program cannot go on"},
    {18, "Unknown function"},
    {19, "Error handler ended without resuming"},
    {20, "Resume without an error"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {26, "Loop start without its end"},
    {27, "Out of paper"},
    {29, "Repeat without its end"},
    {30, "Repeat end without its start"},
    {33, "Label defined twice"},
    {35, "Unknown subroutine"},
    {37, "Wrong number of arguments"},
    {38, "Unknown array"},
    {40, "A variable is needed here"},
    {50, "Record field overflow"},
    {51, "Internal error"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {56, "Record fields in use"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {59, "Bad record length"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {63, "Bad record number"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {69, "Communication-buffer overflow"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {73, "Feature unavailable"},
    {74, "Rename across disks"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {258, "Invalid handle"},
    // Memory-block errors: critical in the report.
    {300, "Memory region out of range"},
    {301, "Invalid size"},
    {302, "Source memory region out of range"},
    {303, "Destination memory region out of range"},
    {304, "Source and destination memory regions out of range"},
    {305, "Source memory has been freed"},
    {306, "Destination memory has been freed"},
    {307, "Memory already freed"},
    {308, "Memory has been freed"},
    {309, "Memory not initialized"},
    {310, "Source memory not initialized"},
    {311, "Destination memory not initialized"},
    {312, "Source and destination memory not initialized"},
    {313, "Source and destination memory have been freed"},
};

// Codes first to last, both inclusive, share one box text and title; a single code has first equal
// to last, as with 11.
struct CriticalRow {
  ErrorCode first;
  ErrorCode last;
  const char* text;
  const char* title;
};

// Codes     | box text                                          | box title
constexpr CriticalRow critical_rows[] = {
    {11, 11, "Division by zero", "Critical Error"},
    {256, 256, "Out of stack space", "Critical Error"},
    {257, 257, "Out of memory", "Critical Error #1"},
    {259, 259, "Cannot find dynamic library file", "Critical Error"},
    {260, 261, "Sub/Function does not exist in dynamic library", "Critical Error"},
};

// Allocation failures of the console layer: the title numbers the allocation
// (code minus 500).
constexpr ErrorCode first_allocation_code = 502;
// The band holds 518 - 502 + 1 = 17 codes, so the titles array below must keep exactly 17 entries,
// #2 to #18.
constexpr ErrorCode last_allocation_code = 518;
constexpr std::array<const char*, last_allocation_code - first_allocation_code + 1> allocation_titles = {
    "Critical Error #2",  "Critical Error #3",  "Critical Error #4",  "Critical Error #5",
    "Critical Error #6",  "Critical Error #7",  "Critical Error #8",  "Critical Error #9",
    "Critical Error #10", "Critical Error #11", "Critical Error #12", "Critical Error #13",
    "Critical Error #14", "Critical Error #15", "Critical Error #16", "Critical Error #17",
    "Critical Error #18",
};

}  // namespace

const char* error_message(ErrorCode code) {
  // A linear scan that returns at the first matching row.
  for (const MessageRow& row : message_rows) {
    if (row.code == code) return row.message;
  }
  // Any code without a row gets this text. That includes 11 and the allocation codes from 502 up,
  // which have only box texts.
  return "Unprintable error";
}

CriticalErrorBox critical_error_box(ErrorCode code) {
  // The range rows are checked before the allocation band. 260 and 261 fall in one row and get the
  // same box.
  for (const CriticalRow& row : critical_rows) {
    if (code >= row.first && code <= row.last) return {row.text, row.title};
  }
  if (code >= first_allocation_code && code <= last_allocation_code) {
    // The title index is the code minus 502; for example, 516 gives index 14, which is "Critical
    // Error #16", the code minus 500.
    return {"Out of memory", allocation_titles[code - first_allocation_code]};
  }
  // A code outside every range and the band, such as 5 or 258, yields two null pointers: it has no
  // critical box.
  return {nullptr, nullptr};
}

}  // namespace voran
