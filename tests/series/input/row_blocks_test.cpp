// The stream's blocks: a leading byte-order mark is left out whatever the
// block size, even one smaller than the mark; files with bare CR line ends
// are cut into blocks as LF files are, never into the middle of a CRLF; a
// line too long to keep is handed over cut, its rest passed over.
#include "series/input/row_blocks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "series/input/csv_source.h"

namespace voran::series {
namespace {

std::vector<RowBlock> blocks_of(std::string text, std::size_t block_size, std::size_t max_line = max_record_bytes) {
  std::FILE* stream = fmemopen(text.data(), text.size(), "rb");
  EXPECT_NE(stream, nullptr);
  RowBlocks blocks(stream, block_size, Encoding::automatic, max_line);
  RowBlock block;
  std::vector<RowBlock> out;
  while (blocks.next(block)) out.push_back(block);
  EXPECT_EQ(blocks.error(), "");
  std::fclose(stream);
  return out;
}

std::string all_blocks(std::string text, std::size_t block_size) {
  std::string out;
  for (const RowBlock& block : blocks_of(std::move(text), block_size)) out += block.bytes;
  return out;
}

TEST(RowBlocks, ByteOrderMarkIsLeftOutAtAnyBlockSize) {
  const std::string table = "k1,k2\n43,44\n";
  for (std::size_t block_size : {1u, 2u, 3u, 4u, 256u << 10}) {
    SCOPED_TRACE(block_size);
    EXPECT_EQ(all_blocks(std::string(byte_order_mark) + table, block_size), table);
    EXPECT_EQ(all_blocks(table, block_size), table);
  }
}

TEST(RowBlocks, LineEndsOfEveryKindCutBlocksThatParseAsTheWholeDoes) {
  struct Form {
    const char* name;
    std::string end;
  };
  for (const Form& form : {Form{"LF", "\n"}, Form{"CRLF", "\r\n"}, Form{"bare CR", "\r"}}) {
    SCOPED_TRACE(form.name);
    std::string text = "k,axis" + form.end;
    for (int i = 0; i < 200; ++i) text += "4" + std::to_string(i % 10) + ".25,17" + form.end;
    std::vector<std::string> whole;
    ASSERT_FALSE(parse_csv_block(text, 1, [&](const CsvRecord& r) {
      return whole.push_back(std::to_string(r.line) + ":" + std::string(r.fields[0])), true;
    }));
    for (std::size_t block_size : {7u, 16u, 64u}) {
      SCOPED_TRACE(block_size);
      std::vector<std::string> in_blocks;
      for (const RowBlock& block : blocks_of(text, block_size)) {
        EXPECT_TRUE(block.on_its_own);
        // A block holds what one read gave and what was left of the line before.
        EXPECT_LE(block.bytes.size(), 2 * block_size + 16);
        EXPECT_FALSE(block.bytes.ends_with('\r') && form.end == "\r\n");
        ASSERT_FALSE(parse_csv_block(block.bytes, block.first_line, [&](const CsvRecord& r) {
          return in_blocks.push_back(std::to_string(r.line) + ":" + std::string(r.fields[0])), true;
        }));
      }
      EXPECT_EQ(in_blocks, whole);
    }
  }
}

// A line past max_line (here 16 bytes) comes cut after it, a record its
// parser refuses; its rest never enters a block, and the lines after it keep
// their numbers, whatever the line ends and the size of the reads.
TEST(RowBlocks, ALineTooLongToKeepIsCutAndItsRestPassedOver) {
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    const std::string text = "k,axis" + end + std::string(100, 'x') + end + "1,2" + end + "3,4";
    for (std::size_t block_size : {1u, 3u, 7u, 16u, 64u}) {
      SCOPED_TRACE(std::to_string(block_size) + (end == "\n" ? " LF" : end == "\r" ? " CR" : " CRLF"));
      std::vector<std::string> records;
      for (const RowBlock& block : blocks_of(text, block_size, 16)) {
        EXPECT_TRUE(block.on_its_own);
        EXPECT_LE(block.bytes.size(), 17 + 2 * block_size + 2);
        EXPECT_FALSE(parse_csv_block(block.bytes, block.first_line, [&](const CsvRecord& r) {
          records.push_back(std::to_string(r.line) + (r.flaw != nullptr ? "!" : ":") +
                            (r.fields.empty() ? "" : std::string(r.fields[0])));
          return true;
        }, ',', 16));
      }
      EXPECT_EQ(records, (std::vector<std::string>{"1:k", "2!", "3:1", "4:3"}));
    }
  }
}

}  // namespace
}  // namespace voran::series
