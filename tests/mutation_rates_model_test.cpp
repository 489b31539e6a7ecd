/*
 * Drives the model behind the mutation rates dialog as a user would, by showing types, typing into
 * boxes and leaving them, and compares the box texts with the stored rates. The model works
 * directly on one species record, so an edit is visible there at once, while showing a type only
 * reads. Rates, lengths and slider positions are kept per mutation type, so a type must be shown
 * before its boxes are edited. The last test borrows a species slot to edit a single robot's
 * rates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "dna/mutations.h"
#include "model/world.h"
#include "options/mutation_rates_model.h"

namespace {

using model::MutationRates;
using model::World;
using options::MutationRatesModel;

constexpr int16_t kSlot = 3;

// The members depend on their order: the rates refer into the world and the model is built on it,
// so the world has to be declared first.
struct Fixture : ::testing::Test {
  World w;
  MutationRates& rates = w.TmpOtps.Specie[kSlot].Mutables;
  MutationRatesModel m{w, kSlot};
  void SetUp() override { dna::SetDefaultMutationRates(rates); }
};

using MutationRatesDialog = Fixture;

// The texts carry a blank where a minus sign would stand. With a deviation of 0 both ends of the
// range equal the mean of 1.
TEST_F(MutationRatesDialog, OpensOnPointWithTheDefaultRates) {
  m.Open();
  EXPECT_EQ(m.type(), model::MutPoint);
  EXPECT_EQ(m.rate.text, " 5000");
  EXPECT_TRUE(m.enabled.checked);
  EXPECT_EQ(m.enabledCaption, "Enabled");
  EXPECT_EQ(m.mean.text, " 1");
  EXPECT_EQ(m.stdDev.text, " 0");
  EXPECT_EQ(m.lower.text, " 1");
  EXPECT_EQ(m.upper.text, " 1");
  EXPECT_TRUE(m.sliderVisible);
  EXPECT_EQ(m.slider.value, 80);
  EXPECT_EQ(m.unitsCaption, "1 chance in  XXXXXXX 000 per bp per cycle");
  EXPECT_EQ(m.figure, " 1001");
}

// The figure is taken in single precision: in double the same rates give 1000.
TEST(MutationSumations, SinglePrecisionAndWhichTypesCount) {
  // Five types count here, each with one chance in 5000, so the figure is 1 / (1 - 0.9998^5),
  // about 1000.4. Rounding in single precision moves it to 1001, and a change to double would
  // alter the text shown.
  MutationRates r;
  dna::SetDefaultMutationRates(r);
  EXPECT_EQ(options::MutationSumationsText(r), " 1001");
  const double q = 1.0 - 1.0 / 5000.0;
  EXPECT_EQ(std::nearbyint(1.0 / (1.0 - std::pow(q, 5))), 1000.0);

  // Point and Delta act per cycle and never enter the figure.
  r.Probs[model::MutPoint] = 2.0f;
  r.Probs[model::MutDelta] = 2.0f;
  EXPECT_EQ(options::MutationSumationsText(r), " 1001");

  for (int t : {1, 2, 3, 5}) r.Probs[static_cast<size_t>(t)] = -r.Probs[static_cast<size_t>(t)];
  r.Probs[model::MutCopyError] = 0.0f;
  // Negative rates are switched off and a rate of 0 never fires, so no counted type is left and
  // the chance per token is zero. With insertion alone at 4 the figure is 1 / (1 - 3/4) = 4.
  EXPECT_EQ(options::MutationSumationsText(r), "Inf");
  r.Probs[model::MutInsertion] = 4.0f;  // one in four
  EXPECT_EQ(options::MutationSumationsText(r), " 4");
}

TEST_F(MutationRatesDialog, TheFigureFollowsOnlyRateEditsAndShownTypes) {
  m.Open();
  m.ShowType(model::MutMinorDeletion);
  for (int t : {1, 2, 3, 5, 6}) {
    m.ShowType(t);
    m.EnabledClicked(false);
  }
  // The last round shows Copy Error while it is still on and the other counted types are off,
  // which sets the figure. Switching it off leaves that text standing until another type is shown.
  EXPECT_EQ(m.figure, " 5001");  // Copy Error alone (in single precision), as last shown: a click does not recompute it
  m.ShowType(model::MutPoint);
  EXPECT_EQ(m.figure, "Inf");
}

// Switching off negates the stored rate, so its size survives and returns when the type is
// switched on again. The box shows the size without the sign.
TEST_F(MutationRatesDialog, TheRateSignIsTheOnOffState) {
  rates.Probs[model::MutReversal] = 2500.0f;
  m.Open();
  m.ShowType(model::MutReversal);
  m.EnabledClicked(false);
  EXPECT_EQ(rates.Probs[model::MutReversal], -2500.0f);
  EXPECT_EQ(m.enabledCaption, "Disabled");
  EXPECT_EQ(m.rate.text, " 2500");
  m.EnabledClicked(true);
  EXPECT_EQ(rates.Probs[model::MutReversal], 2500.0f);
  EXPECT_EQ(m.enabledCaption, "Enabled");

  // A typed positive number keeps the state, a negative one gives the opposite state.
  m.EnabledClicked(false);
  m.RateEdited("300");
  EXPECT_EQ(rates.Probs[model::MutReversal], -300.0f);
  // While the type is off, the typed number is negated on storing, so -300 becomes 300 and
  // switches it on. Text that is no number counts as 0.
  m.RateEdited("-300");
  EXPECT_EQ(rates.Probs[model::MutReversal], 300.0f);
  m.RateEdited("abc");
  EXPECT_EQ(rates.Probs[model::MutReversal], 0.0f);
}

// Zero has no sign to hold the state, so ticking the box has no effect and the caption stays at
// Disabled.
TEST_F(MutationRatesDialog, ARateOfZeroIsNeverOnUntilARateIsTyped) {
  rates.Probs[model::MutInsertion] = 0.0f;
  m.Open();
  m.ShowType(model::MutInsertion);
  EXPECT_EQ(m.rate.text, " 0");
  EXPECT_FALSE(m.enabled.checked);
  EXPECT_EQ(m.enabledCaption, "Disabled");
  m.EnabledClicked(true);
  EXPECT_EQ(rates.Probs[model::MutInsertion], 0.0f);
  EXPECT_EQ(m.enabledCaption, "Disabled");
  m.RateEdited("200");
  EXPECT_EQ(rates.Probs[model::MutInsertion], 200.0f);
}

TEST_F(MutationRatesDialog, LengthBoxesDescribeOneNormalDistribution) {
  m.Open();
  m.ShowType(model::MutInsertion);
  m.MeanEdited("10");
  m.StdDevEdited("4");
  // The range spans two deviations on each side of the mean: 10 - 8 and 10 + 8.
  EXPECT_EQ(m.lower.text, " 2");
  EXPECT_EQ(m.upper.text, " 18");
  EXPECT_EQ(rates.StdDev[model::MutInsertion], 4.0f);

  m.UpperEdited("26");
  EXPECT_EQ(rates.Mean[model::MutInsertion], 10.0f);  // nothing until the box is left
  m.RangeLeft();
  // Leaving the box works backwards: the mean is (2 + 26) / 2 = 14 and the deviation (26 - 2) / 4
  // = 6.
  EXPECT_EQ(rates.Mean[model::MutInsertion], 14.0f);
  EXPECT_EQ(rates.StdDev[model::MutInsertion], 6.0f);
  EXPECT_EQ(m.mean.text, " 14");
  EXPECT_EQ(m.stdDev.text, " 6");

  // A new mean moves the range and keeps its width.
  m.LowerEdited("2");
  m.UpperEdited("18");
  // The width comes from the boxes as typed, 18 - 2 = 16, not from the stored deviation of 6. That
  // is why the deviation becomes 4 although the range was never left.
  m.MeanEdited("20");
  EXPECT_EQ(m.lower.text, " 12");
  EXPECT_EQ(m.upper.text, " 28");
  EXPECT_EQ(rates.Mean[model::MutInsertion], 20.0f);
  EXPECT_EQ(rates.StdDev[model::MutInsertion], 4.0f);

  // A Lower above Upper stores the negative deviation it gives.
  m.LowerEdited("10");
  m.UpperEdited("2");
  m.RangeLeft();
  EXPECT_EQ(rates.StdDev[model::MutInsertion], -2.0f);
}

// A range beyond what a double holds never shows "Inf": each box shows the number that is
// stored (and read back from it).
TEST_F(MutationRatesDialog, AnOverflowingRangeShowsWhatIsStored) {
  m.Open();
  m.ShowType(model::MutInsertion);
  // In the last pair each end fits into a double, but their distance of 2e308 does not, so the
  // overflow arises in the calculation and not in reading the text.
  const struct {
    const char* lower;
    const char* upper;
  } cases[] = {{"1e400", "1"}, {"1", "1e400"}, {"-1e400", "1e400"}, {"-1e308", "1e308"}};
  for (const auto& c : cases) {
    m.LowerEdited(c.lower);
    m.UpperEdited(c.upper);
    m.RangeLeft();
    const float mean = rates.Mean[model::MutInsertion];
    const float sd = rates.StdDev[model::MutInsertion];
    for (const std::string* box : {&m.mean.text, &m.stdDev.text, &m.lower.text, &m.upper.text})
      EXPECT_EQ(box->find("Inf"), std::string::npos) << c.lower << " " << c.upper << ": " << *box;
    EXPECT_EQ(options::TypedSingle(m.mean.text), mean) << c.lower << " " << c.upper;
    EXPECT_EQ(options::TypedSingle(m.stdDev.text), sd) << c.lower << " " << c.upper;
  }
}

// The box rounds 2.5 to 2, half going to the even number. If showing a type wrote its text back,
// merely looking through the types would change the rates.
TEST_F(MutationRatesDialog, ShowingATypeStoresNothing) {
  rates.Probs[model::MutMajorDeletion] = 2.5f;
  rates.StdDev[model::MutMinorDeletion] = 0.1f;
  rates.StdDev[model::MutDelta] = 150.0f;
  const MutationRates before = rates;
  m.Open();
  m.ShowType(model::MutMajorDeletion);
  EXPECT_EQ(m.rate.text, " 2");
  for (int k = 0; k < 3; ++k) {
    m.ShowType(model::MutMinorDeletion);
    EXPECT_EQ(m.stdDev.text, " .1");
    m.ShowType(model::MutDelta);
    EXPECT_EQ(m.stdDev.text, " 150");
    EXPECT_EQ(m.lower.text, " 200");
  }
  // Comparing bytes also catches a change in the last bit, such as .1 passing through its text.
  EXPECT_EQ(std::memcmp(&before.Probs, &rates.Probs, sizeof before.Probs), 0);
  EXPECT_EQ(std::memcmp(&before.StdDev, &rates.StdDev, sizeof before.StdDev), 0);
  EXPECT_EQ(std::memcmp(&before.Mean, &rates.Mean, sizeof before.Mean), 0);
}

// Only Point and Copy Error have a slider value, each in its own field. Moving one must not change
// what the other shows, so Copy Error still opens at 80 after Point was set to 30.
TEST_F(MutationRatesDialog, TheSliderIsStoredPerTypeWhenLeft) {
  m.Open();
  m.SliderLeft(30);
  m.ShowType(model::MutCopyError);
  EXPECT_EQ(m.slider.value, 80);
  m.SliderLeft(60);
  m.ShowType(model::MutInsertion);
  EXPECT_FALSE(m.sliderVisible);
  m.SliderLeft(10);  // hidden: stores nothing
  EXPECT_EQ(rates.PointValuePct, 30);
  EXPECT_EQ(rates.CopyErrorValuePct, 60);
}

TEST_F(MutationRatesDialog, DefaultRatesResetsTheRecordButNotItsSwitch) {
  rates.MutEnabled = model::kTrue;
  rates.Probs[model::MutCopyError] = -7.0f;
  rates.Mean[model::MutDelta] = 3.0f;
  m.Open();
  m.ShowType(model::MutCopyError);
  m.DefaultRates();
  EXPECT_EQ(rates.Probs[model::MutCopyError], 5000.0f);
  EXPECT_EQ(rates.Mean[model::MutDelta], 500.0f);
  EXPECT_EQ(rates.MutEnabled, model::kTrue);
  EXPECT_EQ(m.rate.text, " 7");  // the boxes keep their text until a type is shown
  // The figure is computed anew from the restored rates at once, unlike the boxes.
  EXPECT_EQ(m.figure, " 1001");
}

TEST(RobotMutationRates, EditsReachTheRobotAndSlot50IsPutBack) {
  World w;
  model::Robot& r = w.RobotArray[7];
  r.exist = model::kTrue;
  dna::SetDefaultMutationRates(r.Mutables);
  model::SpeciesRecord& slot = w.TmpOtps.Specie[options::kRobotRatesSlot];
  slot.Name = "borrowed.txt";
  slot.Mutables.Probs[model::MutPoint] = 42.0f;
  w.optionsform.CurrSpec = 4;

  int16_t seen = -1;
  // The robot's rates are placed in the borrowed slot for as long as the callback runs, and the
  // current species points there. Afterwards the edited rates go to the robot, and the slot's
  // record and the earlier selection are restored.
  options::EditRobotMutationRates(w, 7, [&] {
    seen = w.optionsform.CurrSpec;
    MutationRatesModel m(w, seen);
    m.Open();
    m.RateEdited("123");
    m.ShowType(model::MutDelta);
    m.EnabledClicked(false);
  });
  EXPECT_EQ(seen, options::kRobotRatesSlot);
  EXPECT_EQ(r.Mutables.Probs[model::MutPoint], 123.0f);
  EXPECT_EQ(r.Mutables.Probs[model::MutDelta], -5000.0f);
  EXPECT_EQ(slot.Name, "borrowed.txt");
  EXPECT_EQ(slot.Mutables.Probs[model::MutPoint], 42.0f);
  EXPECT_EQ(w.optionsform.CurrSpec, 4);

  bool ran = false;
  // For a robot that does not exist the callback is never run, so no dialog would open.
  options::EditRobotMutationRates(w, 8, [&] { ran = true; });  // no robot there
  EXPECT_FALSE(ran);
}

}  // namespace
