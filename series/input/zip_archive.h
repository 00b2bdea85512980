// zip_archive: the container of an .xlsx or .ods file, through libzip: an
// archive read from a descriptor or from memory, its entries found by name
// (in any letter case, as the packaging rules allow) and read whole (the
// small parts, up to a limit) or as a stream. A damaged archive, a damaged
// entry (its checksum is checked at its end) or an encrypted one is an
// error with libzip's reason.
//
// Needs: libzip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

namespace voran::series {

class ZipEntry {
 public:
  ZipEntry(zip_file* file, std::string name);
  ~ZipEntry();
  ZipEntry(const ZipEntry&) = delete;
  ZipEntry& operator=(const ZipEntry&) = delete;
  // Up to size bytes of the entry, 0 at its end, -1 on an error.
  std::int64_t read(char* into, std::size_t size);
  const std::string& name() const { return name_; }
  // Empty, or why the entry could not be read.
  const std::string& error() const { return error_; }

 private:
  zip_file* file_;
  std::string name_;
  std::string error_;
};

class ZipArchive {
 public:
  // The archive in a seekable file (the descriptor is duplicated; the
  // caller keeps its own), or in bytes that outlive it. Null on an error.
  static std::unique_ptr<ZipArchive> open(int fd, std::string& error);
  static std::unique_ptr<ZipArchive> open(std::string_view bytes, std::string& error);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  bool contains(const std::string& name) const;
  // Null (error set) when there is no such entry or it cannot be opened.
  std::unique_ptr<ZipEntry> open_entry(const std::string& name, std::string& error) const;
  // The whole entry into out; an error when it is longer than limit.
  bool read_whole(const std::string& name, std::size_t limit, std::string& out, std::string& error) const;

 private:
  explicit ZipArchive(zip* archive) : archive_(archive) {}
  zip* archive_;
};

}  // namespace voran::series
