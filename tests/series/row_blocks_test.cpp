// The stream's blocks: a leading byte-order mark is left out whatever the
// block size, even one smaller than the mark.
#include "series/row_blocks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "series/csv_source.h"

namespace voran::series {
namespace {

std::string all_blocks(std::string text, std::size_t block_size) {
  std::FILE* stream = fmemopen(text.data(), text.size(), "rb");
  EXPECT_NE(stream, nullptr);
  RowBlocks blocks(stream, block_size);
  RowBlock block;
  std::string out;
  while (blocks.next(block)) out += block.bytes;
  EXPECT_EQ(blocks.error(), "");
  std::fclose(stream);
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

}  // namespace
}  // namespace voran::series
