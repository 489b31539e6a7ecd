// The settings dialog's preset tables, the light-strata preview and the event scripts.
#include <gtest/gtest.h>

#include <cmath>

#include "dna/sysvars.h"
#include "model/world.h"
#include "options/light_preview.h"
#include "options/presets.h"
#include "options/scripts.h"
#include "platform/prompt.h"

using model::kFalse;
using model::kTrue;

namespace {

// Positions 2, 5 and 12 lie on one rule of 8000 by 6000 per step, so 5 gives 40000 by 30000.
// Position 1 does not follow it and has a row of its own.
TEST(FieldSizePresets, Positions) {
  const struct {
    int position;
    int32_t width, height;
  } cases[] = {{1, 9327, 6928}, {2, 16000, 12000}, {5, 40000, 30000}, {12, 96000, 72000}};
  for (const auto& c : cases) {
    const options::FieldSize f = options::FieldSizePreset(c.position);
    EXPECT_EQ(f.width, c.width) << c.position;
    EXPECT_EQ(f.height, c.height) << c.position;
  }
}

// The contest cost table: entry, value.
const std::vector<std::pair<int, float>> kContestCosts = {
    {5, 0.004f}, {7, 0.04f},  {20, 0.05f}, {22, 2.0f},      {23, 2.0f},  {26, 0.01f},
    {27, 0.01f}, {28, 0.1f},  {29, 0.1f},  {30, 0.00001f}, {31, 0.01f}, {54, 1.0f},
};

// Walks the list and gives 0 for an entry that is not in it, so one call yields the expected value
// for set and zeroed entries alike: Expected(20) is 0.05, Expected(21) is 0.
float Expected(int index) {
  for (const auto& [i, v] : kContestCosts)
    if (i == index) return v;
  return 0.0f;
}

TEST(CostPresets, NoCostsContestAndCustom) {
  model::SimOptions o;
  // 7 occurs in neither table, so an entry the preset skips still reads 7 and fails the loop
  // below. The fill is repeated before each preset for the same reason.
  o.Costs.fill(7.0f);
  EXPECT_FALSE(options::ApplyCostPreset(o, options::kContestCosts));
  int set = 0;
  for (int i = 0; i < model::kCostEntries; ++i) {
    EXPECT_EQ(o.Costs[i], Expected(i)) << i;
    // Counting from the result is a check on the list above too: a repeated index there would
    // leave fewer than 12 nonzero entries.
    set += o.Costs[i] != 0.0f ? 1 : 0;
  }
  EXPECT_EQ(set, 12);  // and 59 zeroed

  o.Costs.fill(7.0f);
  EXPECT_FALSE(options::ApplyCostPreset(o, options::kNoCosts));
  for (int i = 0; i < model::kCostEntries; ++i) EXPECT_EQ(o.Costs[i], 0.0f) << i;

  o.Costs.fill(7.0f);
  // The custom choice returns true, unlike the two tables, and must leave the costs as they are.
  EXPECT_TRUE(options::ApplyCostPreset(o, options::kCustomCosts));
  for (int i = 0; i < model::kCostEntries; ++i) EXPECT_EQ(o.Costs[i], 7.0f) << i;
}

TEST(ContestDefaults, KeepTheNumberCostAndSetTheContestField) {
  model::SimOptions o;
  o.Costs.fill(7.0f);
  // Three species are counted but four records are filled, so the fourth shows whether the loop
  // over species stops at the count.
  o.SpeciesCount = 3;
  for (int k = 0; k < 4; ++k) {
    o.Specie[k].Qty = 50;
    o.Specie[k].Veg = kTrue;
    o.Specie[k].Fixed = kTrue;
    o.Specie[k].VirusImmune = kTrue;
    o.Specie[k].Mutables.MutEnabled = kTrue;
  }
  o.UserSeedValue = 99;  // not a contest value: kept
  options::ApplyContestDefaults(o);
  // Entry 0 survives here, while ApplyCostPreset with the same contest table sets it to 0. That is
  // why the loop on the next line starts at 1.
  EXPECT_EQ(o.Costs[0], 7.0f);
  for (int i = 1; i < model::kCostEntries; ++i) EXPECT_EQ(o.Costs[i], Expected(i)) << i;
  EXPECT_EQ(o.FieldWidth, 9237);
  EXPECT_EQ(o.FieldHeight, 6928);
  EXPECT_EQ(o.FieldSize, 1);
  EXPECT_EQ(o.VegNrg, 40);
  EXPECT_EQ(o.MaxPop, 25);
  EXPECT_EQ(o.MinVeg, 10);
  EXPECT_EQ(o.WasteThreshold, 10000);
  EXPECT_EQ(o.Toroid, kTrue);
  EXPECT_EQ(o.MaxVel, 180.0f);
  EXPECT_EQ(o.BodyNrgDist, 0.5f);
  EXPECT_EQ(o.ZGravity, 2.0f);
  EXPECT_EQ(o.StaticCoef, 0.6f);
  EXPECT_EQ(o.KineticCoef, 0.4f);
  EXPECT_EQ(o.RepopCooldown, 1);
  EXPECT_EQ(o.ExchangeFraction, 1.0f);
  EXPECT_EQ(o.ExchangeProp, kTrue);
  EXPECT_EQ(o.UserSeedValue, 99);
  // Species 0 stays the vegetable one and gets 10 robots. The others lose the flag and get 5 each,
  // although all of them started with Veg set.
  EXPECT_EQ(o.Specie[0].Veg, kTrue);
  EXPECT_EQ(o.Specie[0].Qty, 10);
  // These flags were all set to true beforehand except Native, so a false value here proves that
  // the call cleared it.
  for (int k = 1; k < 3; ++k) {
    EXPECT_EQ(o.Specie[k].Veg, kFalse) << k;
    EXPECT_EQ(o.Specie[k].Qty, 5) << k;
    EXPECT_EQ(o.Specie[k].Fixed, kFalse) << k;
    EXPECT_EQ(o.Specie[k].VirusImmune, kFalse) << k;
    EXPECT_EQ(o.Specie[k].Mutables.MutEnabled, kFalse) << k;
    EXPECT_EQ(o.Specie[k].Native, kTrue) << k;
  }
  EXPECT_EQ(o.Specie[3].Qty, 50);  // beyond the species count
}

// Each row names a preset function, the text passed to it and the value expected in all eight
// fields afterwards, so a preset that writes a field of another group fails as well.
TEST(PhysicsPresets, EveryBoxEntrySetsItsConstants) {
  struct Case {
    bool (*apply)(model::SimOptions&, std::string_view);
    const char* text;
    double viscosity, density;
    float z, stat, kinetic, efficiency, brownian, gravity;
  };
  // The start values; a preset changes only its own fields.
  const double V = 9, D = 9;
  // 9 is no preset's value, so a field that still holds it was not written.
  const float F = 9;
  // The rows "thick fluid" and "Set Friction" expect start values throughout: matching is case
  // sensitive, and a text that names no preset changes nothing.
  const Case cases[] = {
      {options::ApplyDragPreset, "Thick Fluid", 0.01, 1e-7, F, F, F, F, F, F},
      {options::ApplyDragPreset, "Transitory", 0.0005, 1e-7, F, F, F, F, F, F},
      {options::ApplyDragPreset, "Thin Fluid", 0.000025, 1e-7, F, F, F, F, F, F},
      {options::ApplyDragPreset, "No Fluid Resistance", 0, 0, F, F, F, F, F, F},
      {options::ApplyDragPreset, "thick fluid", V, D, F, F, F, F, F, F},
      {options::ApplyFrictionPreset, "Sandpaper", V, D, 4, 0.9f, 0.75f, F, F, F},
      {options::ApplyFrictionPreset, "Metal", V, D, 2, 0.6f, 0.4f, F, F, F},
      {options::ApplyFrictionPreset, "Teflon", V, D, 1, 0.05f, 0.05f, F, F, F},
      {options::ApplyFrictionPreset, "No Surface Friction", V, D, 0, 0, 0, F, F, F},
      {options::ApplyFrictionPreset, "Set Friction", V, D, F, F, F, F, F, F},
      {options::ApplyEfficiencyPreset, "Ideal", V, D, F, F, F, 1, F, F},
      {options::ApplyEfficiencyPreset, "Biological", V, D, F, F, F, 0.66f, F, F},
      {options::ApplyEfficiencyPreset, "Mechanical", V, D, F, F, F, 0.33f, F, F},
      {options::ApplyBrownianPreset, "Bacteria", V, D, F, F, F, F, 0.5f, F},
      {options::ApplyBrownianPreset, "Animal", V, D, F, F, F, F, 0, F},
      {options::ApplyGravityPreset, "None", V, D, F, F, F, F, F, 0},
      {options::ApplyGravityPreset, "Moon", V, D, F, F, F, F, F, 0.05f},
      {options::ApplyGravityPreset, "Earth", V, D, F, F, F, F, F, 0.2f},
  };
  for (const Case& c : cases) {
    // Fresh options for each row keep one preset's values from hiding what the next one fails to
    // set.
    model::SimOptions o;
    o.Viscosity = V;
    o.Density = D;
    o.ZGravity = o.StaticCoef = o.KineticCoef = o.BangEfficiency = o.Brownian = o.YGravity = F;
    c.apply(o, c.text);
    EXPECT_EQ(o.Viscosity, c.viscosity) << c.text;
    EXPECT_EQ(o.Density, c.density) << c.text;
    EXPECT_EQ(o.ZGravity, c.z) << c.text;
    EXPECT_EQ(o.StaticCoef, c.stat) << c.text;
    EXPECT_EQ(o.KineticCoef, c.kinetic) << c.text;
    EXPECT_EQ(o.BangEfficiency, c.efficiency) << c.text;
    EXPECT_EQ(o.Brownian, c.brownian) << c.text;
    EXPECT_EQ(o.YGravity, c.gravity) << c.text;
  }
}

// The reverse direction, from stored values to the text shown. Friction and drag need an exact
// match of all their fields, otherwise the text is "Custom"; efficiency, Brownian motion and
// gravity go by thresholds and always find a name here.
TEST(PhysicsPresets, ShownTextOfStoredValues) {
  model::SimOptions o;
  o.StaticCoef = 0.6f;
  o.KineticCoef = 0.4f;
  o.ZGravity = 2;
  EXPECT_EQ(options::FrictionText(o), "Metal");
  // One field off is enough: the other two still fit "Metal".
  o.StaticCoef = 0.61f;
  EXPECT_EQ(options::FrictionText(o), "Custom");
  o.Viscosity = 0.000025;
  o.Density = 0.0000001;
  EXPECT_EQ(options::DragText(o), "Thin Fluid");
  o.Density = 0.0000002;
  EXPECT_EQ(options::DragText(o), "Custom");
  o.Viscosity = o.Density = 0;
  EXPECT_EQ(options::DragText(o), "No Fluid Resistance");
  // The lower bounds belong to the upper name: 0.66 is still "Biological" and 0.659 already
  // "Mechanical". Values above 1 count as "Ideal".
  const std::pair<float, const char*> efficiency[] = {{1.5f, "Ideal"}, {1, "Ideal"}, {0.66f, "Biological"},
                                                      {0.659f, "Mechanical"}};
  for (const auto& [v, t] : efficiency) EXPECT_EQ(options::EfficiencyText(v), t) << v;
  EXPECT_EQ(options::BrownianText(0.5f), "Bacteria");
  EXPECT_EQ(options::BrownianText(0.49f), "Animal");
  // 0.1 is no preset value and falls to the next lower one, "Moon", which reaches from 0.05 up to
  // just below 0.2.
  const std::pair<float, const char*> gravity[] = {{0.2f, "Earth"}, {0.1f, "Moon"}, {0.05f, "Moon"}, {0.04f, "None"}};
  for (const auto& [v, t] : gravity) EXPECT_EQ(options::GravityText(v), t) << v;
}

TEST(LeaguePresets, Names) {
  const char* names[] = {"F1", "F2", "Shortbot", "Multibot"};
  // The loop runs to the size of the preset table, so a league added there needs its name added to
  // the list above, in the same order.
  for (size_t i = 0; i < options::kLeaguePresets.size(); ++i) EXPECT_EQ(options::kLeaguePresets[i].name, names[i]);
}

TEST(LightPreview, BrightnessFallsOffWithDepth) {
  // Index 15 is the surface; indexes 0 to 14 are the lines below it, deeper as the index grows.
  const auto b = options::LightStrataBrightness(100, 1, 40, 12000);
  EXPECT_NEAR(b[15], 2.75, 1e-6);
  EXPECT_NEAR(b[0], 2.0, 1e-6);
  const auto levels = options::LightStrataLevels(100, 1, 40, 12000);
  // Brightness 2.75 and 2.0 both exceed 1, so both levels are capped at 255.
  EXPECT_EQ(levels[15], 255);
  EXPECT_EQ(levels[0], 255);
  // A factor of 1000 darkens every line: the surface to 255 x 0.11.
  const auto dark = options::LightStrataLevels(100, 1, 1000, 12000);
  // Brightness is inversely proportional to the factor: 2.75 x 40 / 1000 = 0.11, and 255 x 0.11 =
  // 28.05 gives 28.
  EXPECT_EQ(dark[15], 28);
  for (int i = 0; i < 15; ++i) EXPECT_LE(dark[i], 28) << i;
  // Deeper lines are darker.
  const auto deep = options::LightStrataLevels(100, 20, 40, 12000);
  // The loop ends before 15 because the surface line is stored last and is not part of the
  // descending run.
  for (int i = 1; i < 15; ++i) EXPECT_LE(deep[i], deep[i - 1]) << i;
  EXPECT_EQ(options::ScaleToByte(0.5f), 128);  // 127.5 rounds to even
  EXPECT_EQ(options::ScaleToByte(3.0f), 255);
  EXPECT_EQ(options::MinSingle(2.0f, 1.0f), 1.0f);
}

TEST(LightPreview, OddValuesStayInRange) {
  // Zero could end up as a divisor, the huge values could overflow a byte, and NAN compares false
  // with every bound, so a plain comparison does not catch it.
  const float odd[] = {0.0f, -5.0f, 1e30f, -1e30f, NAN};
  for (float v : odd) {
    for (const auto level : options::LightStrataLevels(v, v, v, 12000)) {
      EXPECT_GE(level, 0);
      EXPECT_LE(level, 255);
    }
  }
}

// One table is carried through the whole test, so the later counts depend on the earlier calls.
// AddEventScript returns the new script's number, or 0 when it refuses; table slots count from 1.
TEST(EventScripts, AddListAndDelete) {
  platform::ScriptedPrompt prompt;
  options::ScriptTable t{};
  EXPECT_EQ(options::AddEventScript(t, "Robot loses", " nrg", "Kill robot", prompt), 1);
  EXPECT_EQ(options::ListScripts(t), (std::vector<std::string>{" 1:  If Robot loses Sysvar --  nrg -- then Kill robot"}));
  // Only the design text of the condition box is refused, not "None".
  EXPECT_EQ(options::AddEventScript(t, "None", " up", "Take Snapshot", prompt), 2);
  EXPECT_EQ(options::AddEventScript(t, "Robot gains", " dn", "Kill robot", prompt), 3);
  EXPECT_TRUE(prompt.shown.empty());

  // The script is chosen by its listed text. The list counts from 0 and the table from 1, so line
  // [1] is script 2.
  ASSERT_TRUE(options::DeleteScript(t, options::ListScripts(t)[1], prompt));
  EXPECT_EQ(t[2].number, 3);  // moved down, keeping its number
  EXPECT_EQ(t[2].item, " dn");
  EXPECT_EQ(t[3].number, 0);
  // The list shows the position in the table, not the stored number: this entry still carries
  // number 3 but is listed as 2.
  EXPECT_EQ(options::ListScripts(t)[1], " 2:  If Robot gains Sysvar --  dn -- then Kill robot");

  // Each row has exactly one unusable part, so each of the three checks is proved alone.
  const struct {
    const char* condition;
    const char* item;
    const char* action;
  } refused[] = {{"Condition", " nrg", "Kill robot"}, {"Robot gains", "None", "Kill robot"}, {"Robot gains", " nrg", "Action"}};
  for (const auto& r : refused) EXPECT_EQ(options::AddEventScript(t, r.condition, r.item, r.action, prompt), 0);
  EXPECT_EQ(prompt.Messages(), std::vector<std::string>(3, "Invalid entry"));

  // Two scripts are left after the deletion, and seven more make nine, which fills the table. The
  // tenth is refused with its own message.
  for (int i = 0; i < 7; ++i) EXPECT_GT(options::AddEventScript(t, "Robot gains", " nrg", "Kill robot", prompt), 0);
  EXPECT_EQ(options::AddEventScript(t, "Robot gains", " nrg", "Kill robot", prompt), 0);
  EXPECT_EQ(prompt.Messages().back(), "Maximum number of Scripts exceeded");

  // An empty selection and the list's heading name no script, so nothing may be removed; the count
  // of nine below confirms it.
  for (const char* line : {"", "Scripts"}) {
    EXPECT_FALSE(options::DeleteScript(t, line, prompt));
    EXPECT_EQ(prompt.Messages().back(), "No Script selected");
  }
  EXPECT_EQ(options::ListScripts(t).size(), 9u);
}

TEST(EventScripts, ComboEntries) {
  model::World w;
  // The item list is built from the world's variables, so they have to be loaded before
  // ScriptCombos runs.
  dna::LoadSysVars(w);
  const options::ScriptComboEntries e = options::ScriptCombos(w);
  EXPECT_EQ(e.conditions.front(), "None");
  EXPECT_EQ(e.conditions.size(), 5u);
  EXPECT_EQ(e.actions, (std::vector<std::string>{"None", "Pause and highlight robot", "Kill robot", "Take Snapshot"}));
  // One entry more than there are variables puts SysVars[1] at items[1]. The check is an ASSERT
  // because the next line indexes the list.
  ASSERT_EQ(e.items.size(), static_cast<size_t>(dna::kSysVarEntries) + 1);
  EXPECT_EQ(e.items[1], " " + w.SysVars[1].name);
}

}  // namespace
