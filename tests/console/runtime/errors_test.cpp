/*
 * Tests the pending-error state and the message table. An ordinary error is held as pending: the
 * first code raised stays until it is cleared, and each raise sets the event flag. Codes outside
 * the accepted range are recorded as 5. A fixed set of critical codes skips the pending state and
 * ends the process, showing a titled box on standard error when there is no display. The fixture
 * resets the pending error and the event flag around every test, because both outlive a single
 * call.
 */
#include "console/runtime/errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/runtime/error_messages.h"
#include "console/runtime/shared_words.h"

namespace voran {
namespace {

class PendingError : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both are reset here because the tests below check that a raise sets the flag, and an error
    // left over from another test would block new raises.
    clear_pending_error();
    event_flag.store(0);
  }
  void TearDown() override { clear_pending_error(); }
};

TEST_F(PendingError, FirstErrorOfAStatementWins) {
  EXPECT_FALSE(error_pending());
  // 258 and 0 come after 53 and are dropped, so 53 stays pending; even the out-of-range 0, which
  // would become 5, does not replace it.
  raise_error(53);
  raise_error(258);
  raise_error(0);
  EXPECT_TRUE(error_pending());
  EXPECT_EQ(pending_error(), 53u);
  clear_pending_error();
  EXPECT_FALSE(error_pending());
  // Only after a clear can a new code take the pending place.
  raise_error(258);
  EXPECT_EQ(pending_error(), 258u);
}

TEST_F(PendingError, RaisingSetsTheEventFlag) {
  raise_error(258);
  EXPECT_NE(event_flag.load(), 0);
}

TEST_F(PendingError, CodesOutsideTheRangeBecomeIllegalFunctionCall) {
  // The code is range-checked at its full 64-bit width: 4294967296 has low 32 bits of 0, and
  // 4294967296 + 11 has low bits of 11, which is critical, yet both are recorded as 5 and the
  // process goes on.
  for (std::int64_t code : {std::int64_t{0}, std::int64_t{-3}, std::int64_t{-4294967296}, std::int64_t{4294967296},
                            std::int64_t{4294967296 + 11}}) {
    SCOPED_TRACE(code);
    // Cleared on each pass: otherwise the 5 from the first code would stay pending, and later rows
    // would pass without being checked.
    clear_pending_error();
    raise_error(code);
    EXPECT_EQ(pending_error(), 5u);
    EXPECT_STREQ(error_message(pending_error()), "Illegal function call");
  }
}

TEST_F(PendingError, RestoreMakesACodePendingAgain) {
  raise_error(6);
  ErrorCode set_aside = pending_error();
  clear_pending_error();
  // The flag is lowered before the restore, so only restore_pending_error can have raised it
  // again.
  event_flag.store(0);
  restore_pending_error(set_aside);
  EXPECT_EQ(pending_error(), 6u);
  EXPECT_NE(event_flag.load(), 0);
}

TEST(ErrorMessage, TextsOfTheReport) {
  struct Row {
    ErrorCode code;
    const char* message;
  };
  const Row rows[] = {
      {2, "Syntax error"},
      {5, "Illegal function call"},
      {6, "Overflow"},
      {7, "Out of memory"},
      {9, "Subscript out of range"},
      {13, "Type mismatch"},
      {14, "Out of string space"},
      {24, "Device timeout"},
      {25, "Device fault"},
      {27, "Out of paper"},
      {51, "Internal error"},
      {52, "Bad file name or number"},
      {53, "File not found"},
      {54, "Bad file mode"},
      {55, "File already open"},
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
      // Codes without a message of their own.
      {0, "Unprintable error"},
      {15, "Unprintable error"},
      {11, "Unprintable error"},
      {77, "Unprintable error"},
      {257, "Unprintable error"},
      {299, "Unprintable error"},
      {314, "Unprintable error"},
      {505, "Unprintable error"},
      {4294967295u, "Unprintable error"},
  };
  // error_message takes any 32-bit code, and codes with no text of their own, up to 4294967295,
  // give the fallback text.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_STREQ(error_message(row.code), row.message);
  }
}

TEST(ErrorMessage, CodesWithoutARaiserStillHaveMessages) {
  for (ErrorCode code : {1u, 3u, 4u, 8u, 10u, 12u, 16u, 17u, 18u, 19u, 20u, 26u, 29u, 30u, 33u, 35u, 37u, 38u, 40u,
                         50u, 56u}) {
    SCOPED_TRACE(code);
    // Only checks that the fallback text is not returned; the exact wording of these messages is
    // not pinned here.
    EXPECT_STRNE(error_message(code), "Unprintable error");
  }
}

TEST(CriticalCode, ExactlyTheCodesThatEndTheProcess) {
  for (ErrorCode code = 0; code < 1000; ++code) {
    // 258 sits between critical codes but is an ordinary error (Invalid handle), so the ranges are
    // 259 to 261 and 502 to 518 rather than one block from 256.
    bool expected = code == 11 || code == 256 || code == 257 || (code >= 259 && code <= 261) ||
                    (code >= 502 && code <= 518);
    EXPECT_EQ(is_critical_code(code), expected) << code;
  }
}

// The critical path runs in a child without a display: the box falls back to
// standard error, and the process ends with status 0 at once.
void raise_without_display(std::int64_t code) {
  // With DISPLAY unset, the box is written to standard error, where EXPECT_EXIT can match its
  // text.
  unsetenv("DISPLAY");
  raise_error(code);
  std::abort();  // not reached: raise_error ends the process for a critical code
}

TEST(CriticalErrorDeathTest, ShowsTheBoxAndEndsWithStatusZero) {
  struct Row {
    std::int64_t code;
    const char* box;  // title, line feed, text
  };
  // In the titles, 257 shows #1, and codes 502 to 518 show the code minus 500: 510 gives #10.
  const Row rows[] = {
      {11, "Critical Error\nDivision by zero\n"},
      {256, "Critical Error\nOut of stack space\n"},
      {257, "Critical Error #1\nOut of memory\n"},
      {259, "Critical Error\nCannot find dynamic library file\n"},
      {260, "Critical Error\nSub/Function does not exist in dynamic library\n"},
      {261, "Critical Error\nSub/Function does not exist in dynamic library\n"},
      {502, "Critical Error #2\nOut of memory\n"},
      {510, "Critical Error #10\nOut of memory\n"},
      {518, "Critical Error #18\nOut of memory\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    // The pattern is anchored at both ends, so standard error must hold the box and nothing else.
    EXPECT_EXIT(raise_without_display(row.code), ::testing::ExitedWithCode(0), std::string("^") + row.box + "$");
  }
}

TEST(CriticalErrorDeathTest, EndsTheProcessEvenWhileAnotherErrorIsPending) {
  // An ordinary pending error such as 53 would block a later ordinary raise, but the critical 511
  // still ends the process with its own box.
  EXPECT_EXIT(
      {
        clear_pending_error();
        raise_error(53);
        raise_without_display(511);
      },
      ::testing::ExitedWithCode(0), "^Critical Error #11\nOut of memory\n$");
}

}  // namespace
}  // namespace voran
