// xml_events: one XML part of an archive pushed through libxml2's SAX2
// parser a piece at a time, for the parts that hold a sheet's rows: the
// handler is told of each element's start (with its attributes), its end
// and its text, and no tree is built, which makes it about twice as fast as
// the streaming reader (xml_stream) on a large sheet. The same guards: a
// document type declaration stops the part, nothing is fetched from the
// network, libxml2's limits stand; a fault is one line naming the part and
// the XML's line.
//
// Needs: libxml2, zip_archive, xml_stream (libxml2 prepared once).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "series/input/zip_archive.h"

namespace voran::series {

// An element's attributes as the parser hands them over.
class XmlAttributes {
 public:
  XmlAttributes(int count, const unsigned char** data) : count_(count), data_(data) {}
  int size() const { return count_; }
  std::string_view local_name(int i) const;
  bool has_namespace(int i) const { return data_[5 * i + 2] != nullptr; }
  std::string_view value(int i) const;
  // The value of the attribute of that name without a namespace; empty
  // when there is none.
  std::string_view get(std::string_view local) const;

 private:
  int count_;
  const unsigned char** data_;
};

class XmlEvents {
 public:
  class Handler {
   public:
    virtual ~Handler() = default;
    virtual void start(std::string_view local_name, const XmlAttributes& attributes) = 0;
    virtual void end(std::string_view local_name) = 0;
    virtual void text(std::string_view text) = 0;
  };

  XmlEvents(std::unique_ptr<ZipEntry> entry, Handler& handler);
  ~XmlEvents();
  XmlEvents(const XmlEvents&) = delete;
  XmlEvents& operator=(const XmlEvents&) = delete;

  // Pushes the next piece of the part through the parser; false once the
  // part has ended, a fault was met (error()) or the handler stopped it.
  bool feed();
  // From a handler: no further events.
  void stop();
  const std::string& error() const { return error_; }

  struct Parser;

 private:
  std::unique_ptr<ZipEntry> entry_;
  std::unique_ptr<Parser> parser_;
  bool ended_ = false;
  std::string error_;
};

}  // namespace voran::series
