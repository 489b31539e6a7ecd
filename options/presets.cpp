/*
 * Copies preset rows into the working settings and, in the other direction, finds the text that
 * describes the stored values. The Apply functions that take a text look up its row first and
 * write only when one is found, so a failed lookup leaves the settings as they were. Drag and
 * friction are named by exact comparison with their tables, the single-value settings by
 * thresholds.
 */
#include "options/presets.h"

namespace options {

using model::kFalse;
using model::kTrue;

FieldSize FieldSizePreset(int position) {
  // The smallest field is not 8000 x 6000 but a little larger.
  if (position == 1) return {9327, 6928};
  return {8000 * position, 6000 * position};
}

bool ApplyCostPreset(model::SimOptions& o, int preset) {
  switch (preset) {
    case kNoCosts:
      o.Costs.fill(0.0f);
      return false;
    case kContestCosts:
      // Clearing first removes costs left from earlier settings that the preset doesn't list.
      o.Costs.fill(0.0f);
      for (const CostValue& c : kContestCostPreset) o.Costs[static_cast<size_t>(c.index)] = c.value;
      return false;
    default:
      return true;
  }
}

void ApplyContestDefaults(model::SimOptions& o) {
  // Starting at 1 keeps entry 0, which ApplyCostPreset would clear.
  for (int i = 1; i < model::kCostEntries; ++i) o.Costs[static_cast<size_t>(i)] = 0.0f;
  for (const CostValue& c : kContestDefaultCosts) o.Costs[static_cast<size_t>(c.index)] = c.value;
  o.CorpseMode = kFalse;
  o.DayCycles = kFalse;
  o.PondMode = kFalse;
  // The contest field is 9237 wide, not the 9327 of the field-size slider's first position.
  o.FieldWidth = 9237;
  o.FieldHeight = 6928;
  o.FieldSize = 1;
  o.VegNrg = 40;
  o.MaxPop = 25;
  o.MinVeg = 10;
  o.Brownian = 0.0f;
  o.Toroid = kTrue;
  o.TopDown = kTrue;
  o.RightLeft = kTrue;
  o.WasteThreshold = 10000;
  // The count is capped at the number of slots so that the loop can't run past the array.
  const int count = o.SpeciesCount < model::kSpeciesSlots ? o.SpeciesCount : model::kSpeciesSlots;
  for (int k = 0; k < count; ++k) {
    model::SpeciesRecord& s = o.Specie[static_cast<size_t>(k)];
    s.Fixed = kFalse;
    s.Veg = kFalse;
    s.Mutables.MutEnabled = kFalse;
    s.DisableVision = kFalse;
    s.DisableDNA = kFalse;
    s.DisableMovementSysvars = kFalse;
    s.DisableReproduction = kFalse;
    s.VirusImmune = kFalse;
    s.Qty = 5;
    s.Native = kTrue;
  }
  // This has to follow the loop, which has just set slot 0 to no vegetable and 5 robots. It also
  // runs when the count is 0.
  o.Specie[0].Veg = kTrue;
  o.Specie[0].Qty = 10;
  o.FixBotRadius = kFalse;
  o.DontDecayNrgShots = kFalse;
  o.DisableTies = kFalse;
  o.RepopAmount = 10;
  o.RepopCooldown = 1;
  o.MaxVel = 180.0f;
  o.VegNrgType = 0;
  o.BodyNrgDist = 0.5f;
  o.SunUp = kFalse;
  o.SunDown = kFalse;
  o.Elasticity = 0.0f;
  o.YGravity = 0.0f;
  // These three values equal the "Metal" row, so FrictionText reports that; the zero viscosity and
  // density below likewise read as "No Fluid Resistance".
  o.ZGravity = 2.0f;
  o.StaticCoef = 0.6f;
  o.KineticCoef = 0.4f;
  o.Viscosity = 0.0;
  o.Density = 0.0;
  o.ExchangeFraction = 1.0f;
  o.ExchangeProp = kTrue;
}

namespace {

// Returns a pointer into the table itself, or null when no text matches, which callers must check
// before reading the row.
template <typename Table>
const typename Table::value_type* Find(const Table& table, std::string_view text) {
  for (const auto& p : table)
    if (p.text == text) return &p;
  return nullptr;
}

template <typename Table>
bool ApplyValue(const Table& table, std::string_view text, float& field) {
  const auto* p = Find(table, text);
  if (p == nullptr) return false;
  field = p->value;
  return true;
}

}  // namespace

bool ApplyDragPreset(model::SimOptions& o, std::string_view text) {
  const DragPreset* p = Find(kDragPresets, text);
  if (p == nullptr) return false;
  o.Viscosity = p->viscosity;
  o.Density = p->density;
  return true;
}

bool ApplyFrictionPreset(model::SimOptions& o, std::string_view text) {
  const FrictionPreset* p = Find(kFrictionPresets, text);
  if (p == nullptr) return false;
  o.ZGravity = p->zGravity;
  o.StaticCoef = p->staticCoef;
  o.KineticCoef = p->kineticCoef;
  return true;
}

bool ApplyEfficiencyPreset(model::SimOptions& o, std::string_view text) {
  return ApplyValue(kEfficiencyPresets, text, o.BangEfficiency);
}

bool ApplyBrownianPreset(model::SimOptions& o, std::string_view text) {
  return ApplyValue(kBrownianPresets, text, o.Brownian);
}

bool ApplyGravityPreset(model::SimOptions& o, std::string_view text) {
  return ApplyValue(kGravityPresets, text, o.YGravity);
}

// Exact comparison works because ApplyDragPreset stores the very same doubles. Both must match:
// viscosity 0.01 with density 0 gives "Custom".
std::string_view DragText(const model::SimOptions& o) {
  for (const DragPreset& p : kDragPresets)
    if (o.Viscosity == p.viscosity && o.Density == p.density) return p.text;
  return kCustomText;
}

std::string_view FrictionText(const model::SimOptions& o) {
  for (const FrictionPreset& p : kFrictionPresets)
    if (o.KineticCoef == p.kineticCoef && o.StaticCoef == p.staticCoef && o.ZGravity == p.zGravity) return p.text;
  return kCustomText;
}

// Tests run from the highest threshold down, so the first one reached decides. There is no
// "Custom" here: 0.8 reads as "Biological" and 0.5 as "Mechanical".
std::string_view EfficiencyText(float bangEfficiency) {
  if (bangEfficiency >= 1.0f) return "Ideal";
  if (bangEfficiency >= 0.66f) return "Biological";
  return "Mechanical";
}

std::string_view BrownianText(float brownian) { return brownian >= 0.5f ? "Bacteria" : "Animal"; }

// The thresholds are the preset values in single precision, so an applied preset gets its own name
// back. Values between take the lower name: 0.1 is "Moon", and a negative one is "None".
std::string_view GravityText(float yGravity) {
  if (yGravity >= 0.2f) return "Earth";
  if (yGravity >= 0.05f) return "Moon";
  return "None";
}

}  // namespace options
