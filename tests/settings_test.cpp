#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "model/settings.h"
#include "model/world.h"

namespace {

using model::MutationRates;
using model::SimOptions;
using model::SpeciesRecord;

// Every field of the two records, so a test can fill or compare all of them.
#define VZ_SPECIES_FIELDS(X)                                                                   \
  X(Skin) X(Path) X(Name) X(StartNrg) X(Veg) X(Fixed) X(Color) X(ColorIndex) X(PosTop)         \
  X(PosLeft) X(PosBottom) X(PosRight) X(Qty) X(Comment) X(Description) X(Mutables)             \
  X(DisableVision) X(DisableDNA) X(DisableMovementSysvars) X(DisableReproduction)              \
  X(VirusImmune) X(Population) X(SubSpeciesCounter) X(Native)

#define VZ_SIMOPTIONS_FIELDS(X)                                                                \
  X(ReservedText) X(TotalCycles) X(CyclesPerSec) X(TimeRunning) X(TotalBorn) X(SpeciesCount)   \
  X(Specie) X(FieldSize) X(FieldWidth) X(FieldHeight) X(MaxPop) X(MinVeg) X(KillDistVegs)      \
  X(ReservedFlag) X(DisableTies) X(PopLimitMode) X(Toroid) X(TopDown) X(RightLeft)             \
  X(AutoSimPath) X(AutoSimMinutes) X(AutoRobPath) X(AutoRobMinutes) X(MutMultiplier)           \
  X(MutOscill) X(CyclesHi) X(CyclesLo) X(DBName) X(DBEnable) X(DBExcludeVegs) X(ReservedInt)   \
  X(F1Conditions) X(LeagueOnStart) X(RestartSim) X(UseUserSeed) X(UserSeedValue) X(VegNrg)     \
  X(ZeroMomentum) X(AcSetting) X(Costs) X(PondMode) X(LightIntensity) X(Gradient)              \
  X(DayCycles) X(Daytime) X(DayPeriod) X(CorpseMode) X(BuoyancyEnabled) X(DecaySize)           \
  X(DecayPeriod) X(DecayType) X(ExchangeFraction) X(ExchangeFixedNrg) X(ExchangeProp)          \
  X(StaticCoef) X(KineticCoef) X(ZGravity) X(YGravity) X(Density) X(Viscosity) X(FlowType)     \
  X(Brownian) X(BangEfficiency) X(SfSetting) X(PlanetEaters) X(PlanetEatersG)                  \
  X(RepopCooldown) X(RepopAmount) X(ReservedLong) X(VegNrgType) X(BodyNrgDist) X(MaxVel)       \
  X(WasteThreshold) X(ChartInterval) X(Elasticity) X(FluidSolid) X(CostPreset)                 \
  X(DontDecayNrgShots) X(SunUp) X(SunUpThreshold) X(SunDown) X(SunDownThreshold)               \
  X(ReservedInt2) X(StripMutations) X(DeleteOldFiles) X(FixBotRadius) X(DayCounter)            \
  X(ThresholdMode) X(DeleteOldBotFiles) X(ShapesVisible) X(VerticalDrift) X(HorizontalDrift)   \
  X(ShapesSeeThrough) X(ShapesAbsorbShots) X(DriftRate) X(ShapesTransparent) X(ShapesBlack)    \
  X(EGridEnabled) X(EGridSize) X(SavedCostX) X(RobotNumberCounter)

// ---- filling every field with a value that depends on a running counter ----

void Fill(std::string& s, int& n) {
  // Long enough to live outside any small-string buffer, and with bytes above 127.
  s = "species \xE9\xFC text number " + std::to_string(n++);
}
template <class T>
std::enable_if_t<std::is_arithmetic_v<T>> Fill(T& v, int& n) {
  v = static_cast<T>(n++ % 100 + 1);
}
template <class T, std::size_t N>
void Fill(std::array<T, N>& a, int& n);
void Fill(MutationRates& m, int& n) {
  Fill(m.MutEnabled, n);
  Fill(m.Probs, n);
  Fill(m.Mean, n);
  Fill(m.StdDev, n);
  Fill(m.PointValuePct, n);
  Fill(m.CopyErrorValuePct, n);
}
void Fill(SpeciesRecord& s, int& n) {
#define VZ_FILL(f) Fill(s.f, n);
  VZ_SPECIES_FIELDS(VZ_FILL)
#undef VZ_FILL
}
template <class T, std::size_t N>
void Fill(std::array<T, N>& a, int& n) {
  for (auto& e : a) Fill(e, n);
}
SimOptions Filled(int start) {
  SimOptions o;
  int n = start;
#define VZ_FILL(f) Fill(o.f, n);
  VZ_SIMOPTIONS_FIELDS(VZ_FILL)
#undef VZ_FILL
  return o;
}

// ---- comparing every field, naming the first field that differs ----

template <class T>
std::enable_if_t<std::is_arithmetic_v<T>, bool> Same(const T& a, const T& b) {
  return a == b;
}
bool Same(const std::string& a, const std::string& b) { return a == b; }
template <class T, std::size_t N>
bool Same(const std::array<T, N>& a, const std::array<T, N>& b);
bool Same(const MutationRates& a, const MutationRates& b) {
  return a.MutEnabled == b.MutEnabled && a.Probs == b.Probs && a.Mean == b.Mean &&
         a.StdDev == b.StdDev && a.PointValuePct == b.PointValuePct &&
         a.CopyErrorValuePct == b.CopyErrorValuePct;
}
bool Same(const SpeciesRecord& a, const SpeciesRecord& b) {
#define VZ_SAME(f) \
  if (!Same(a.f, b.f)) return false;
  VZ_SPECIES_FIELDS(VZ_SAME)
#undef VZ_SAME
  return true;
}
template <class T, std::size_t N>
bool Same(const std::array<T, N>& a, const std::array<T, N>& b) {
  for (std::size_t i = 0; i < N; ++i)
    if (!Same(a[i], b[i])) return false;
  return true;
}
void ExpectSame(const SimOptions& a, const SimOptions& b) {
#define VZ_EXPECT(f) EXPECT_TRUE(Same(a.f, b.f)) << "field " #f;
  VZ_SIMOPTIONS_FIELDS(VZ_EXPECT)
#undef VZ_EXPECT
}

}  // namespace

TEST(Settings, TablesHaveTheirSizes) {
  SimOptions o;
  EXPECT_EQ(o.Specie.size(), 77u);
  EXPECT_EQ(o.Costs.size(), 71u);
  EXPECT_EQ(o.Specie[0].Skin.size(), 14u);
  EXPECT_EQ(model::CostX, 54);
  EXPECT_EQ(model::DynamicCostTargetPopulation, 53);
  EXPECT_EQ(model::DynamicCostsIncludePlants, 61);
  EXPECT_EQ(model::AgeCostLog, 51);
  EXPECT_EQ(model::FlowCommandCost, 9);
}

TEST(Settings, BothRecordsStartEmpty) {
  model::World w;
  ExpectSame(w.SimOpts, SimOptions{});
  ExpectSame(w.TmpOtps, SimOptions{});
  EXPECT_EQ(w.SimOpts.Daytime, model::kFalse);
  EXPECT_EQ(w.SimOpts.FieldWidth, 0);
}

// Program start without a saved settings file: defaults into the working copy, then the
// start-up copy. The live record holds exactly the defaults and an empty species table.
TEST(Settings, StartupCopyYieldsExactlyTheDefaults) {
  model::World w;
  model::SetStartupDefaults(w.TmpOtps);
  model::CopyWorkingToLive(w);
  SimOptions live = w.SimOpts;

  EXPECT_EQ(live.FieldWidth, 16000);
  EXPECT_EQ(live.FieldHeight, 12000);
  EXPECT_EQ(live.MaxPop, 100);
  EXPECT_EQ(live.MinVeg, 50);
  EXPECT_EQ(live.VegNrg, 100);
  EXPECT_EQ(live.ExchangeFraction, 1.0f);
  EXPECT_EQ(live.ExchangeFixedNrg, 200);
  EXPECT_EQ(live.ExchangeProp, model::kTrue);
  EXPECT_EQ(live.Brownian, 0.5f);
  EXPECT_EQ(live.BangEfficiency, 0.66f);  // the single-precision value, not the double
  EXPECT_EQ(live.RepopCooldown, 10);
  EXPECT_EQ(live.RepopAmount, 10);
  EXPECT_EQ(live.MaxVel, 60.0f);
  EXPECT_EQ(live.WasteThreshold, -1);
  EXPECT_EQ(live.ChartInterval, 200);
  EXPECT_EQ(live.FluidSolid, 2);
  EXPECT_EQ(live.CostPreset, 2);
  EXPECT_EQ(live.SunUpThreshold, 500000);
  EXPECT_EQ(live.SunDownThreshold, 1000000);
  EXPECT_EQ(live.Daytime, model::kTrue);
  EXPECT_EQ(live.Costs[model::DynamicCostSensitivity], 50.0f);

  // Everything else is zero, False or empty: clear the defaults and compare with a fresh record.
  live.FieldWidth = 0;
  live.FieldHeight = 0;
  live.MaxPop = 0;
  live.MinVeg = 0;
  live.VegNrg = 0;
  live.ExchangeFraction = 0.0f;
  live.ExchangeFixedNrg = 0;
  live.ExchangeProp = model::kFalse;
  live.Brownian = 0.0f;
  live.BangEfficiency = 0.0f;
  live.RepopCooldown = 0;
  live.RepopAmount = 0;
  live.MaxVel = 0.0f;
  live.WasteThreshold = 0;
  live.ChartInterval = 0;
  live.FluidSolid = 0;
  live.CostPreset = 0;
  live.SunUpThreshold = 0;
  live.SunDownThreshold = 0;
  live.Daytime = model::kFalse;
  live.Costs[model::DynamicCostSensitivity] = 0.0f;
  ExpectSame(live, SimOptions{});
  EXPECT_EQ(live.SpeciesCount, 0);
}

// The defaults touch only their own fields: values already in the record (as read later from a
// settings file, or set by a test) stay.
TEST(Settings, DefaultsLeaveOtherFieldsAlone) {
  SimOptions o = Filled(1);
  const SimOptions before = o;
  model::SetStartupDefaults(o);
  EXPECT_TRUE(Same(o.Specie, before.Specie));
  EXPECT_EQ(o.SpeciesCount, before.SpeciesCount);
  EXPECT_EQ(o.Costs[model::CostX], before.Costs[model::CostX]);
  EXPECT_EQ(o.Density, before.Density);
  EXPECT_EQ(o.DBName, before.DBName);
  EXPECT_EQ(o.RobotNumberCounter, before.RobotNumberCounter);
}

// Whole-record copies in both directions: every field arrives, and afterwards the two records
// share nothing — changing any field, text or table entry of one leaves the other as it was.
TEST(Settings, WholeRecordCopiesShareNothing) {
  struct Case {
    const char* name;
    void (*copy)(model::World&);
    SimOptions model::World::*from;
    SimOptions model::World::*to;
  };
  const Case cases[] = {
      {"CopyWorkingToLive", model::CopyWorkingToLive, &model::World::TmpOtps,
       &model::World::SimOpts},
      {"CopyLiveToWorking", model::CopyLiveToWorking, &model::World::SimOpts,
       &model::World::TmpOtps},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::World w;
    w.*c.from = Filled(1);
    w.*c.to = Filled(5000);  // different in every field before the copy
    c.copy(w);
    ExpectSame(w.*c.to, Filled(1));

    // Texts are duplicated, not shared.
    SimOptions& src = w.*c.from;
    SimOptions& dst = w.*c.to;
    EXPECT_NE(src.Specie[76].Name.data(), dst.Specie[76].Name.data());
    EXPECT_NE(src.DBName.data(), dst.DBName.data());

    // Change every field of the source, then texts in place: the copy keeps the old values.
    src = Filled(9000);
    src.Specie[0].Name[0] = 'X';
    src.Specie[76].Comment.append(" more");
    src.ReservedText[0] = 'Y';
    src.Specie[3].Mutables.Probs[20] = -1.0f;
    ExpectSame(dst, Filled(1));

    // And the other way round: changing the copy leaves the source alone.
    const SimOptions srcBefore = src;
    dst.Specie[10].Path[0] = 'Z';
    dst.Costs[model::CostX] = 123.0f;
    dst.Specie[10].Skin[13] = 777;
    ExpectSame(src, srcBefore);
  }
}

// Two worlds hold their own settings.
TEST(Settings, WorldsDoNotShareSettings) {
  model::World a;
  model::World b;
  model::SetStartupDefaults(a.TmpOtps);
  model::CopyWorkingToLive(a);
  EXPECT_EQ(a.SimOpts.FieldWidth, 16000);
  EXPECT_EQ(b.SimOpts.FieldWidth, 0);
  EXPECT_EQ(b.TmpOtps.FieldWidth, 0);
}
