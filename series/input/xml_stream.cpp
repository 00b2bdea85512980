#include "series/input/xml_stream.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <climits>
#include <cstring>

#include "series/input/text_encoding.h"

namespace voran::series {

struct XmlStream::Reader {
  xmlTextReaderPtr reader = nullptr;
  std::string first_error;  // the first fault libxml2 reported
  ~Reader() {
    if (reader != nullptr) xmlFreeTextReader(reader);
  }
};

namespace {

int read_entry(void* context, char* buffer, int size) {
  const std::int64_t n = static_cast<ZipEntry*>(context)->read(buffer, static_cast<std::size_t>(size));
  return n < 0 ? -1 : static_cast<int>(n);
}

int close_entry(void*) { return 0; }

void keep_first_error(void* context, xmlErrorPtr error) {
  auto* first = static_cast<std::string*>(context);
  if (error == nullptr || error->level < XML_ERR_ERROR || !first->empty()) return;
  // libxml2's messages may run over lines (", indicate encoding !\nBytes: ..."):
  // one line, of valid UTF-8, for ours.
  std::string message = valid_utf8(error->message != nullptr ? error->message : "malformed XML");
  for (char& c : message)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  while (!message.empty() && message.back() == ' ') message.pop_back();
  *first = "line " + std::to_string(error->line) + ": " + message;
}

std::string_view view(const xmlChar* text) {
  return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

}  // namespace

void XmlStream::prepare() {
  static const bool prepared = (xmlInitParser(), true);
  (void)prepared;
}

XmlStream::XmlStream(std::unique_ptr<ZipEntry> entry) : entry_(std::move(entry)), reader_(std::make_unique<Reader>()) {
  prepare();
  // No network, no entity substitution, no DTD loaded; small text nodes
  // kept compact.
  reader_->reader = xmlReaderForIO(read_entry, close_entry, entry_.get(), entry_->name().c_str(), nullptr,
                                   XML_PARSE_NONET | XML_PARSE_COMPACT | XML_PARSE_NOCDATA);
  if (reader_->reader == nullptr) {
    fail("cannot be read as XML");
    return;
  }
  xmlTextReaderSetStructuredErrorHandler(reader_->reader, keep_first_error, &reader_->first_error);
}

XmlStream::~XmlStream() = default;

bool XmlStream::fail(const std::string& reason) {
  if (error_.empty()) error_ = reason;
  return false;
}

bool XmlStream::next() {
  if (!error_.empty() || reader_->reader == nullptr) return false;
  const int status = xmlTextReaderRead(reader_->reader);
  if (status == 1) {
    if (xmlTextReaderNodeType(reader_->reader) == XML_READER_TYPE_DOCUMENT_TYPE)
      return fail("bad XML in " + entry_->name() + ": a document type declaration, which no workbook holds");
    return true;
  }
  // The archive's fault comes first: the XML's is only its consequence.
  if (!entry_->error().empty()) return fail(entry_->error());
  if (status < 0 || !reader_->first_error.empty()) {
    const std::string what = reader_->first_error.empty() ? "malformed XML" : reader_->first_error;
    return fail("bad XML in " + entry_->name() + " (" + what + ")");
  }
  return false;
}

bool XmlStream::at_element() const { return xmlTextReaderNodeType(reader_->reader) == XML_READER_TYPE_ELEMENT; }

bool XmlStream::at_end_element() const {
  return xmlTextReaderNodeType(reader_->reader) == XML_READER_TYPE_END_ELEMENT;
}

bool XmlStream::at_text() const {
  switch (xmlTextReaderNodeType(reader_->reader)) {
    case XML_READER_TYPE_TEXT:
    case XML_READER_TYPE_CDATA:
    case XML_READER_TYPE_WHITESPACE:
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE: return true;
    default: return false;
  }
}

bool XmlStream::empty_element() const { return xmlTextReaderIsEmptyElement(reader_->reader) == 1; }

int XmlStream::depth() const { return xmlTextReaderDepth(reader_->reader); }

std::string_view XmlStream::local_name() const { return view(xmlTextReaderConstLocalName(reader_->reader)); }

std::string_view XmlStream::namespace_uri() const { return view(xmlTextReaderConstNamespaceUri(reader_->reader)); }

std::string_view XmlStream::value() const { return view(xmlTextReaderConstValue(reader_->reader)); }

bool XmlStream::first_attribute() { return xmlTextReaderMoveToFirstAttribute(reader_->reader) == 1; }

bool XmlStream::next_attribute() { return xmlTextReaderMoveToNextAttribute(reader_->reader) == 1; }

void XmlStream::back_to_element() { xmlTextReaderMoveToElement(reader_->reader); }

std::string_view XmlStream::attribute(std::string_view ns, std::string_view local) {
  attribute_.clear();
  for (bool on = first_attribute(); on; on = next_attribute()) {
    if (is(ns, local)) {
      attribute_ = value();
      break;
    }
  }
  back_to_element();
  return attribute_;
}

bool XmlStream::append_text(std::string& out, std::size_t limit) {
  if (empty_element()) return true;
  const int start = depth();
  while (next()) {
    if (at_text()) {
      const std::string_view text = value();
      if (out.size() + text.size() > limit) {
        over_limit_ = true;
        return fail("a text of more than " + std::to_string(limit) + " bytes");
      }
      out.append(text);
    } else if (at_end_element() && depth() == start) {
      return true;
    }
  }
  return fail("bad XML in " + entry_->name() + ": it ends inside an element");
}

bool XmlStream::skip() {
  if (empty_element()) return true;
  const int start = depth();
  while (next())
    if (at_end_element() && depth() == start) return true;
  return fail("bad XML in " + entry_->name() + ": it ends inside an element");
}

int XmlStream::line() const { return xmlTextReaderGetParserLineNumber(reader_->reader); }

}  // namespace voran::series
