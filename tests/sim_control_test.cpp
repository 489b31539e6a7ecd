#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dna/robot_dna.h"
#include "storage/dna_file.h"
#include "engine/motion.h"
#include "model/random.h"
#include "engine/reproduction.h"
#include "engine/robot_table.h"
#include "engine/sim_control.h"
#include "model/world.h"
#include "platform/prompt.h"
#include "tests/sim_folder.h"

using model::World;
namespace fs = std::filesystem;

namespace {

// A folder of DNA files for the species of these tests, removed at the end.
class SimControl : public vztest::SimulationFolder {
 protected:
  SimControl() : SimulationFolder("simcontrol") {}
  void SetUp() override {
    SimulationFolder::SetUp();
    std::ofstream(dir_ / "mover.txt") << "cond\nstart\n10 .up store\nstop\n";
    World& w = *w_;
    w.SimOpts.FieldWidth = 16000;
    w.SimOpts.FieldHeight = 12000;
    w.SimOpts.UseUserSeed = model::kTrue;
    w.SimOpts.UserSeedValue = 5;
    w.SimOpts.MaxVel = 60.0f;
  }
  model::SpeciesRecord& AddSpecies(const std::string& name, int qty) {
    return SimulationFolder::AddSpecies(name, dir_.string(), qty);
  }
  // Every slot of the robot table taken by a bare live robot.
  static void FillTheTable(World& w) {
    for (int t = 1; t <= model::kMaxRobots; ++t) w.RobotArray[static_cast<size_t>(t)].exist = model::kTrue;
    w.HighestRobotSlot = static_cast<int16_t>(model::kMaxRobots);
  }
  int LiveRobots() const {
    int n = 0;
    for (int t = 1; t <= w_->HighestRobotSlot; ++t) n += w_->RobotArray[static_cast<size_t>(t)].exist ? 1 : 0;
    return n;
  }
};

TEST_F(SimControl, VegetableEnergyAllotmentQuestion) {
  struct Case {
    int32_t vegNrg;
    std::optional<platform::Answer> answer;  // none: no question
    int32_t after;
  };
  for (const Case& c : {Case{5000, std::nullopt, 5000}, Case{5001, platform::Answer::Yes, 10},
                        Case{5001, platform::Answer::No, 5001}}) {
    prompt_.shown.clear();
    prompt_.answers.clear();
    if (c.answer) prompt_.answers.push_back(*c.answer);
    w_->SimOpts.VegNrg = c.vegNrg;
    engine::StartSimulation(*w_);
    EXPECT_TRUE(prompt_.shown.empty());  // asked by the caller, after its own steps
    engine::AskAboutVegEnergy(*w_);
    EXPECT_EQ(w_->SimOpts.VegNrg, c.after);
    if (!c.answer) {
      EXPECT_TRUE(prompt_.shown.empty());
      continue;
    }
    ASSERT_EQ(prompt_.shown.size(), 1u);
    EXPECT_EQ(prompt_.shown[0].title, "Energy allotment suspicously high.");
    EXPECT_EQ(prompt_.shown[0].text,
              "Your nrg allotment is set to 5001.  A correct value is in the neighborhood of about 10 or so.  "
              "Do you want to change your energy allotment to 10?");
  }
}

TEST_F(SimControl, StartResetsTheTablesAndTheRangeOfShots) {
  World& w = *w_;
  w.HighestRobotSlot = 3;
  for (int t = 1; t <= 3; ++t) {
    w.RobotArray[static_cast<size_t>(t)].exist = model::kTrue;
    w.RobotArray[static_cast<size_t>(t)].virusShot = 9;
  }
  w.ShotArray.resize(200);
  w.ShotArrayBound = 199;
  w.ObstacleCount = 2;
  w.ObstacleArray[1].exists = model::kTrue;
  w.SimOpts.TotalBorn = 12;
  w.SelectedRobot = 2;
  engine::StartSimulation(w);
  EXPECT_EQ(w.HighestRobotSlot, 0);
  EXPECT_EQ(w.RobotArray[2].exist, model::kFalse);
  EXPECT_EQ(w.RobotArray[2].virusShot, 0);
  EXPECT_EQ(w.ShotArray.size(), 51u);
  EXPECT_EQ(w.ShotArrayBound, 50);
  EXPECT_EQ(w.ShotSearchStart, 1);
  EXPECT_EQ(w.ObstacleCount, 0);
  EXPECT_EQ(w.ObstacleArray[1].exists, model::kFalse);
  EXPECT_EQ(w.SimOpts.TotalBorn, 0);
  EXPECT_EQ(w.SelectedRobot, 0);
  EXPECT_EQ(w.MaxMem, 1000);
  const float r = model::FindRadius(w, 32000.0f);
  EXPECT_EQ(w.ShotHitRange, std::sqrt(r * r + 160.0f * 160.0f));
  EXPECT_EQ(w.ShotColors[9], 0x0000FF);
  EXPECT_EQ(w.ShotColors[3], 0xFFFF00);
  EXPECT_EQ(w.Active, model::kTrue);
}

TEST_F(SimControl, SpeciesInsertion) {
  World& w = *w_;
  model::SpeciesRecord& none = AddSpecies("mover.txt", 0);
  none.Native = model::kFalse;
  AddSpecies("mover.txt", 4).Fixed = model::kTrue;
  AddSpecies("missing.txt", 2);
  AddSpecies("mover.txt", 3).Veg = model::kTrue;
  engine::StartSimulation(w);
  EXPECT_EQ(w.SimOpts.Specie[0].Native, model::kFalse);  // quantity 0 leaves the flag alone
  EXPECT_EQ(w.SimOpts.Specie[1].Native, model::kTrue);
  EXPECT_EQ(w.SimOpts.Specie[2].Native, model::kFalse);
  EXPECT_EQ(w.SimOpts.Specie[3].Native, model::kTrue);
  EXPECT_EQ(LiveRobots(), 7);
  for (int t = 1; t <= w.HighestRobotSlot; ++t) {
    const model::Robot& r = w.RobotArray[static_cast<size_t>(t)];
    if (!r.exist) continue;
    SCOPED_TRACE(t);
    EXPECT_GE(r.pos.x, 0.0f);
    EXPECT_LE(r.pos.x, 15940.0f);
    EXPECT_GE(r.pos.y, 0.0f);
    EXPECT_LE(r.pos.y, 11940.0f);
    EXPECT_EQ(r.nrg, 3000.0f);
    EXPECT_EQ(r.body, 1000.0f);
    EXPECT_EQ(r.mem[468], 32000);
    EXPECT_EQ(r.mem[19], static_cast<int16_t>(std::nearbyint(r.aim * 200.0f)));
    EXPECT_EQ(r.mem[480], 32000);
    EXPECT_EQ(r.mem[483], 32000);
    EXPECT_GE(r.shape, 3);
    EXPECT_LE(r.shape, 5);
    EXPECT_EQ(r.FName, "mover.txt");
  }
  EXPECT_EQ(w.RobotArray[1].fixed, model::kTrue);
  EXPECT_EQ(w.RobotArray[1].mem[216], 1);
  EXPECT_EQ(w.RobotArray[5].veg, model::kTrue);
  EXPECT_EQ(w.RobotArray[5].mem[216], 0);
}

TEST_F(SimControl, SameUserSeedPlacesTheSameRobots) {
  AddSpecies("mover.txt", 5);
  engine::StartSimulation(*w_);
  std::vector<float> first;
  for (int t = 1; t <= 5; ++t) first.push_back(w_->RobotArray[static_cast<size_t>(t)].pos.x);
  const int16_t timer = w_->RobotArray[3].mem[12];
  engine::StartSimulation(*w_);
  std::vector<float> second;
  for (int t = 1; t <= 5; ++t) second.push_back(w_->RobotArray[static_cast<size_t>(t)].pos.x);
  EXPECT_EQ(first, second);
  EXPECT_EQ(timer, w_->RobotArray[3].mem[12]);
  EXPECT_EQ(LiveRobots(), 5);
}

// A full robot table is no fault of the species: only a file that cannot be read takes the
// native mark away, so repopulation can bring the species back once slots are free again.
TEST_F(SimControl, AFullTableKeepsTheNativeMark) {
  World& w = *w_;
  AddSpecies("mover.txt", 2).Veg = model::kTrue;
  AddSpecies("missing.txt", 1);
  engine::StartSimulation(w, [](World& ww) { FillTheTable(ww); });
  EXPECT_EQ(w.SimOpts.Specie[0].Native, model::kTrue);
  EXPECT_EQ(w.SimOpts.Specie[1].Native, model::kTrue);  // its file was never tried
  EXPECT_EQ(engine::InsertSpeciesRobot(w, 0), storage::kRobotTableFull);

  // Repopulation with the table full draws its species and place, adds nothing, keeps the mark.
  float x = 0.0f, y = 0.0f;
  engine::AddRobotOfSpecies(w, -1, x, y);
  EXPECT_EQ(w.SimOpts.Specie[0].Native, model::kTrue);
  engine::AddRobotOfSpecies(w, 1, x, y);
  EXPECT_EQ(w.SimOpts.Specie[1].Native, model::kTrue);

  // Once a slot is free the vegetable comes back; the missing file then loses its mark.
  w.RobotArray[77].exist = model::kFalse;
  engine::AddRobotOfSpecies(w, -1, x, y);
  EXPECT_EQ(w.RobotArray[77].exist, model::kTrue);
  EXPECT_EQ(w.RobotArray[77].FName, "mover.txt");
  w.RobotArray[78].exist = model::kFalse;
  engine::AddRobotOfSpecies(w, 1, x, y);
  EXPECT_EQ(w.RobotArray[78].exist, model::kFalse);
  EXPECT_EQ(w.SimOpts.Specie[1].Native, model::kFalse);
}

// A robot of a species at a given point, with the draws of its creation pinned: six for the
// file load (x, y, heading, three colour parts), the heading cell, the start heading u and the
// shape.
TEST_F(SimControl, AddRobotOfSpeciesMakesTheSpeciesRobot) {
  World& w = *w_;
  model::SpeciesRecord& s = AddSpecies("mover.txt", 0);
  s.Fixed = model::kTrue;
  s.DisableVision = model::kTrue;
  s.VirusImmune = model::kTrue;
  s.StartNrg = 1234;
  s.Color = 0x123456;
  s.Mutables.MutEnabled = model::kTrue;
  for (int e = 0; e <= 13; ++e) s.Skin[static_cast<size_t>(e)] = static_cast<int16_t>(100 + e);
  w.ScaleWidth = 1000.0f;
  w.ScaleHeight = 1000.0f;
  w.rng.scripted = {0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.25f, 0.75f, 0.9f};
  float x = 4321.0f, y = 765.0f;
  engine::AddRobotOfSpecies(w, 0, x, y);
  EXPECT_TRUE(w.rng.scripted.empty());
  ASSERT_EQ(w.HighestRobotSlot, 1);
  const model::Robot& r = w.RobotArray[1];
  EXPECT_EQ(r.exist, model::kTrue);
  EXPECT_EQ(r.FName, "mover.txt");
  EXPECT_EQ(r.pos.x, 4321.0f);
  EXPECT_EQ(r.pos.y, 765.0f);
  EXPECT_EQ(r.nrg, 1234.0f);
  EXPECT_EQ(r.body, 1000.0f);
  EXPECT_EQ(r.radius, model::FindRadius(w, 1000.0f));
  EXPECT_EQ(r.fixed, model::kTrue);
  EXPECT_EQ(r.veg, model::kFalse);
  EXPECT_EQ(r.DisableVision, model::kTrue);
  EXPECT_EQ(r.VirusImmune, model::kTrue);
  EXPECT_EQ(r.DisableDNA, model::kFalse);
  EXPECT_EQ(r.Mutables.MutEnabled, model::kTrue);
  EXPECT_EQ(r.color, 0x123456);
  EXPECT_EQ(r.skin[0], 0);
  EXPECT_EQ(r.skin[1], 101);
  EXPECT_EQ(r.skin[13], 113);
  EXPECT_EQ(r.mut, 0);
  EXPECT_EQ(r.gennum, 0);
  EXPECT_EQ(r.par, 0);
  EXPECT_EQ(r.aim, 0.75f);                 // the start heading u
  EXPECT_EQ(r.mem[19], 628);              // setaim: the file load's heading 3.14
  EXPECT_EQ(r.mem[18], 2);                 // Random(1, 1256) = 315, / 200 rounded
  EXPECT_EQ(r.shape, 5);                   // Random(3, 5) with 0.9
  EXPECT_EQ(r.mem[216], 1);                // fixpos
  EXPECT_EQ(r.mem[468], 32000);
  EXPECT_EQ(r.mem[483], 32000);
  EXPECT_EQ(r.mem[721], 1);                // the DNA's counts, copied after the memory was cleared
  EXPECT_EQ(w.SimOpts.Specie[0].Native, model::kTrue);

  // The first heading update turns the robot to the heading the file load drew.
  w.RobotArray[1].fixed = model::kFalse;
  engine::UpdateAim(w, 1);
  EXPECT_FLOAT_EQ(w.RobotArray[1].aim, 3.14f);
}

// The fatal-error save: a missing saves folder is told apart from a save that worked, and a
// made folder takes the file.
TEST_F(SimControl, ErrorSimulationNeedsTheSavesFolder) {
  World& w = *w_;
  engine::StartSimulation(w);
  EXPECT_EQ(engine::SaveErrorSimulation(w), engine::ErrorSave::NoSavesFolder);
  EXPECT_FALSE(fs::exists(dir_ / "saves"));
  ASSERT_TRUE(engine::CreateSavesFolder(w));
  EXPECT_EQ(engine::SaveErrorSimulation(w), engine::ErrorSave::Saved);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "saves" / "error.sim"));
  engine::ReleaseSimulationTables(w);
  EXPECT_TRUE(w.RobotArray.empty());
  EXPECT_EQ(w.HighestRobotSlot, 0);
  EXPECT_EQ(w.ShotArrayBound, 0);
}

}  // namespace
