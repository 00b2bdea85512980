// reading: one reading of a series row, taken exactly as the calculator's
// line editor takes the same text typed key by key into a single-precision
// variable: every byte goes through the editor's own number reader, and a
// text that the editor would refuse on the way (a byte it takes back) is no
// number here either. A cache keeps the verdicts of texts already seen, since
// a series repeats the same few hundred readings.
//
// Needs: console/input number_reader.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace voran::series {

enum class ReadingStatus { ok, missing, not_a_number };

struct Reading {
  ReadingStatus status = ReadingStatus::missing;
  float value = 0;
};

// The verdict for text typed key by key into the line editor, then Enter.
// An empty text is missing (the editor would read it as 0, but a table cell
// left empty is no reading).
Reading read_typed_reading(std::string_view text);

class ReadingCache {
 public:
  Reading read(std::string_view text);

 private:
  // Open addressing over a power-of-two table: a series repeats the same few
  // hundred texts, and a lookup is most of the work of taking a row.
  struct Slot {
    std::string text;
    Reading reading;
    bool used = false;
  };
  // A series of unique texts stops adding beyond this many.
  static constexpr std::size_t max_entries = 1 << 16;
  std::vector<Slot> slots_ = std::vector<Slot>(1024);
  std::size_t entries_ = 0;
  void grow();
};

}  // namespace voran::series
