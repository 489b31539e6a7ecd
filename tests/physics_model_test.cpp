#include <gtest/gtest.h>

#include <string>

#include "model/settings.h"
#include "model/world.h"
#include "options/physics_model.h"

namespace {

using model::World;
using options::PhysicsModel;

TEST(ReynoldsNumber, TextsOfTheFluid) {
  struct Case {
    double viscosity;
    double density;
    const char* text;
  } cases[] = {
      {0.0005, 0.000001, "0.24"},
      {0.0, 0.000001, "1200"},  // a viscosity of 0 counts as 1e-7
      {0.0005, 0.0, "0"},
      {0.00001, 0.001, "1.20E+04"},
      {0.00001, 0.000833, "9996"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(options::ReynoldsText(options::ReynoldsNumber(c.viscosity, c.density)), c.text)
        << c.viscosity << " " << c.density;
  }
}

struct PhysicsDialog : ::testing::Test {
  World w;
  PhysicsModel m{w};
  void SetUp() override { model::SetStartupDefaults(w.TmpOtps); }
};

TEST_F(PhysicsDialog, FluidBoxesStoreInTheirUnitsAndShowTheReynoldsNumber) {
  m.Activate();
  m.FluidChanged(0, "50");
  m.FluidChanged(1, "10");
  EXPECT_EQ(w.TmpOtps.Viscosity, 50 * 1e-5);
  EXPECT_EQ(w.TmpOtps.Density, 10 * 1e-7);
  EXPECT_EQ(m.fluid[2].text, "0.24");

  m.FluidChanged(0, "1");
  m.FluidChanged(1, "10000");
  EXPECT_EQ(m.fluid[2].text, "1.20E+04");

  // Leaving a box shows what was understood of it.
  m.FluidChanged(0, "letters");
  m.FluidLeft(0);
  EXPECT_EQ(w.TmpOtps.Viscosity, 0.0);
  EXPECT_EQ(m.fluid[0].text, " 0");
  EXPECT_EQ(m.fluid[1].text, " 10000");
  EXPECT_EQ(m.fluid[2].text, "1.20E+06");
}

// A number beyond the range of a double counts as none: the box shows what is stored, never
// "Inf", and the fluid is never infinite, not even before the box is left.
TEST_F(PhysicsDialog, AnOverflowingNumberStoresAndShowsZero) {
  m.Activate();
  for (const char* typed : {"1e400", "-1e400"}) {
    m.FluidChanged(0, typed);
    EXPECT_EQ(w.TmpOtps.Viscosity, 0.0) << typed;
    m.FluidChanged(1, typed);
    EXPECT_EQ(w.TmpOtps.Density, 0.0) << typed;
    m.FluidLeft(0);
    m.FluidLeft(1);
    EXPECT_EQ(m.fluid[0].text, " 0") << typed;
    EXPECT_EQ(m.fluid[1].text, " 0") << typed;
  }
  // A stored value whose shown form would overflow shows 0 as well.
  w.TmpOtps.Viscosity = 1e305;
  m.Activate();
  EXPECT_EQ(m.fluid[0].text.find("Inf"), std::string::npos) << m.fluid[0].text;
}

TEST_F(PhysicsDialog, SlidersStoreTheirScaledValueAndLabelIt) {
  m.Activate();
  m.SliderChanged(PhysicsModel::kKineticCoef, 75);
  EXPECT_EQ(w.TmpOtps.KineticCoef, 0.75f);
  EXPECT_EQ(m.sliderLabels[PhysicsModel::kKineticCoef], " .75");
  m.SliderChanged(PhysicsModel::kBangEfficiency, 66);
  EXPECT_EQ(w.TmpOtps.BangEfficiency, 0.66f);
  EXPECT_EQ(m.sliderLabels[PhysicsModel::kBangEfficiency], " 66%");
  m.SliderChanged(PhysicsModel::kZGravity, 35);
  EXPECT_EQ(w.TmpOtps.ZGravity, 3.5f);
  m.SliderChanged(PhysicsModel::kBrownian, 7);
  EXPECT_EQ(w.TmpOtps.Brownian, 0.7f);
}

TEST_F(PhysicsDialog, OpeningWritesValuesBackAtTheControlsResolution) {
  w.TmpOtps.ZGravity = 0.25f;    // half a step: to the even step below
  w.TmpOtps.StaticCoef = 0.6f;
  w.TmpOtps.YGravity = 15.0f;    // beyond the slider: shown at its end, kept
  w.TmpOtps.KineticCoef = -1.0f;
  m.Activate();
  EXPECT_EQ(w.TmpOtps.ZGravity, 0.2f);
  EXPECT_EQ(m.sliders[PhysicsModel::kZGravity].value, 2);
  EXPECT_EQ(w.TmpOtps.StaticCoef, 0.6f);
  EXPECT_EQ(m.sliders[PhysicsModel::kStaticCoef].value, 60);
  EXPECT_EQ(w.TmpOtps.YGravity, 15.0f);
  EXPECT_EQ(m.sliders[PhysicsModel::kYGravity].value, 100);
  EXPECT_EQ(m.sliderLabels[PhysicsModel::kYGravity], " 15");
  EXPECT_EQ(w.TmpOtps.KineticCoef, -1.0f);
  EXPECT_EQ(m.sliders[PhysicsModel::kKineticCoef].value, 0);
  EXPECT_EQ(m.sliderLabels[PhysicsModel::kBangEfficiency], " 66%");
}

TEST_F(PhysicsDialog, OnlyClicksOnPlanetEatersSwitchTheGBox) {
  w.TmpOtps.PlanetEatersG = 864000.0f;
  m.Activate();
  EXPECT_TRUE(m.planetEatersG.enabled);  // off at opening, yet usable
  EXPECT_EQ(m.planetEatersG.text, " 864");
  m.ToggleClicked(1, true);
  EXPECT_EQ(w.TmpOtps.PlanetEaters, model::kTrue);
  EXPECT_EQ(m.info, PhysicsModel::TopicText(PhysicsModel::Topic::PlanetEaters));
  m.ToggleClicked(1, false);
  EXPECT_FALSE(m.planetEatersG.enabled);
  EXPECT_EQ(w.TmpOtps.PlanetEaters, model::kFalse);
  m.PlanetEatersGChanged("14.4");
  EXPECT_EQ(w.TmpOtps.PlanetEatersG, 14400.0f);
}

TEST_F(PhysicsDialog, SwitchesSetAtOpeningAreTickedThroughTheirClick) {
  w.TmpOtps.ZeroMomentum = model::kTrue;
  m.Activate();
  EXPECT_TRUE(m.toggles[0].checked);
  EXPECT_EQ(m.info, PhysicsModel::TopicText(PhysicsModel::Topic::ZeroMomentum));
  // Activated again with the box already ticked: no click, the text stays.
  m.Explain(PhysicsModel::Topic::Units);
  m.Activate();
  EXPECT_EQ(m.info, PhysicsModel::TopicText(PhysicsModel::Topic::Units));
  m.ToggleClicked(0, false);
  EXPECT_EQ(w.TmpOtps.ZeroMomentum, model::kFalse);
}

}  // namespace
