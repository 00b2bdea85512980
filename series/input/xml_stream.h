// xml_stream: one XML part of an archive read node by node through libxml2's
// streaming reader, in bounded memory whatever the part's size. A document
// type declaration is refused, so no entity of a hostile file is ever
// expanded; nothing is fetched from the network; libxml2's own limits (a
// text node of 10 MB, 256 levels of nesting) stand. A fault of the XML or of
// the archive beneath it stops the stream with one line that names the part
// and the XML's line.
//
// Needs: libxml2, zip_archive.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "series/input/zip_archive.h"

namespace voran::series {

class XmlStream {
 public:
  // Prepares libxml2 once for the whole program (safe from any thread).
  static void prepare();

  explicit XmlStream(std::unique_ptr<ZipEntry> entry);
  ~XmlStream();
  XmlStream(const XmlStream&) = delete;
  XmlStream& operator=(const XmlStream&) = delete;

  // The next node; false at the end of the part or on a fault (error()).
  bool next();
  const std::string& error() const { return error_; }

  bool at_element() const;      // an element's start
  bool at_end_element() const;  // an element's end (never for <a/>)
  bool at_text() const;         // text, CDATA or white space
  bool empty_element() const;   // <a/>: no end follows
  int depth() const;
  // Of the element or attribute the stream stands on; empty for none.
  std::string_view local_name() const;
  std::string_view namespace_uri() const;
  bool is(std::string_view ns, std::string_view local) const {
    return local_name() == local && namespace_uri() == ns;
  }
  // The text of a text node, or the value of the attribute stood on.
  std::string_view value() const;

  // The element's attributes, one at a time: first_attribute() and
  // next_attribute() stand on them (false past the last); back_to_element()
  // returns to the element.
  bool first_attribute();
  bool next_attribute();
  void back_to_element();
  // One attribute's value, copied (valid until the next call); empty when
  // the element has none of that name.
  std::string_view attribute(std::string_view ns, std::string_view local);

  // Stood on an element's start: its text, every text node inside it, and
  // on past its end. False on a fault or when out would pass limit bytes
  // (then over_limit(), and the stream stops).
  bool append_text(std::string& out, std::size_t limit);
  bool over_limit() const { return over_limit_; }
  // Stood on an element's start: on past its end.
  bool skip();

  // The XML's current line, for messages.
  int line() const;

 private:
  struct Reader;
  bool fail(const std::string& reason);
  std::unique_ptr<ZipEntry> entry_;
  std::unique_ptr<Reader> reader_;
  std::string attribute_;
  std::string error_;
  bool over_limit_ = false;
};

}  // namespace voran::series
