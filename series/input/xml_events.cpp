#include "series/input/xml_events.h"

#include <libxml/parser.h>

#include <cstring>

#include "series/input/text_encoding.h"
#include "series/input/xml_stream.h"

namespace voran::series {

struct XmlEvents::Parser {
  xmlParserCtxtPtr context = nullptr;
  XmlEvents::Handler* handler = nullptr;
  std::string first_error;
  bool document_type = false;
  bool stopped = false;
  ~Parser() {
    if (context != nullptr) {
      xmlFreeDoc(context->myDoc);
      xmlFreeParserCtxt(context);
    }
  }
};

namespace {

constexpr std::size_t piece = 64 << 10;

std::string_view view(const xmlChar* text) {
  return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

XmlEvents::Parser& parser_of(void* context) { return *static_cast<XmlEvents::Parser*>(context); }

void on_start(void* context, const xmlChar* local, const xmlChar*, const xmlChar*, int, const xmlChar**,
              int attribute_count, int, const xmlChar** attributes) {
  XmlEvents::Parser& p = parser_of(context);
  if (!p.stopped) p.handler->start(view(local), XmlAttributes(attribute_count, attributes));
}

void on_end(void* context, const xmlChar* local, const xmlChar*, const xmlChar*) {
  XmlEvents::Parser& p = parser_of(context);
  if (!p.stopped) p.handler->end(view(local));
}

void on_text(void* context, const xmlChar* text, int length) {
  XmlEvents::Parser& p = parser_of(context);
  if (!p.stopped) p.handler->text(std::string_view(reinterpret_cast<const char*>(text), std::size_t(length)));
}

// A document type declaration: refused before any of it is read.
void on_document_type(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  XmlEvents::Parser& p = parser_of(context);
  p.document_type = p.stopped = true;
  xmlStopParser(p.context);
}

void on_error(void* context, xmlErrorPtr error) {
  XmlEvents::Parser& p = parser_of(context);
  if (error == nullptr || error->level < XML_ERR_ERROR || !p.first_error.empty() || p.stopped) return;
  // libxml2's messages may run over lines: one line, of valid UTF-8.
  std::string message = valid_utf8(error->message != nullptr ? error->message : "malformed XML");
  for (char& c : message)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  while (!message.empty() && message.back() == ' ') message.pop_back();
  p.first_error = "line " + std::to_string(error->line) + ": " + message;
}

}  // namespace

std::string_view XmlAttributes::local_name(int i) const { return view(data_[5 * i]); }

std::string_view XmlAttributes::value(int i) const {
  const xmlChar* begin = data_[5 * i + 3];
  const xmlChar* end = data_[5 * i + 4];
  return std::string_view(reinterpret_cast<const char*>(begin), std::size_t(end - begin));
}

std::string_view XmlAttributes::get(std::string_view local) const {
  for (int i = 0; i < count_; ++i)
    if (!has_namespace(i) && local_name(i) == local) return value(i);
  return {};
}

XmlEvents::XmlEvents(std::unique_ptr<ZipEntry> entry, Handler& handler)
    : entry_(std::move(entry)), parser_(std::make_unique<Parser>()) {
  XmlStream::prepare();
  static xmlSAXHandler sax = [] {
    xmlSAXHandler s;
    std::memset(&s, 0, sizeof s);
    s.initialized = XML_SAX2_MAGIC;
    s.startElementNs = on_start;
    s.endElementNs = on_end;
    s.characters = on_text;
    s.cdataBlock = on_text;
    s.internalSubset = on_document_type;
    s.serror = on_error;
    return s;
  }();
  parser_->handler = &handler;
  parser_->context = xmlCreatePushParserCtxt(&sax, parser_.get(), nullptr, 0, entry_->name().c_str());
  if (parser_->context == nullptr) {
    error_ = "bad XML in " + entry_->name() + " (it cannot be read as XML)";
    ended_ = true;
    return;
  }
  // No network; predefined entities and character references decoded in
  // attributes too (no other entity can be declared: no document type).
  xmlCtxtUseOptions(parser_->context, XML_PARSE_NONET | XML_PARSE_NOENT);
}

XmlEvents::~XmlEvents() = default;

void XmlEvents::stop() {
  if (parser_->stopped) return;
  parser_->stopped = true;
  xmlStopParser(parser_->context);
}

bool XmlEvents::feed() {
  if (ended_) return false;
  char buffer[piece];
  const std::int64_t n = entry_->read(buffer, sizeof buffer);
  if (n < 0) {
    error_ = entry_->error();
    ended_ = true;
    return false;
  }
  const int status = xmlParseChunk(parser_->context, buffer, static_cast<int>(n), n == 0 ? 1 : 0);
  if (parser_->document_type) {
    error_ = "bad XML in " + entry_->name() + ": a document type declaration, which no workbook holds";
  } else if (!parser_->stopped && (status != 0 || !parser_->first_error.empty())) {
    error_ = "bad XML in " + entry_->name() + " (" +
             (parser_->first_error.empty() ? std::string("malformed XML") : parser_->first_error) + ")";
  }
  ended_ = n == 0 || parser_->stopped || !error_.empty();
  return !ended_;
}

}  // namespace voran::series
