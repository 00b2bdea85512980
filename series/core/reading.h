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
#include <cstdint>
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
  // hundred texts, and a lookup is most of the work of taking a row. A text
  // of up to 8 bytes (nearly every reading) is kept as one 64-bit word beside
  // its length, so that a lookup hashes and compares integers; a longer one
  // is kept whole in long_texts_.
  struct Slot {
    std::uint64_t word = 0;       // the first 8 bytes, zero-padded
    std::uint32_t length = 0;
    std::uint32_t long_text = 0;  // index into long_texts_ when length > 8
    Reading reading;
    bool used = false;
  };
  // A series of unique texts stops adding beyond this many.
  static constexpr std::size_t max_entries = 1 << 16;
  std::vector<Slot> slots_ = std::vector<Slot>(1024);
  std::vector<std::string> long_texts_;
  std::size_t entries_ = 0;
  std::size_t slot_of(const Slot& slot) const;
  void grow();
};

}  // namespace voran::series
