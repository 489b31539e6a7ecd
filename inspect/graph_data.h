// The data of one graph window: up to forty named series, each a ring of 1001 single-float
// points, with the legend state, the vertical scale and the window's remembered geometry.
// The window paints this; the data lives on while the window is closed, so feeding goes on.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/model_names.h"

namespace inspect {

constexpr int kGraphPoints = 1001;  // ring positions 0..1000
constexpr int kGraphSeries = 40;    // series slots 0..39
constexpr int kGraphSlots = 41;     // slot 40: scratch space for SwapSeries
constexpr int kGraphCount = 13;     // graph numbers 1..13

// Colour (blue-green-red) of a series whose name neither species table knows.
constexpr int32_t kUnknownSeriesColour = 8421504;

// The caption of graph n (1..13), "" for any other number.
std::string_view GraphCaption(int16_t n);
// The graph number of a caption (1..13), 0 for a caption not in the table.
int16_t GraphKind(std::string_view caption);

// Number texts of the graph window: the general form of a single float (up to seven
// significant digits, no zero before the point: ".5", "1.234568E+07") and its signed form
// with one blank where a minus sign would stand (" .5", "-2").
std::string GeneralNumberText(float v);
std::string SignedNumberText(float v);

// The legend text of a series: its name without a trailing ".txt" (letter case counts).
std::string SeriesLabel(const std::string& name);

// A colour whose red, green and blue parts are drawn in that order, each Random(100, 255).
int32_t RandomColour(model::World& w);

// The colour a new series of graph `kind` takes: random for the dynamic-cost series and for
// graph 13; otherwise the colour of the first live species, then of the first internet
// species, of that name; kUnknownSeriesColour when neither has it.
int32_t SeriesColour(model::World& w, int16_t kind, const std::string& name);

class GraphData {
 public:
  GraphData();

  // Where the window stands, in twips; width or height 0 means the default size.
  struct Geometry {
    int32_t top = 0;
    int32_t left = 0;
    int32_t width = 0;
    int32_t height = 0;
  };
  static constexpr int32_t kDefaultWidth = 5900;
  static constexpr int32_t kDefaultHeight = 4000;

  std::string caption;  // the window caption; decides GraphKind
  Geometry geometry;

  int16_t GraphKind() const { return inspect::GraphKind(caption); }

  // ---- the window's operations ----
  // Erases every value, name and colour; write position 0, no series. The scale stays.
  void ResetGraph();
  // Creates a series in slot = series count (slot 39 when all forty exist: it takes over the
  // values there) and returns the slot.
  int16_t AddSeries(const std::string& name, int32_t colour);
  // Adds 1 to the series' value at the write position, creating it in a random colour.
  void IncSeries(model::World& w, const std::string& name);
  // Stores a value at the write position of the named series, creating the series in the
  // colour SeriesColour gives; a value of 0 is ignored and never creates a series.
  void SetValues(model::World& w, const std::string& name, float value);
  // Deletes the series when all its 1001 values sum to 0.
  void KillZeroValuedSeries(uint8_t index);
  // Stores a value at the write position of the series in slot `index` (0..39).
  void SetValuesP(int16_t index, float value);
  // The slot of the named series, creating it in a random colour when missing.
  int16_t GetPosition(model::World& w, const std::string& name);
  // Sets the colour of the named series, if it exists.
  void setcolor(const std::string& name, int32_t colour);
  // Exchanges everything of two series (slots 0..40) through slot 40.
  void SwapSeries(int16_t i, int16_t t);
  // Sorts the series by their newest closed value, largest first (equal values stay).
  void ReorderSeries();
  // Deletes one series; the following ones move up.
  void DelSeries(int16_t n);
  // Closes the current point: the write position moves on (wrapping after 1000), its values
  // are cleared, and the graph is redrawn.
  void NewPoints(int16_t chartInterval);
  // The data side of a redraw: fixes the scale for this drawing, reorders the series,
  // computes their sums and legend values, prunes zero-sum series when more than ten exist
  // and the write position is a multiple of 101, keeps the largest value drawn as the next
  // scale and writes the X label.
  void RedrawGraph(int16_t chartInterval);

  // ---- what the window paints ----
  float Value(int position, int series) const;
  const std::string& Name(int series) const { return slots_[Clamp(series)].name; }
  int32_t Colour(int series) const { return slots_[Clamp(series)].colour; }
  // The legend's value text (the newest closed value after a redraw).
  const std::string& ValueText(int series) const { return slots_[Clamp(series)].valueText; }
  float Sum(int series) const { return sums_[Clamp(series)]; }
  int16_t WritePosition() const { return writePosition_; }
  int SeriesCount() const { return seriesCount_; }
  // The largest value of the last redraw: the vertical scale of the next one.
  float ScaleMaximum() const { return scaleMaximum_; }
  // The vertical scale the last redraw drew with (at least 1).
  float DrawnScale() const { return drawnScale_; }
  // The ring position of the oldest closed point (the one after the write position).
  int16_t OldestPosition() const;
  // The ring position of the newest closed point (the one before the write position).
  int16_t NewestPosition() const;
  const std::string& XLabel() const { return xLabel_; }
  // The X label a window shows before its first redraw.
  static std::string FirstXLabel(int16_t chartInterval);

 private:
  struct Slot {
    std::vector<float> values = std::vector<float>(kGraphPoints, 0.0f);
    std::string name;  // "" = free
    int32_t colour = 0;
    std::string valueText;
  };
  static int Clamp(int series) { return series < 0 ? 0 : (series >= kGraphSlots ? kGraphSlots - 1 : series); }
  int FindSeries(const std::string& name) const;  // -1 when missing

  std::array<Slot, kGraphSlots> slots_;
  std::array<float, kGraphSlots> sums_{};
  int16_t writePosition_ = 0;
  uint8_t seriesCount_ = 0;
  float scaleMaximum_ = 0.0f;
  float drawnScale_ = 1.0f;
  std::string xLabel_;
};

}  // namespace inspect
