/*
 * Feeds, orders and summarises the series of one graph. Callers add to or set values at the write
 * position. NewPoints then closes that point, moves on to a cleared one and redraws, which sorts
 * the series, sums them, drops empty ones and prepares the scale and label texts. Sorting and
 * deletion move series between slots, so a slot number holds only until the next redraw or
 * deletion, while the name keeps identifying a series.
 */
#include "inspect/graph_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "model/numeric.h"
#include "model/random.h"
#include "model/world.h"

namespace inspect {

namespace {

// Entry 0 is a filler, so that a graph number serves directly as the index.
constexpr std::array<std::string_view, kGraphCount + 1> kCaptions = {
    "",
    "Populations",
    "Mutations (Species Average)",
    "Average Age (hundreds of cycles)",
    "Offspring (Species Average)",
    "Energy (Species Average)",
    "DNA length (Species Average)",
    "DNA Cond statements (Species Average)",
    "Mutations/DNA len (Species Average)",
    "Total Energy/Species (x1000)",
    "Dynamic Costs",
    "Species Diversity",
    "Internet Species Populations",
    "Internet Sim Populations",
};

// The series of the dynamic-cost graph that take a random colour.
constexpr std::array<std::string_view, 7> kCostSeriesNames = {
    "Cost Multiplier", "Population / Target", "Total Riru", "Upper Range",
    "Lower Range",     "Zero Level",          "Reinstatement Level",
};

// Steps round the ring: 999 gives 1000, and 1000 gives 0.
int Next(int position) { return position + 1 > kGraphPoints - 1 ? 0 : position + 1; }

}  // namespace

std::string_view GraphCaption(int16_t n) {
  if (n < 1 || n > kGraphCount) return {};
  return kCaptions[static_cast<size_t>(n)];
}

int16_t GraphKind(std::string_view caption) {
  // Starting at 1 skips the filler entry, so an empty caption gives 0 like an unknown one.
  for (int n = 1; n <= kGraphCount; ++n) {
    if (kCaptions[static_cast<size_t>(n)] == caption) return static_cast<int16_t>(n);
  }
  return 0;
}

std::string GeneralNumberText(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
  char buf[48];
  // to_chars writes no terminating null, so the string is built from the returned end pointer.
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
  std::string s(buf, res.ptr);
  // Exponents as "E+07"; no zero before the decimal point.
  for (char& c : s) {
    if (c == 'e') c = 'E';
  }
  // Drops just the zero before a point: "0.5" becomes ".5" and "-0.5" becomes "-.5", while a plain
  // "0" has no point and stays.
  if (s.rfind("0.", 0) == 0) {
    s.erase(0, 1);
  } else if (s.rfind("-0.", 0) == 0) {
    s.erase(1, 1);
  }
  // Negative zero would otherwise show its sign.
  if (s == "-0") s = "0";
  return s;
}

std::string SignedNumberText(float v) {
  std::string s = GeneralNumberText(v);
  if (s.empty() || s[0] != '-') s.insert(s.begin(), ' ');
  return s;
}

std::string SeriesLabel(const std::string& name) {
  constexpr std::string_view kTxt = ".txt";
  if (name.size() >= kTxt.size() && name.compare(name.size() - kTxt.size(), kTxt.size(), kTxt) == 0)
    return name.substr(0, name.size() - kTxt.size());
  return name;
}

// Three separate statements fix the order of the draws, which a single expression would leave to
// the compiler. Red sits in the lowest byte: 100, 200 and 255 give 100 + 51200 + 16711680 =
// 16762980.
int32_t RandomColour(model::World& w) {
  const int32_t r = model::Random(w, 100, 255);
  const int32_t g = model::Random(w, 100, 255);
  const int32_t b = model::Random(w, 100, 255);
  return r + 256 * g + 65536 * b;
}

int32_t SeriesColour(model::World& w, int16_t kind, const std::string& name) {
  // The random cases come before the species tables, so a species of the same name has no
  // influence on them. In graph 10 a name outside the cost list still falls through to the tables.
  if (kind == 13) return RandomColour(w);
  if (kind == 10) {
    for (std::string_view n : kCostSeriesNames) {
      if (n == name) return RandomColour(w);
    }
  }
  // The count is held within 0 and the table size, so a bad count cannot lead the loop outside the
  // array.
  const int species = std::min<int>(std::max<int>(w.SimOpts.SpeciesCount, 0), model::kSpeciesSlots);
  for (int k = 0; k < species; ++k) {
    if (w.SimOpts.Specie[static_cast<size_t>(k)].Name == name)
      return w.SimOpts.Specie[static_cast<size_t>(k)].Color;
  }
  const int internet =
      std::min<int>(std::max<int>(w.internet.InternetSpeciesCount, 0), model::kInternetEntries);
  for (int k = 0; k < internet; ++k) {
    if (w.internet.InternetSpecies[static_cast<size_t>(k)].Name == name)
      return w.internet.InternetSpecies[static_cast<size_t>(k)].Color;
  }
  return kUnknownSeriesColour;
}

GraphData::GraphData() = default;

void GraphData::ResetGraph() {
  for (Slot& s : slots_) s = Slot{};
  sums_.fill(0.0f);
  writePosition_ = 0;
  seriesCount_ = 0;
}

int16_t GraphData::AddSeries(const std::string& name, int32_t colour) {
  // With forty series in use, the count steps back to 39 and the newcomer takes the last slot's
  // name and colour. Values already in the slot are kept in every case, since nothing here clears
  // them.
  if (seriesCount_ >= kGraphSeries) seriesCount_ = kGraphSeries - 1;
  const int slot = seriesCount_;
  slots_[static_cast<size_t>(slot)].name = name;
  slots_[static_cast<size_t>(slot)].colour = colour;
  seriesCount_ = static_cast<uint8_t>(slot + 1);
  return static_cast<int16_t>(slot);
}

int GraphData::FindSeries(const std::string& name) const {
  for (int i = 0; i < seriesCount_; ++i) {
    if (slots_[static_cast<size_t>(i)].name == name) return i;
  }
  return -1;
}

void GraphData::IncSeries(model::World& w, const std::string& name) {
  const int i = GetPosition(w, name);
  float& v = slots_[static_cast<size_t>(i)].values[static_cast<size_t>(writePosition_)];
  v += 1.0f;
}

void GraphData::SetValues(model::World& w, const std::string& name, float value) {
  // NewPoints has already zeroed the point, so skipping a zero normally loses nothing; a value
  // stored earlier at this same point stays.
  if (value == 0.0f) return;
  int i = FindSeries(name);
  // GraphKind() reads the caption, so the caption must be set before the first value arrives for
  // the new series to get its proper colour.
  if (i < 0) i = AddSeries(name, SeriesColour(w, GraphKind(), name));
  slots_[static_cast<size_t>(i)].values[static_cast<size_t>(writePosition_)] = value;
}

void GraphData::KillZeroValuedSeries(uint8_t index) {
  if (index >= seriesCount_) return;
  float sum = 0.0f;
  for (float v : slots_[index].values) sum += v;
  if (sum == 0.0f) DelSeries(index);
}

// Unlike SetValues, this stores zeros too and accepts slots beyond the series in use, without
// creating a series there.
void GraphData::SetValuesP(int16_t index, float value) {
  if (index < 0 || index >= kGraphSeries) return;
  slots_[static_cast<size_t>(index)].values[static_cast<size_t>(writePosition_)] = value;
}

int16_t GraphData::GetPosition(model::World& w, const std::string& name) {
  const int i = FindSeries(name);
  if (i >= 0) return static_cast<int16_t>(i);
  return AddSeries(name, RandomColour(w));
}

void GraphData::setcolor(const std::string& name, int32_t colour) {
  const int i = FindSeries(name);
  if (i >= 0) slots_[static_cast<size_t>(i)].colour = colour;
}

void GraphData::SwapSeries(int16_t i, int16_t t) {
  if (i < 0 || i >= kGraphSlots || t < 0 || t >= kGraphSlots) return;
  // The exchange goes through the scratch slot, which keeps a copy of series i (with no
  // name); the values a later deletion may bring in from there are the same.
  constexpr size_t kScratch = kGraphSlots - 1;
  if (i == t) {
    slots_[kScratch] = slots_[static_cast<size_t>(i)];
  } else {
    std::swap(slots_[static_cast<size_t>(i)], slots_[static_cast<size_t>(t)]);
    slots_[kScratch] = slots_[static_cast<size_t>(t)];
  }
  slots_[kScratch].name.clear();
}

void GraphData::ReorderSeries() {
  // Sorts on the newest closed point, as the one being written is still incomplete. Newest values
  // 2, 5, 9 become 5, 2, 9, then 9, 2, 5 in the first pass, and 9, 5, 2 in the second. The strict
  // comparison avoids swapping a pair of equal values.
  const size_t p = static_cast<size_t>(NewestPosition());
  for (int i = 0; i < seriesCount_; ++i) {
    for (int t = i; t < seriesCount_; ++t) {
      if (slots_[static_cast<size_t>(i)].values[p] < slots_[static_cast<size_t>(t)].values[p])
        SwapSeries(static_cast<int16_t>(i), static_cast<int16_t>(t));
    }
  }
}

void GraphData::DelSeries(int16_t n) {
  if (n < 0 || n >= seriesCount_) return;
  const int count = seriesCount_;
  // With five series and n = 1, slots 2 to 5 are copied to 1 to 4, slot 4 loses its name and the
  // count becomes 4. Deleting the last series needs no copying.
  if (n < count - 1) {
    // The last copy brings in slot `count`, which is free (slot 40, the scratch slot, when
    // all forty are in use).
    for (int a = n; a <= count - 1; ++a) slots_[static_cast<size_t>(a)] = slots_[static_cast<size_t>(a + 1)];
  }
  slots_[static_cast<size_t>(count - 1)].name.clear();
  seriesCount_ = static_cast<uint8_t>(count - 1);
}

void GraphData::NewPoints(int16_t chartInterval) {
  writePosition_ = static_cast<int16_t>(Next(writePosition_));
  // Free slots are cleared as well, so a series created during this point starts from 0 here and
  // not from the value of a thousand-odd points ago.
  for (int j = 0; j < kGraphSeries; ++j)
    slots_[static_cast<size_t>(j)].values[static_cast<size_t>(writePosition_)] = 0.0f;
  RedrawGraph(chartInterval);
}

void GraphData::RedrawGraph(int16_t chartInterval) {
  // The scale comes from the maximum found by the previous redraw; this one's maximum is stored at
  // the end for the next. The floor of 1 also covers the -1000 left behind by a redraw without
  // series.
  if (scaleMaximum_ < 1.0f) scaleMaximum_ = 1.0f;
  drawnScale_ = scaleMaximum_;
  // Sorting must come before the loop below, because the sums are stored by slot number.
  ReorderSeries();
  float m = -1000.0f;
  for (int j = 0; j < seriesCount_; ++j) {
    const std::vector<float>& values = slots_[static_cast<size_t>(j)].values;
    float sum = 0.0f;
    // The thousand closed points, oldest first; the point being written is not drawn.
    for (int s = OldestPosition(); s != writePosition_; s = Next(s)) {
      const float v = values[static_cast<size_t>(s)];
      if (v > m) m = v;
      sum += v;
    }
    sums_[static_cast<size_t>(j)] = sum;
    slots_[static_cast<size_t>(j)].valueText = SignedNumberText(values[static_cast<size_t>(NewestPosition())]);
  }
  // The position test holds at 0, 101, 202 and so on up to 909, ten times per round of the ring.
  // The count is tested once, before the loop, so pruning may leave fewer than ten series.
  if (seriesCount_ > 10 && writePosition_ % 101 == 0) {
    // From the last slot down, so the sums of the slots still to visit stay in place.
    for (int j = seriesCount_ - 1; j >= 0; --j) {
      if (sums_[static_cast<size_t>(j)] == 0.0f) DelSeries(static_cast<int16_t>(j));
    }
  }
  scaleMaximum_ = m;
  xLabel_ = model::NumberForm(chartInterval) + " cycles per data point. " +
            model::NumberForm(writePosition_) + " data points.";
}

float GraphData::Value(int position, int series) const {
  if (position < 0 || position >= kGraphPoints) return 0.0f;
  // A series number out of range reads the nearest slot, whereas a position out of range gives 0.
  return slots_[static_cast<size_t>(Clamp(series))].values[static_cast<size_t>(position)];
}

int16_t GraphData::OldestPosition() const { return static_cast<int16_t>(Next(writePosition_)); }

int16_t GraphData::NewestPosition() const {
  // Before position 0 comes 1000, the end of the ring.
  return static_cast<int16_t>(writePosition_ == 0 ? kGraphPoints - 1 : writePosition_ - 1);
}

std::string GraphData::FirstXLabel(int16_t chartInterval) {
  return model::NumberForm(chartInterval) + " cycles per data point";
}

}  // namespace inspect
