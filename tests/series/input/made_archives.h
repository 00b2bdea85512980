// Small archives made in memory for the workbook tests: a zip of given
// parts (through libzip, deflated), and the least .xlsx and .ods around a
// sheet's XML, for faults no spreadsheet program writes.
#pragma once

#include <zip.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace voran::series::testing {

using Parts = std::vector<std::pair<std::string, std::string>>;

inline std::string zip_of(const Parts& parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("zip_open_from_source");
  for (const auto& [name, data] : parts) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    if (zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) throw std::runtime_error("zip_file_add");
  }
  if (zip_close(archive) < 0) throw std::runtime_error("zip_close");
  std::string bytes;
  zip_source_open(buffer);
  zip_source_seek(buffer, 0, SEEK_END);
  bytes.resize(static_cast<std::size_t>(zip_source_tell(buffer)));
  zip_source_seek(buffer, 0, SEEK_SET);
  zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  return bytes;
}

inline constexpr const char* sheet_ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// An .xlsx of one sheet ("Sheet1") whose sheetData holds rows; shared
// strings and cell formats when given (each the inside of its element).
inline std::string xlsx_of(const std::string& rows, const std::string& shared = "", const std::string& cell_xfs = "",
                           const std::string& num_fmts = "", const std::string& workbook_pr = "") {
  const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  Parts parts = {
      {"xl/workbook.xml", xml + "<workbook xmlns=\"" + sheet_ns + "\" xmlns:r=\"" + rel + "\">" + workbook_pr +
                              "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       xml + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
             "<Relationship Id=\"rId2\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
             "<Relationship Id=\"rId3\" Type=\"" + rel + "/styles\" Target=\"/xl/styles.xml\"/>"
             "</Relationships>"},
      {"xl/worksheets/sheet1.xml", xml + "<worksheet xmlns=\"" + sheet_ns + "\"><sheetData>" + rows +
                                       "</sheetData></worksheet>"},
  };
  if (!shared.empty()) parts.push_back({"xl/sharedStrings.xml", xml + "<sst xmlns=\"" + sheet_ns + "\">" + shared + "</sst>"});
  if (!cell_xfs.empty())
    parts.push_back({"xl/styles.xml", xml + "<styleSheet xmlns=\"" + sheet_ns + "\"><numFmts>" + num_fmts +
                                          "</numFmts><cellXfs>" + cell_xfs + "</cellXfs></styleSheet>"});
  return zip_of(parts);
}

// An .ods whose spreadsheet holds these tables (table:table elements).
inline std::string ods_of(const std::string& tables) {
  return zip_of({
      {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
      {"content.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
       "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
       "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
       "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
       "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
       "<office:body><office:spreadsheet>" + tables + "</office:spreadsheet></office:body></office:document-content>"},
  });
}

}  // namespace voran::series::testing
