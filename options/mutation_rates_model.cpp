/*
 * Edits the mutation rates of one species slot in the working settings, one mutation type at a
 * time. ShowType fills the controls from the slot, and later edits write straight back to the
 * entry chosen by type_. A probability entry holds two things: its size is the X of "1 chance in
 * X", and its sign says whether the type is enabled. The length boxes are tied together: the range
 * runs from two deviations below the mean to two above it.
 */
#include "options/mutation_rates_model.h"

#include <cmath>

#include "dna/mutations.h"
#include "model/numeric.h"
#include "model/world.h"

namespace options {

namespace {


struct TypePanel {
  int type;
  const char* caption;
  const char* frame;
  const char* units;
  const char* help;
};

constexpr const char* kPerCopy = "1 chance in  XXXXXXX per bp per copy";

// Type 4 has no panel: its caption is empty, and ShowType(4) leaves the controls as they are.
const TypePanel kPanels[] = {
    {0, "Point", "Length", "1 chance in  XXXXXXX 000 per bp per cycle",
     "A small scale mutation that causes a small series of commands to change.  It may occur at "
     "any time in a bots life.  Represents environmental mutations such as UV light or an error "
     "in DNA maintenance.  Length should be kept relatively small to mirror real life (~1 bp).  "
     "Unlike other mutations, point mutation chances are given as 1 in X per bp per kilocycles, "
     "so they occur quite independantly of reproduction rate.  To find the liklihood of at least "
     "one mutation over any length of time: 1/(1 - (1-1/X)^(how many cycles)) = Y, as in 1 "
     "chance in Y per that many cycles.  Finding the probable number of mutations in that range "
     "is more difficult.  (Lookup Negative Binomial Distribution)."},
    {6, "Copy Error", "Length", kPerCopy,
     "Similar to point mutations, but these occur during DNA replication for reproduction or "
     "viruses.  A small series (usually 1 bp) is changed in either parent or child."},
    {3, "Insertion", "Length", kPerCopy,
     "A run of random bp are inserted into the genome.  The size of this run should be fairly "
     "small."},
    {2, "Reversal", "Length of Reversal", kPerCopy,
     "A series of bp are reversed in the genome.  For example, '2 3 > or' becomes 'or > 3 2'.  "
     "Length of reversal should be >= 2."},
    {1, "Minor Deletion", "Length", kPerCopy, "A small series of bp are deleted from the genome."},
    {5, "Major Deletion", "Length", kPerCopy,
     "A relatively long series of bp are deleted from the genome.  This can be quite "
     "disasterous, so set probabilities wisely."},
    {7, "Delta Mutation", "Standard Deviation", "1 chance in  XXXXXXX 00 per cycle",
     "The mutation rates of a bot are allowed to change slowly over time.  This change in "
     "mutation rates can include Delta Mutations as well.  Theoretically, it may be possible for "
     "a bot to figure out its own optimal mutation rate."},
};

const TypePanel* PanelOf(int type) {
  for (const TypePanel& p : kPanels)
    if (p.type == type) return &p;
  return nullptr;
}

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

}  // namespace

std::string MutationTypeCaption(int type) {
  const TypePanel* p = PanelOf(type);
  return p ? p->caption : "";
}

// A rate of 4 gives 0.75; zero or a negative rate, which means disabled, gives 1 and so leaves a
// product unchanged.
float RateToNoMutationChance(float rate) { return rate > 0.0f ? 1.0f - 1.0f / rate : 1.0f; }

// Multiplies the chances that each of five types does not occur, then turns the chance of at least
// one into "1 in N". With two types at 10 and the rest off: 0.9 * 0.9 = 0.81, 1 / 0.19 = 5.26,
// shown as 5.
std::string MutationSumationsText(const MutationRates& rates) {
  float p = 1.0f;
  for (int t : {MutMinorDeletion, MutReversal, MutInsertion,
                MutMajorDeletion, MutCopyError}) {
    p *= RateToNoMutationChance(rates.Probs[static_cast<size_t>(t)]);
  }
  const float d = 1.0f - p;
  // Reached when no type is enabled, or when the rates are so large that 1 / rate is lost in
  // single precision; the division below must not see 0.
  if (d == 0.0f) return "Inf";
  return NumberFormReal(RoundHalfEven(1.0f / d));
}

MutationRatesModel::MutationRatesModel(World& w, int16_t slot) : w_(w), slot_(slot) {}

MutationRates& MutationRatesModel::Rates() {
  return w_.TmpOtps.Specie[static_cast<size_t>(slot_)].Mutables;
}

void MutationRatesModel::Open() { ShowType(MutPoint); }

void MutationRatesModel::RecomputeFigure() { figure = MutationSumationsText(Rates()); }

void MutationRatesModel::ShowType(int type) {
  const TypePanel* panel = PanelOf(type);
  if (!panel) return;
  // Set only once a panel is found, as the edit methods index the rate arrays with type_.
  type_ = type;
  MutationRates& r = Rates();
  const size_t t = static_cast<size_t>(type);
  const float p = r.Probs[t];

  // Filling the rate box stores nothing; only the figure follows.
  rate.text = NumberFormReal(RoundHalfEven(std::fabs(p)));
  RecomputeFigure();

  enabled.checked = p > 0.0f;
  enabledCaption = p > 0.0f ? "Enabled" : "Disabled";

  helpText = panel->help;
  frameCaption = panel->frame;
  unitsCaption = panel->units;
  sliderVisible = type == MutPoint || type == MutCopyError;
  if (type == MutPoint) slider.value = slider.Clamped(r.PointValuePct);
  if (type == MutCopyError) slider.value = slider.Clamped(r.CopyErrorValuePct);

  // The length boxes are filled without their rules.
  const float m = r.Mean[t];
  const float sd = r.StdDev[t];
  mean.text = ShownSingle(m);
  stdDev.text = ShownSingle(sd);
  lower.text = ShownSingle(m - 2.0f * sd);
  upper.text = ShownSingle(m + 2.0f * sd);
}

void MutationRatesModel::RateEdited(const std::string& text) {
  rate.text = text;
  float& p = Rates().Probs[static_cast<size_t>(type_)];
  // A stored 0 has no sign to keep, so it counts as enabled. Otherwise the sign carries over:
  // typing 200 over -500 stores -200.
  if (p == 0.0f) p = 1.0f;
  p = TypedSingle(text) * Sign(p);
  RecomputeFigure();
}

void MutationRatesModel::EnabledClicked(bool checked) {
  enabled.checked = checked;
  float& p = Rates().Probs[static_cast<size_t>(type_)];
  const float s = Sign(p);
  const bool matches = (checked && s > 0.0f) || (!checked && s < 0.0f);
  // Only the sign turns, so the rate survives being switched off and on: 500 becomes -500 and
  // back. A 0 stays 0 and reads as Disabled.
  if (!matches && s != 0.0f) p = std::fabs(p) * -s;
  enabledCaption = p > 0.0f ? "Enabled" : "Disabled";
}

// Moves the range to the new mean without changing its width: with 6 and 14 shown, a mean of 20
// gives half = 4, so 16 and 24, and a deviation of 8 / 4 = 2.
void MutationRatesModel::MeanEdited(const std::string& text) {
  mean.text = text;
  const double m = TypedNumber(text);
  Rates().Mean[static_cast<size_t>(type_)] = ToSingle(m);
  const double lo = TypedNumber(lower.text);
  const double hi = TypedNumber(upper.text);
  if (m != (lo + hi) / 2.0) {
    const double half = (hi - lo) / 2.0;
    lower.text = ShownNumber(m - half);
    upper.text = ShownNumber(m + half);
  }
  stdDev.text = ShownNumber((TypedNumber(upper.text) - TypedNumber(lower.text)) / 4.0);
  ApplyStdDev();
}

void MutationRatesModel::StdDevEdited(const std::string& text) {
  stdDev.text = text;
  ApplyStdDev();
}

// Works from the texts of the mean and deviation boxes, so a caller sets both first.
void MutationRatesModel::ApplyStdDev() {
  const double m = TypedNumber(mean.text);
  const double sd = TypedNumber(stdDev.text);
  lower.text = ShownNumber(m - 2.0 * sd);
  upper.text = ShownNumber(m + 2.0 * sd);
  Rates().StdDev[static_cast<size_t>(type_)] = ToSingle(sd);
}

void MutationRatesModel::RangeLeft() {
  // Read before MeanEdited, which may rewrite both boxes. Bounds 4 and 12 give mean 8 and
  // deviation 2.
  const double lo = TypedNumber(lower.text);
  const double hi = TypedNumber(upper.text);
  // Both boxes are set as edits are, so the mean's rule and then the deviation's run.
  MeanEdited(ShownNumber((lo + hi) / 2.0));
  StdDevEdited(ShownNumber((hi - lo) / 4.0));
}

void MutationRatesModel::SliderLeft(int value) {
  slider.value = slider.Clamped(value);
  MutationRates& r = Rates();
  // Types other than these two have no stored slider position, so for them nothing is written.
  if (type_ == MutPoint) r.PointValuePct = static_cast<int16_t>(slider.value);
  if (type_ == MutCopyError) r.CopyErrorValuePct = static_cast<int16_t>(slider.value);
}

void MutationRatesModel::DefaultRates() {
  dna::SetDefaultMutationRates(Rates());
  RecomputeFigure();
}

void EditRobotMutationRates(World& w, int16_t robot, const std::function<void()>& editSlot50) {
  if (robot < 1 || robot >= kRobotSlots) return;
  Robot& r = w.RobotArray[static_cast<size_t>(robot)];
  if (r.exist == kFalse) return;
  const int16_t currSpec = w.optionsform.CurrSpec;
  SpeciesRecord& slot = w.TmpOtps.Specie[kRobotRatesSlot];
  // The slot is only borrowed: its whole record is put back at the end, after the edited rates
  // have been copied to the robot. The other order would give the robot the slot's old rates.
  const SpeciesRecord kept = slot;
  slot.Mutables = r.Mutables;
  w.optionsform.CurrSpec = kRobotRatesSlot;
  editSlot50();  // modal: no cycle runs meanwhile, so the robot is still there
  r.Mutables = slot.Mutables;
  slot = kept;
  w.optionsform.CurrSpec = currSpec;
}

}  // namespace options
