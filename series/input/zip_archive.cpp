#include "series/input/zip_archive.h"

#include <unistd.h>
#include <zip.h>

namespace voran::series {

namespace {

std::string reason_of(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string reason = zip_error_strerror(&error);
  zip_error_fini(&error);
  return reason;
}

std::string reason_of(zip_error_t* error) { return zip_error_strerror(error); }

}  // namespace

ZipEntry::ZipEntry(zip_file* file, std::string name) : file_(file), name_(std::move(name)) {}

ZipEntry::~ZipEntry() { zip_fclose(file_); }

std::int64_t ZipEntry::read(char* into, std::size_t size) {
  if (!error_.empty()) return -1;
  const zip_int64_t n = zip_fread(file_, into, size);
  if (n < 0) error_ = name_ + " is damaged in the archive: " + reason_of(zip_file_get_error(file_));
  return n;
}

std::unique_ptr<ZipArchive> ZipArchive::open(int fd, std::string& error) {
  const int own = dup(fd);
  if (own < 0) {
    error = "cannot read the file";
    return nullptr;
  }
  int code = 0;
  zip_t* archive = zip_fdopen(own, ZIP_RDONLY, &code);
  if (archive == nullptr) {
    close(own);
    error = reason_of(code);
    return nullptr;
  }
  return std::unique_ptr<ZipArchive>(new ZipArchive(archive));
}

std::unique_ptr<ZipArchive> ZipArchive::open(std::string_view bytes, std::string& error) {
  zip_error_t failure;
  zip_error_init(&failure);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &failure);
  zip_t* archive = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &failure);
  if (archive == nullptr) {
    error = reason_of(&failure);
    if (source != nullptr) zip_source_free(source);
  }
  zip_error_fini(&failure);
  return archive == nullptr ? nullptr : std::unique_ptr<ZipArchive>(new ZipArchive(archive));
}

ZipArchive::~ZipArchive() { zip_discard(archive_); }

bool ZipArchive::contains(const std::string& name) const {
  return zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE) >= 0;
}

std::unique_ptr<ZipEntry> ZipArchive::open_entry(const std::string& name, std::string& error) const {
  const zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
  if (index < 0) {
    error = name + " is missing from the archive";
    return nullptr;
  }
  zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr) {
    error = name + " cannot be read from the archive: " + reason_of(zip_get_error(archive_));
    return nullptr;
  }
  return std::make_unique<ZipEntry>(file, name);
}

bool ZipArchive::read_whole(const std::string& name, std::size_t limit, std::string& out, std::string& error) const {
  std::unique_ptr<ZipEntry> entry = open_entry(name, error);
  if (!entry) return false;
  out.clear();
  char buffer[16384];
  for (;;) {
    const std::int64_t n = entry->read(buffer, sizeof buffer);
    if (n < 0) {
      error = entry->error();
      return false;
    }
    if (n == 0) return true;
    if (out.size() + static_cast<std::size_t>(n) > limit) {
      error = name + " is longer than " + std::to_string(limit) + " bytes";
      return false;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace voran::series
