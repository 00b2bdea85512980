#include "series/engine/comparison_collector.h"

#include <utility>
#include <vector>

namespace voran::series {

namespace {

void add_to(ComparedGroup& g, const CaseVectors& c, const CaseMagnitudes& m, bool keep_magnitudes) {
  const std::array<std::pair<Vec2, double>, 4> taken{
      {{c.pre, m.pre}, {c.post, m.post}, {c.sia, m.sia}, {c.wound_sia, m.wound_sia}}};  // ComparedQuantity's order
  for (std::size_t i = 0; i < taken.size(); ++i) {
    g.moments[i].add(taken[i].first, taken[i].second);
    if (keep_magnitudes) g.magnitudes[i].push_back(taken[i].second);
  }
  g.pre_post_change.add(Vec2{c.post.x - c.pre.x, c.post.y - c.pre.y});
}

}  // namespace

void ComparisonCollector::add(std::string_view value, const CaseVectors& c, const CaseMagnitudes& m) {
  add_to(all_, c, m, false);
  auto found = groups_.find(value);
  if (found == groups_.end()) {
    found = groups_.emplace(std::string(value), ComparedGroup{}).first;
    found->second.value = std::string(value);
  }
  add_to(found->second, c, m, true);
}

Comparisons ComparisonCollector::take(const std::string& column) {
  // All cases' paired tests take the groups' magnitudes one after another:
  // each case's pre-op and post-op stay at the same place.
  // The magnitudes grew by doubling: trimmed one at a time (a million
  // cases leave up to half as much again unused), and all cases' sized once.
  std::size_t cases = 0;
  for (auto& [value, group] : groups_) {
    for (std::vector<double>& m : group.magnitudes) m.shrink_to_fit();
    cases += group.magnitudes[0].size();
  }
  for (const ComparedQuantity q : {ComparedQuantity::pre, ComparedQuantity::post})
    all_.magnitudes[static_cast<std::size_t>(q)].reserve(cases);
  std::vector<ComparedGroup> groups;
  groups.reserve(groups_.size());
  for (auto& [value, group] : groups_) {
    for (const ComparedQuantity q : {ComparedQuantity::pre, ComparedQuantity::post}) {
      const auto i = static_cast<std::size_t>(q);
      all_.magnitudes[i].insert(all_.magnitudes[i].end(), group.magnitudes[i].begin(), group.magnitudes[i].end());
    }
    groups.push_back(std::move(group));
  }
  groups_.clear();
  Comparisons out = compare(column, all_, groups);
  all_ = {};
  return out;
}

}  // namespace voran::series
