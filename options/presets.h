// The preset tables of the settings dialog, as data: one table per kind of preset, each with
// the values it writes into the working settings and the rule by which the dialog names the
// preset that stored values match.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/settings.h"

namespace options {

// ---- field size ----

struct FieldSize {
  int32_t width = 0;
  int32_t height = 0;
};
inline constexpr int kFieldSizeMin = 1;
inline constexpr int kFieldSizeMax = 12;
// The field of a field-size slider position: 9327 x 6928 at 1, 8000 n x 6000 n otherwise.
FieldSize FieldSizePreset(int position);

// ---- costs ----

struct CostValue {
  int index = 0;
  float value = 0.0f;
};

// The "F1 Default" cost preset: every entry 0 first (the multiplier included), then these.
inline constexpr std::array<CostValue, 12> kContestCostPreset = {{
    {model::ConditionCost, 0.004f},
    {model::StoresCost, 0.04f},
    {model::MovementCost, 0.05f},
    {model::TieFormationCost, 2.0f},
    {model::ShotFormationCost, 2.0f},
    {model::VenomCost, 0.01f},
    {model::PoisonCost, 0.01f},
    {model::SlimeCost, 0.1f},
    {model::ShellCost, 0.1f},
    {model::BodyUpkeepCost, 0.00001f},
    {model::AgeCost, 0.01f},
    {model::CostX, 1.0f},
}};

enum CostPresetIndex : int { kNoCosts = 0, kContestCosts = 1, kCustomCosts = 2 };

// Applies cost preset `preset` (0 "No Costs", 1 "F1 Default", 2 "Custom") to the cost table and
// returns whether the "Custom Simulation Costs" button is enabled afterwards. Custom and an
// unknown preset change no entry.
bool ApplyCostPreset(model::SimOptions& o, int preset);

// ---- the contest defaults that "Start new" writes when contest conditions are on ----

// Entries 1 to 70 become 0 first; entry 0 (the number cost) keeps its value; then these.
inline constexpr std::array<CostValue, 12> kContestDefaultCosts = {{
    {model::ConditionCost, 0.004f},
    {model::StoresCost, 0.04f},
    {model::MovementCost, 0.05f},
    {model::TieFormationCost, 2.0f},
    {model::ShotFormationCost, 2.0f},
    {model::VenomCost, 0.01f},
    {model::PoisonCost, 0.01f},
    {model::SlimeCost, 0.1f},
    {model::ShellCost, 0.1f},
    {model::BodyUpkeepCost, 0.00001f},
    {model::AgeCost, 0.01f},
    {model::CostX, 1.0f},
}};

// Writes the contest defaults into `o`: the costs above, the field (9237 x 6928, size 1), the
// population, physics and exchange values, and for every species slot below SpeciesCount the
// contest species (5 robots, no vegetable, every switch off, mutations off), slot 0 then being
// the vegetable with 10 robots. Every other field keeps its value.
void ApplyContestDefaults(model::SimOptions& o);

// ---- physics ----

enum PhysicsPresetIndex : int { kFluid = 0, kSolid = 1, kCustomPhysics = 2 };

struct DragPreset {
  std::string_view text;
  double viscosity;
  double density;
};
inline constexpr std::array<DragPreset, 4> kDragPresets = {{
    {"Thick Fluid", 0.01, 1e-7},
    {"Transitory", 0.0005, 1e-7},
    {"Thin Fluid", 0.000025, 1e-7},
    {"No Fluid Resistance", 0.0, 0.0},
}};

struct FrictionPreset {
  std::string_view text;
  float zGravity;
  float staticCoef;
  float kineticCoef;
};
inline constexpr std::array<FrictionPreset, 4> kFrictionPresets = {{
    {"Sandpaper", 4.0f, 0.9f, 0.75f},
    {"Metal", 2.0f, 0.6f, 0.4f},
    {"Teflon", 1.0f, 0.05f, 0.05f},
    {"No Surface Friction", 0.0f, 0.0f, 0.0f},
}};

// A preset box that sets one single-precision field.
struct ValuePreset {
  std::string_view text;
  float value;
};
inline constexpr std::array<ValuePreset, 3> kEfficiencyPresets = {{
    {"Ideal", 1.0f}, {"Biological", 0.66f}, {"Mechanical", 0.33f}}};
inline constexpr std::array<ValuePreset, 2> kBrownianPresets = {{{"Bacteria", 0.5f}, {"Animal", 0.0f}}};
inline constexpr std::array<ValuePreset, 3> kGravityPresets = {{{"None", 0.0f}, {"Moon", 0.05f}, {"Earth", 0.2f}}};

// The design texts the boxes show before they are filled, and the text of values no preset
// matches.
inline constexpr std::string_view kDragDesignText = "Set Drag";
inline constexpr std::string_view kFrictionDesignText = "Set Friction";
inline constexpr std::string_view kEfficiencyDesignText = "Set Efficiency";
inline constexpr std::string_view kBrownianDesignText = "Set Brownian";
inline constexpr std::string_view kGravityDesignText = "Set Gravity";
inline constexpr std::string_view kCustomText = "Custom";

// Each applies the preset whose text equals `text` exactly (letter case included) and returns
// whether one did; another text changes nothing.
bool ApplyDragPreset(model::SimOptions& o, std::string_view text);
bool ApplyFrictionPreset(model::SimOptions& o, std::string_view text);
bool ApplyEfficiencyPreset(model::SimOptions& o, std::string_view text);
bool ApplyBrownianPreset(model::SimOptions& o, std::string_view text);
bool ApplyGravityPreset(model::SimOptions& o, std::string_view text);

// The text each box shows for the stored values: the first preset that matches exactly (drag
// in double, friction in single precision), else "Custom"; the one-field boxes by thresholds.
std::string_view DragText(const model::SimOptions& o);
std::string_view FrictionText(const model::SimOptions& o);
std::string_view EfficiencyText(float bangEfficiency);  // Ideal >= 1, Biological >= 0.66
std::string_view BrownianText(float brownian);          // Bacteria >= 0.5
std::string_view GravityText(float yGravity);           // Earth >= 0.2, Moon >= 0.05

// ---- leagues ----

struct LeaguePreset {
  std::string_view control;  // the option button's name
  std::string_view caption;
  std::string_view name;     // written into the league name box
  std::string_view tip;
};
inline constexpr std::array<LeaguePreset, 4> kLeaguePresets = {{
    {"LeagueF1Option", "F1", "F1", "All comers - no rules."},
    {"LeagueF2Option", "F2", "F2", "Tie feeding illegal."},
    {"LeageSBOption", "SB", "Shortbot", "6 genes and under league."},
    {"LeagueMBOption", "MB", "Multibot", "Can't have a singlebot form that feeds."},
}};

// ---- vegetable energy ----

struct VegEnergyType {
  std::string_view caption;
  std::string_view explanation;
};
inline constexpr std::array<VegEnergyType, 3> kVegEnergyTypes = {{
    {"Veggy per cycle", "Favors fast reproducing veggies, escpecially cancerous ones."},
    {"Kilobody point", "Veggy nrg is independant of reproduction methods."},
    {"Quadratically based on body", "Favors massive, slow reproducing or even sterile veggies."},
}};

}  // namespace options
