// png_file: writes and reads the 8-bit RGBA PNG pictures of the picture tests
// (only the form it writes: colour type 6, no interlace, filter 0 rows).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace voran::test {

// Pixels as the page stores them: 0xAARRGGBB words, row after row.
struct Picture {
  // The pixel count is width times height, and pixel (x, y) sits at y * width + x.
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> pixels;
};

namespace png_detail {

// Appends the value big-endian, most significant byte first: 0x01020304 becomes bytes 01 02 03 04.
inline void put32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 255));
}

// Reads the four bytes from index at as a big-endian word, so in must hold at least at + 4 bytes.
inline std::uint32_t get32(const std::string& in, std::size_t at) {
  std::uint32_t value = 0;
  for (int k = 0; k < 4; ++k) value = (value << 8) | static_cast<unsigned char>(in[at + k]);
  return value;
}

// A chunk is its data length, the four-byte type, the data, then a CRC-32 over type and data only,
// which is why body joins those two.
inline void chunk(std::string& out, const char* type, const std::string& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

}  // namespace png_detail

inline bool write_png(const std::string& path, const Picture& picture) {
  using namespace png_detail;
  std::string raw;
  raw.reserve((picture.width * 4 + 1) * picture.height);
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    // Filter type 0 (none) starts each row, so the row data is the plain bytes.
    raw.push_back(0);
    for (std::uint32_t x = 0; x < picture.width; ++x) {
      std::uint32_t p = picture.pixels[y * picture.width + x];
      // The 0xAARRGGBB word is written as R, G, B, A bytes.
      raw.push_back(static_cast<char>((p >> 16) & 255));
      raw.push_back(static_cast<char>((p >> 8) & 255));
      raw.push_back(static_cast<char>(p & 255));
      raw.push_back(static_cast<char>(p >> 24));
    }
  }
  // compressBound is the worst case; compress2 lowers packed_size to the real length, which the
  // resize below keeps.
  uLongf packed_size = compressBound(raw.size());
  std::string packed(packed_size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(raw.data()),
                raw.size(), 9) != Z_OK) {
    return false;
  }
  packed.resize(packed_size);
  std::string header;
  put32(header, picture.width);
  put32(header, picture.height);
  // Bit depth 8, colour type 6, then zero compression, filter and interlace methods.
  header += std::string("\x08\x06\x00\x00\x00", 5);
  std::string file("\x89PNG\r\n\x1a\n", 8);
  chunk(file, "IHDR", header);
  chunk(file, "IDAT", packed);
  chunk(file, "IEND", "");
  std::ofstream out(path, std::ios::binary);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  // False if the file could not be opened or written.
  return static_cast<bool>(out);
}

// False when the file is missing or not in the form write_png makes.
inline bool read_png(const std::string& path, Picture& picture) {
  using namespace png_detail;
  std::ifstream in(path, std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < 8 || file.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return false;
  std::string packed;
  std::size_t at = 8;
  bool header_ok = false;
  // Each chunk needs 12 bytes besides its data. The CRC is not checked, chunks other than IHDR and
  // IDAT are skipped, and IDAT data is joined in file order.
  while (at + 12 <= file.size()) {
    std::uint32_t length = get32(file, at);
    if (at + 12 + length > file.size()) return false;
    std::string type = file.substr(at + 4, 4);
    std::string data = file.substr(at + 8, length);
    if (type == "IHDR") {
      picture.width = get32(data, 0);
      picture.height = get32(data, 4);
      header_ok = data.substr(8, 5) == std::string("\x08\x06\x00\x00\x00", 5);
    } else if (type == "IDAT") {
      packed += data;
    }
    at += 12 + length;
  }
  if (!header_ok) return false;
  // The buffer is exactly the size write_png makes: uncompress fails if the data is longer, and
  // the size check refuses shorter data.
  uLongf raw_size = (picture.width * 4 + 1) * picture.height;
  std::string raw(raw_size, '\0');
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &raw_size, reinterpret_cast<const Bytef*>(packed.data()),
                 packed.size()) != Z_OK ||
      raw_size != raw.size()) {
    return false;
  }
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    const unsigned char* row = reinterpret_cast<const unsigned char*>(raw.data()) + y * (picture.width * 4 + 1);
    // Only rows with filter 0 are read, the only kind write_png writes.
    if (row[0] != 0) return false;
    for (std::uint32_t x = 0; x < picture.width; ++x) {
      const unsigned char* p = row + 1 + x * 4;
      picture.pixels[y * picture.width + x] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                                              (std::uint32_t{p[1]} << 8) | p[2];
    }
  }
  return true;
}

}  // namespace voran::test
