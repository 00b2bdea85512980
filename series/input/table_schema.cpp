#include "series/input/table_schema.h"

#include <algorithm>

#include "calculator/case_fields.h"
#include "series/input/text_encoding.h"

namespace voran::series {

namespace {

static_assert(reading_columns.size() == reading_column_count);

// "a, b, c".
std::string joined(const std::vector<std::string>& texts) {
  std::string list;
  for (const std::string& text : texts) (list += list.empty() ? "" : ", ") += text;
  return list;
}

// Finds the columns of one header in the order a problem is told: the
// readings, the second meridians, the grouping columns, the outcome columns;
// the first problem met is the one told.
class HeaderReading {
 public:
  HeaderReading(const std::vector<std::string>& header, const ColumnNames& names)
      : header_(header), names_(names) {
    for (const std::string& text : header) keys_.push_back(header_key(text));
  }

  // The position of the column whose header text is key; a column named
  // twice is a problem (which of the two is meant?).
  std::optional<std::size_t> find(const std::string& key, const std::string& shown) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < keys_.size(); ++i)
      if (keys_[i] == key) found.push_back(i);
    if (found.size() > 1)
      fail("two columns named \"" + shown + "\" (columns " + std::to_string(found[0] + 1) + " and " +
           std::to_string(found[1] + 1) + ")");
    if (found.empty()) return std::nullopt;
    return found.front();
  }

  std::optional<std::size_t> find_named(ColumnId column) {
    const std::string_view name = column_name(column);
    return find(names_.key_of(name), names_.text_of(name));
  }

  void fail(std::string problem) {
    if (problem_.empty()) problem_ = std::move(problem);
  }

  void find_readings(std::vector<std::optional<std::size_t>>& at) {
    std::vector<std::string> missing;
    for (std::size_t i = 0; i < reading_column_count; ++i) {
      at[i] = find_named(reading_column(i));
      const std::string shown = names_.text_of(reading_columns[i]);
      const bool mapped = shown != reading_columns[i];
      if (!at[i]) missing.push_back("\"" + shown + "\"" + (mapped ? " for " + std::string(reading_columns[i]) : ""));
    }
    if (!missing.empty())
      fail((missing.size() == 1 ? "no column " : "no columns ") + joined(missing) + " (the header holds: " +
           joined(header_) + ")");
  }

  // Two named columns read from one header column would read the same cells
  // as two different things.
  void check_shared(const std::vector<std::optional<std::size_t>>& at, std::size_t named) {
    for (std::size_t a = 0; a < named; ++a)
      for (std::size_t b = a + 1; b < named; ++b)
        if (at[a] && at[a] == at[b])
          fail(std::string(column_name(static_cast<ColumnId>(a))) + " and " +
               std::string(column_name(static_cast<ColumnId>(b))) + " are both read from column " +
               std::to_string(*at[a] + 1) + ", \"" + header_[*at[a]] + "\"");
  }

  const std::string& problem() const { return problem_; }

 private:
  const std::vector<std::string>& header_;
  const ColumnNames& names_;
  std::vector<std::string> keys_;
  std::string problem_;
};

}  // namespace

std::string_view column_name(ColumnId column) {
  const auto i = static_cast<std::size_t>(column);
  if (i < reading_column_count) return reading_columns[i];
  if (column < ColumnId::pre_axis2) return outcome_columns[i - reading_column_count];
  if (column == ColumnId::pre_axis2) return pre_axis2_column;
  if (column == ColumnId::post_axis2) return post_axis2_column;
  return "group";
}

std::optional<TableSchema> TableSchema::read(const std::vector<std::string>& header, const ColumnNames& names,
                                             const std::vector<std::string>& group_by, bool mirror_left,
                                             std::string& problem) {
  HeaderReading reading(header, names);
  const std::size_t named = static_cast<std::size_t>(ColumnId::first_group);
  std::vector<std::optional<std::size_t>> at(named + group_by.size());
  reading.find_readings(at);
  for (ColumnId column : {ColumnId::pre_axis2, ColumnId::post_axis2})
    at[static_cast<std::size_t>(column)] = reading.find_named(column);
  for (std::size_t g = 0; g < group_by.size(); ++g) {
    const std::string shown = valid_utf8(group_by[g]);
    at[named + g] = reading.find(header_key(group_by[g]), shown);
    if (!at[named + g]) reading.fail("no column \"" + shown + "\" to group by");
  }
  for (std::size_t i = 0; i < outcome_columns.size(); ++i)
    at[static_cast<std::size_t>(outcome_column(i))] = reading.find_named(outcome_column(i));
  if (mirror_left && !at[static_cast<std::size_t>(ColumnId::eye)])
    reading.fail("no column \"" + names.text_of(outcome_columns[eye_column]) + "\" for --mirror-left");
  // A grouping column may be a named one too (the wound's meridian, say).
  reading.check_shared(at, named);
  if (!reading.problem().empty()) {
    problem = reading.problem();
    return std::nullopt;
  }
  // The kept fields take slots in header order.
  TableSchema schema;
  schema.slot_at_.assign(header.size(), no_slot);
  for (const auto& position : at)
    if (position) schema.slot_at_[*position] = 0;
  for (std::uint32_t& slot : schema.slot_at_)
    if (slot != no_slot) slot = schema.slots_++;
  schema.slot_of_.assign(at.size(), no_slot);
  for (std::size_t i = 0; i < at.size(); ++i)
    if (at[i]) schema.slot_of_[i] = schema.slot_at_[*at[i]];
  return schema;
}

bool TableSchema::has_outcome_columns() const {
  for (std::size_t i = 0; i < outcome_columns.size(); ++i)
    if (i != eye_column && has(outcome_column(i))) return true;
  return false;
}

}  // namespace voran::series
