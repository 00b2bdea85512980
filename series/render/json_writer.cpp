#include "series/render/json_writer.h"

#include <rapidjson/writer.h>

#include <cmath>
#include <cstdint>

#include "series/core/number_text.h"

namespace voran::series {

namespace {

// The document's text as RapidJSON writes it, a character at a time into
// the string that is handed over at the end (a document of 400,000 groups
// is some hundreds of megabytes: it is not copied). A base of the writer of
// its own so that it is built before the writer that keeps a reference to it.
struct Text {
  using Ch = char;
  std::string text;
  void Put(char c) { text += c; }
  void Flush() {}
};

using BaseWriter = rapidjson::Writer<Text>;

}  // namespace

// RapidJSON's writer with the documents' layout in place of its compact
// one. Its PrettyWriter puts every object a member a line; this one does as
// PrettyWriter does, on the same count of each container's members, but
// asks first whether the container is laid out on one line.
class Json::Writer : private Text, private BaseWriter {
 public:
  Writer() : BaseWriter(static_cast<Text&>(*this)) {}

  void begin(bool array, Layout layout) {
    prefix(array ? rapidjson::kArrayType : rapidjson::kObjectType);
    new (level_stack_.template Push<Level>()) Level(array);
    if (layout == Layout::line && one_line_from_ == 0) one_line_from_ = depth();
    if (array) WriteStartArray();
    else WriteStartObject();
  }

  void end(bool array) {
    RAPIDJSON_ASSERT(depth() > 0 && level_stack_.template Top<Level>()->inArray == array);
    const bool lines = !on_one_line();
    const bool empty = level_stack_.template Pop<Level>(1)->valueCount == 0;
    if (lines && !empty) new_line();
    if (one_line_from_ > depth()) one_line_from_ = 0;
    if (array) WriteEndArray();
    else WriteEndObject();
  }

  void string(std::string_view s) {
    prefix(rapidjson::kStringType);
    WriteString(s.data(), static_cast<rapidjson::SizeType>(s.size()));
  }

  void whole(std::uint64_t v) {
    prefix(rapidjson::kNumberType);
    WriteUint64(v);
  }

  void raw_number(std::string_view text) {
    prefix(rapidjson::kNumberType);
    WriteRawValue(text.data(), text.size());
  }

  void boolean(bool b) {
    prefix(b ? rapidjson::kTrueType : rapidjson::kFalseType);
    WriteBool(b);
  }

  void null() {
    prefix(rapidjson::kNullType);
    WriteNull();
  }

  std::string take() {
    RAPIDJSON_ASSERT(IsComplete());
    return std::move(text);
  }

 private:
  std::size_t depth() const { return level_stack_.GetSize() / sizeof(Level); }
  bool on_one_line() const { return one_line_from_ != 0 && depth() >= one_line_from_; }

  void new_line() {
    os_->Put('\n');
    rapidjson::PutN(*os_, ' ', 2 * depth());
  }

  // What goes before a value or key: ", " or a new line between members,
  // ": " between a key and its value.
  void prefix(rapidjson::Type type) {
    if (depth() == 0) {
      RAPIDJSON_ASSERT(!hasRoot_);
      hasRoot_ = true;
      return;
    }
    Level* level = level_stack_.template Top<Level>();
    const bool after_key = !level->inArray && level->valueCount % 2 == 1;
    RAPIDJSON_ASSERT(after_key || level->inArray || type == rapidjson::kStringType);
    (void)type;
    if (after_key) {
      os_->Put(':');
      os_->Put(' ');
    } else {
      if (level->valueCount > 0) os_->Put(',');
      if (!on_one_line()) new_line();
      else if (level->valueCount > 0) os_->Put(' ');
    }
    ++level->valueCount;
  }

  // The depth of the outermost container on one line; 0: none.
  std::size_t one_line_from_ = 0;
};

Json::Json() : writer_(std::make_unique<Writer>()) {}

Json::~Json() = default;

Json& Json::begin_object(Layout layout) {
  writer_->begin(false, layout);
  return *this;
}

Json& Json::end_object() {
  writer_->end(false);
  return *this;
}

Json& Json::begin_array(Layout layout) {
  writer_->begin(true, layout);
  return *this;
}

Json& Json::end_array() {
  writer_->end(true);
  return *this;
}

Json& Json::key(std::string_view k) {
  writer_->string(k);
  return *this;
}

Json& Json::number(double v) {
  if (!std::isfinite(v)) return null();
  number_text_.clear();
  append_shortest(number_text_, v);
  writer_->raw_number(number_text_);
  return *this;
}

Json& Json::number(std::size_t v) {
  writer_->whole(v);
  return *this;
}

Json& Json::number(const std::optional<double>& v) { return v ? number(*v) : null(); }

Json& Json::string(std::string_view s) {
  writer_->string(s);
  return *this;
}

Json& Json::string_or_null(std::string_view s) { return s.empty() ? null() : string(s); }

Json& Json::boolean(bool b) {
  writer_->boolean(b);
  return *this;
}

Json& Json::null() {
  writer_->null();
  return *this;
}

std::string Json::finish() {
  std::string text = writer_->take();
  text += '\n';
  return text;
}

namespace {

void ellipse(Json& j, const std::optional<Ellipse>& e) {
  if (!e) {
    j.null();
    return;
  }
  j.begin_object(Json::Layout::line);
  j.key("semi_major").number(e->semi_major);
  j.key("semi_minor").number(e->semi_minor);
  j.key("angle").number(e->angle);
  j.end_object();
}

void polygon(Json& j, const std::optional<std::vector<Vec2>>& points) {
  if (!points) {
    j.null();
    return;
  }
  j.begin_array(Json::Layout::line);
  for (const Vec2& p : *points) j.begin_array().number(p.x).number(p.y).end_array();
  j.end_array();
}

}  // namespace

void write_vector_summary(Json& j, const VectorSummary& s) {
  j.begin_object();
  j.key("n").number(s.n);
  j.key("mean_absolute").number(s.mean_absolute);
  j.key("sd_absolute").number(s.sd_absolute);
  j.key("centroid").begin_object(Json::Layout::line);
  j.key("x").number(s.centroid.x);
  j.key("y").number(s.centroid.y);
  j.key("magnitude").number(s.centroid_magnitude);
  j.key("meridian").number(s.centroid_meridian);
  j.end_object();
  j.key("sd_x").number(s.sd_x);
  j.key("sd_y").number(s.sd_y);
  j.key("covariance").number(s.covariance);
  j.key("sd_combined").number(s.sd_combined);
  j.key("confidence_ellipse"), ellipse(j, s.confidence);
  j.key("prediction_ellipse"), ellipse(j, s.prediction);
  j.key("polygon"), polygon(j, s.polygon);
  j.key("cumulative"), write_percents_within(j, "up_to", cumulative_limits, s.cumulative_percent);
  j.end_object();
}

void write_mean_sd(Json& j, const MeanSd& m) {
  j.begin_object(Json::Layout::line);
  j.key("n").number(m.n);
  j.key("mean").number(m.mean);
  j.key("sd").number(m.sd);
  j.end_object();
}

void write_percents_within(Json& j, std::string_view limit_key, std::span<const double> limits,
                           std::span<const double> percents) {
  j.begin_array(Json::Layout::line);
  for (std::size_t i = 0; i < limits.size(); ++i) {
    j.begin_object();
    j.key(limit_key).number(limits[i]);
    j.key("percent").number(percents[i]);
    j.end_object();
  }
  j.end_array();
}

}  // namespace voran::series
