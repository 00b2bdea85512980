#include "series/input/xls_workbook.h"

#include <fcntl.h>
#include <freexl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include "series/input/cell_text.h"
#include "series/input/text_encoding.h"

namespace voran::series {

namespace {

std::string freexl_reason(int code) {
  switch (code) {
    case FREEXL_FILE_NOT_FOUND: return "cannot be read";
    case FREEXL_INSUFFICIENT_MEMORY: return "too large to read into memory";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
      return "an OLE2 compound file without a workbook (a word-processor document, perhaps)";
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX: return "a damaged .xls workbook (its string table is broken)";
    case FREEXL_CRAFTED_FILE: return "a damaged .xls workbook (it contradicts itself)";
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER: return "an .xls workbook in a character set that cannot be read";
    default: return "a damaged .xls workbook (libfreexl error " + std::to_string(code) + ")";
  }
}

class XlsWorkbook final : public Workbook {
 public:
  // Owns fd, a descriptor of the file.
  explicit XlsWorkbook(int fd) : fd_(fd) {}
  ~XlsWorkbook() override {
    if (handle_ != nullptr) freexl_close(handle_);
    close(fd_);
  }

  bool open(WorkbookError& error) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd_);
    const int status = freexl_open(path.c_str(), &handle_);
    if (status != FREEXL_OK) {
      error = {{}, 0, freexl_reason(status)};
      return false;
    }
    unsigned int info = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
      error = {{}, 0, "an .xls workbook protected by a password: save it without one"};
      return false;
    }
    unsigned int sheets = 0;
    freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &sheets);
    for (unsigned int i = 0; i < sheets && i < 65536; ++i) {
      const char* name = nullptr;
      if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) != FREEXL_OK || name == nullptr)
        name = "";
      names_.push_back(valid_utf8(name));
    }
    return true;
  }

  // libfreexl 1.0 hands a formula cell over as empty.
  bool reads_formula_values() const override { return false; }

  bool sheet_names(std::vector<std::string>& names) override {
    names = names_;
    return true;
  }

  bool open_sheet(std::string_view choice) override {
    std::string reason;
    const std::optional<std::size_t> index = choose_sheet(names_, choice, reason);
    if (!index) return fail(0, reason);
    sheet_ = names_[*index];
    int status = freexl_select_active_worksheet(handle_, static_cast<unsigned short>(*index));
    if (status == FREEXL_OK) status = freexl_worksheet_dimensions(handle_, &rows_, &columns_);
    if (status != FREEXL_OK) return fail(0, freexl_reason(status));
    next_ = 0;
    opened_ = true;
    return true;
  }

  bool next_row(SheetRow& row) override {
    if (!opened_) return false;
    while (next_ < rows_ && !error_) {
      const unsigned int r = next_++;
      builder_.start(r + 1);
      for (unsigned short c = 0; c < columns_; ++c) {
        FreeXL_CellValue value;
        const int status = freexl_get_cell_value(handle_, r, c, &value);
        const std::string where = "cell " + column_letters(c) + std::to_string(r + 1);
        if (status != FREEXL_OK) return fail(r + 1, where + ": " + freexl_reason(status));
        if (!put(c, value)) return fail(r + 1, where + " holds more than " + std::to_string(max_cell_bytes) + " bytes");
      }
      if (builder_.has_value()) {
        builder_.hand_over(row);
        return true;
      }
    }
    return false;
  }

 private:
  bool put(unsigned short column, const FreeXL_CellValue& value) {
    const std::size_t mark = builder_.mark();
    std::string& texts = builder_.texts();
    switch (value.type) {
      case FREEXL_CELL_INT:
        append_number(texts, value.value.int_value);
        return builder_.put_since(column, CellKind::number, mark);
      case FREEXL_CELL_DOUBLE:
        append_number(texts, value.value.double_value);
        return builder_.put_since(column, CellKind::number, mark);
      case FREEXL_CELL_TEXT:
      case FREEXL_CELL_SST_TEXT:
        if (value.value.text_value == nullptr) return true;
        return builder_.put(column, CellKind::text, valid_text(value.value.text_value));
      case FREEXL_CELL_DATE:
      case FREEXL_CELL_DATETIME:
      case FREEXL_CELL_TIME: {
        if (value.value.text_value == nullptr) return true;
        // libfreexl writes "2025-03-12 10:30:00": ISO 8601 joins them with a T.
        std::string text = valid_text(value.value.text_value);
        if (value.type == FREEXL_CELL_DATETIME && text.size() > 10 && text[10] == ' ') text[10] = 'T';
        return builder_.put(column, CellKind::date, text);
      }
      default: return true;
    }
  }

  static std::string valid_text(const char* text) { return is_utf8(text) ? std::string(text) : valid_utf8(text); }

  int fd_;
  const void* handle_ = nullptr;
  std::vector<std::string> names_;
  unsigned int rows_ = 0, next_ = 0;
  unsigned short columns_ = 0;
  bool opened_ = false;
  RowBuilder builder_;
};

std::unique_ptr<Workbook> open_owned(int fd, WorkbookError& error) {
  auto workbook = std::make_unique<XlsWorkbook>(fd);
  if (!workbook->open(error)) return nullptr;
  return workbook;
}

}  // namespace

std::unique_ptr<Workbook> open_xls(int fd, WorkbookError& error) {
  const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) {
    error = {{}, 0, "cannot be read"};
    return nullptr;
  }
  return open_owned(own, error);
}

std::unique_ptr<Workbook> open_xls(std::string_view bytes, WorkbookError& error) {
  const int fd = memfd_create("voran-xls", MFD_CLOEXEC);
  if (fd < 0) {
    error = {{}, 0, "cannot be read (no memory file)"};
    return nullptr;
  }
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      error = {{}, 0, "cannot be read (no memory file)"};
      return nullptr;
    }
    done += static_cast<std::size_t>(n);
  }
  return open_owned(fd, error);
}

}  // namespace voran::series
