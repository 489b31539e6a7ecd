// Whole-world behaviour: the sample robots of assets/robots run through full cycles and do what
// their DNA is written for (feeding, sunlight, splitting, tying, collisions, death).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/cycle.h"
#include "model/settings.h"
#include "engine/sim_control.h"
#include "model/world.h"
#include "platform/prompt.h"
#include "tests/sim_folder.h"

using model::kFalse;
using model::kTrue;
using model::Robot;
using model::World;
namespace fs = std::filesystem;

namespace {

struct Placed {
  std::string file;  // a sample robot of assets/robots
  float x;
  float y;
  float aim;  // radians
  bool veg;
};

class Behaviour : public vztest::SimulationFolder {
 protected:
  Behaviour() : SimulationFolder("e2e") {}
  void SetUp() override {
    SimulationFolder::SetUp();
    UseStartupSettings(7);
    World& w = *w_;
    w.SimOpts.MinVeg = 0;  // no repopulation unless a test asks for it
  }

  // The species of a sample robot, registered once with quantity 0 and mutations off.
  int Species(const std::string& file, bool veg) {
    model::SimOptions& o = w_->SimOpts;
    for (int k = 0; k < o.SpeciesCount; ++k)
      if (o.Specie[static_cast<size_t>(k)].Name == file && (o.Specie[static_cast<size_t>(k)].Veg != kFalse) == veg)
        return k;
    model::SpeciesRecord& s = AddSpecies(file, std::string(VZ_ASSETS) + "/robots", 0);
    s.Veg = model::ToBool16(veg);
    s.Mutables.MutEnabled = kFalse;
    return o.SpeciesCount - 1;
  }

  // Starts a new simulation holding exactly the given robots, in slots 1, 2, ...
  void Start(const std::vector<Placed>& robots) {
    std::vector<int> species;
    for (const Placed& p : robots) species.push_back(Species(p.file, p.veg));
    engine::StartSimulation(*w_, [&](World& w) {
      for (size_t i = 0; i < robots.size(); ++i) {
        const int16_t slot = engine::InsertSpeciesRobot(w, species[i]);
        ASSERT_EQ(slot, static_cast<int16_t>(i + 1)) << robots[i].file;
        Robot& r = w.RobotArray[static_cast<size_t>(slot)];
        r.pos.x = robots[i].x;
        r.pos.y = robots[i].y;
        r.aim = robots[i].aim;
        r.aimVector.x = std::cos(r.aim);
        r.aimVector.y = std::sin(r.aim);
        const auto cell = static_cast<int16_t>(std::nearbyint(r.aim * 200.0f));
        r.mem[18] = cell;  // aim
        r.mem[19] = cell;  // setaim
        r.Mutables.MutEnabled = kFalse;
      }
    });
  }

  void Run(int cycles) {
    for (int c = 0; c < cycles; ++c) engine::SimCycle(*w_);
  }

  Robot& Bot(int slot) { return w_->RobotArray[static_cast<size_t>(slot)]; }

  int Live() const {
    int n = 0;
    for (int t = 1; t <= w_->HighestRobotSlot; ++t) n += w_->RobotArray[static_cast<size_t>(t)].exist != kFalse;
    return n;
  }

  static float Distance(const Robot& a, const Robot& b) {
    return std::hypot(a.pos.x - b.pos.x, a.pos.y - b.pos.y);
  }

  // True when robot a holds a tie to robot b and b holds the matching end.
  bool Tied(int a, int b) {
    const Robot& ra = Bot(a);
    for (int k = 1; k < model::kTieSlots && ra.ties[static_cast<size_t>(k)].partner > 0; ++k) {
      const model::Tie& t = ra.ties[static_cast<size_t>(k)];
      if (t.partner != b) continue;
      const model::Tie& back = Bot(b).ties[static_cast<size_t>(t.partnerslot)];
      return back.partner == a;
    }
    return false;
  }

};

TEST_F(Behaviour, ForagerFeedsOnAVegetableByShootingIt) {
  // Night and no day cycles: the vegetable gets no light, so every gain of the forager is food.
  w_->SimOpts.Daytime = kFalse;
  Start({{"Forager.txt", 5000.0f, 5000.0f, 0.0f, false}, {"Sunflower.txt", 5400.0f, 5000.0f, 0.0f, true}});
  const float foragerStart = Bot(1).nrg;
  const float vegStart = Bot(2).nrg;
  Run(40);
  ASSERT_TRUE(Bot(1).exist);
  EXPECT_GT(Bot(1).nrg, foragerStart + 100.0f);
  EXPECT_LT(Bot(2).nrg, vegStart - 100.0f);
}

TEST_F(Behaviour, VegetableGainsEnergyAndBodyFromTheSun) {
  struct Case {
    bool day;
    bool gains;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.day);
    w_->SimOpts.Daytime = model::ToBool16(c.day);
    Start({{"Sunflower.txt", 8000.0f, 6000.0f, 0.0f, true}});
    const float nrg = Bot(1).nrg;
    const float body = Bot(1).body;
    Run(10);
    ASSERT_TRUE(Bot(1).exist);
    if (c.gains) {
      // Light 100 a cycle, shared between energy and body by BodyNrgDist (body gets a tenth).
      const float share = w_->SimOpts.BodyNrgDist;
      EXPECT_NEAR(Bot(1).nrg - nrg, 10.0f * (1.0f - share) * 100.0f, 1.0f);
      EXPECT_NEAR(Bot(1).body - body, 10.0f * share * 100.0f / 10.0f, 1.0f);
      EXPECT_GT(Bot(1).nrg, nrg);
    } else {
      EXPECT_EQ(Bot(1).nrg, nrg);
      EXPECT_EQ(Bot(1).body, body);
    }
  }
}

TEST_F(Behaviour, WellFedRobotsSplitAndTheChildStartsTiedToTheParent) {
  w_->SimOpts.Daytime = kFalse;
  Start({{"Forager.txt", 4000.0f, 6000.0f, 0.0f, false}, {"Linker.txt", 12000.0f, 6000.0f, 3.1415927f, false}});
  Bot(1).nrg = 20000.0f;  // above the Forager's threshold of 12000
  Bot(2).nrg = 15000.0f;  // above the Linker's threshold of 10000
  const int32_t bornBefore = w_->SimOpts.TotalBorn;
  int born = 0;
  for (int c = 0; c < 20 && born < 2; ++c) {
    Run(1);
    born = w_->SimOpts.TotalBorn - bornBefore;
  }
  ASSERT_GE(born, 2) << "both parents split once they are older than 10 cycles";
  EXPECT_EQ(Live(), 4);
  for (int parent = 1; parent <= 2; ++parent) {
    SCOPED_TRACE(parent);
    int child = 0;
    for (int t = 3; t <= w_->HighestRobotSlot; ++t)
      if (Bot(t).exist && Bot(t).par == Bot(parent).uniqueId) child = t;
    ASSERT_GT(child, 0);
    EXPECT_EQ(Bot(child).FName, Bot(parent).FName);
    EXPECT_TRUE(Tied(parent, child));
    EXPECT_LT(Bot(parent).nrg, parent == 1 ? 20000.0f : 15000.0f);
    EXPECT_GT(Bot(child).nrg, 0.0f);
  }
  // The birth tie runs out after its countdown of 100 cycles.
  Run(110);
  for (int t = 1; t <= 4; ++t) {
    if (!Bot(t).exist) continue;
    for (int k = 1; k < model::kTieSlots; ++k) EXPECT_NE(Bot(t).ties[static_cast<size_t>(k)].countdown, 100);
  }
}

TEST_F(Behaviour, LinkerTiesItselfToTheRobotItSees) {
  Start({{"Linker.txt", 5000.0f, 5000.0f, 0.0f, false}, {"Idle.txt", 5500.0f, 5000.0f, 0.0f, false}});
  int cycles = 0;
  while (cycles < 200 && !Tied(1, 2)) {
    Run(1);
    ++cycles;
  }
  ASSERT_TRUE(Tied(1, 2)) << "no tie after " << cycles << " cycles";
  EXPECT_EQ(Bot(1).numties, 1.0f);
  EXPECT_EQ(Bot(2).numties, 1.0f);
  // The tie hardens 19 cycles after it was made and holds: the two stay within reach.
  Run(60);
  ASSERT_TRUE(Tied(1, 2));
  EXPECT_LT(Distance(Bot(1), Bot(2)), 1000.0f);
  const model::Tie& t = Bot(1).ties[1];
  EXPECT_EQ(t.countdown, 0);
  EXPECT_EQ(t.kind, 3);
  EXPECT_EQ(t.springk, 0.05f);
  EXPECT_TRUE(Bot(1).multibot);
  EXPECT_EQ(Bot(1).mem[470], 1);  // multi
}

TEST_F(Behaviour, CollidingRobotsStayApart) {
  // An overlapping pair drifts apart; a forager swimming at full speed into a resting robot
  // knocks it away instead of passing through it.
  Start({{"Idle.txt", 3000.0f, 3000.0f, 0.0f, false},
         {"Idle.txt", 3100.0f, 3000.0f, 0.0f, false},
         {"Forager.txt", 8000.0f, 6000.0f, 0.0f, false},
         {"Idle.txt", 9000.0f, 6000.0f, 0.0f, false}});
  const float overlapAtStart = Distance(Bot(1), Bot(2));
  ASSERT_LT(overlapAtStart, Bot(1).radius + Bot(2).radius);
  float closest = 1e9f;
  int closestCycle = 0;
  float hitSpeed = 0.0f;
  for (int c = 0; c < 150; ++c) {
    Run(1);
    const float gap = Distance(Bot(3), Bot(4)) / (Bot(3).radius + Bot(4).radius);
    if (gap < closest) {
      closest = gap;
      closestCycle = c;
    }
    hitSpeed = std::fmax(hitSpeed, std::hypot(Bot(4).vel.x, Bot(4).vel.y));
  }
  EXPECT_GE(Distance(Bot(1), Bot(2)), Bot(1).radius + Bot(2).radius);
  // Contact happened (the resting robot was set moving) but never deeper than one cycle's travel.
  EXPECT_LT(closest, 1.0f);
  EXPECT_GT(closest, 0.5f) << "the forager passed into the robot it chased at cycle " << closestCycle;
  EXPECT_GT(hitSpeed, 5.0f);
}

TEST_F(Behaviour, StarvedRobotBecomesACorpseInCorpseMode) {
  struct Case {
    bool corpseMode;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.corpseMode);
    w_->SimOpts.CorpseMode = model::ToBool16(c.corpseMode);
    w_->SimOpts.Costs[model::BodyUpkeepCost] = 0.1f;  // 100 nrg a cycle for 1000 body
    w_->SimOpts.Costs[model::CostX] = 1.0f;
    Start({{"Idle.txt", 5000.0f, 5000.0f, 0.0f, false}, {"Idle.txt", 9000.0f, 5000.0f, 0.0f, false}});
    Bot(1).nrg = 250.0f;
    Run(5);
    if (c.corpseMode) {
      ASSERT_TRUE(Bot(1).exist);
      EXPECT_TRUE(Bot(1).corpse);
      EXPECT_EQ(Bot(1).FName, "Corpse");
      EXPECT_EQ(Bot(1).nrg, 0.0f);
      EXPECT_GT(Bot(1).body, 0.0f);
      EXPECT_EQ(w_->BotCount, 1);  // the corpse no longer counts as a robot
      // The corpse decays: its body shrinks every decay period until it is removed.
      w_->SimOpts.DecayPeriod = 1;
      w_->SimOpts.DecaySize = 2000.0f;
      const float body = Bot(1).body;
      Run(2);
      ASSERT_TRUE(Bot(1).exist);
      EXPECT_LT(Bot(1).body, body);
      Run(10);
      EXPECT_FALSE(Bot(1).exist);
    } else {
      EXPECT_FALSE(Bot(1).exist);
    }
    EXPECT_TRUE(Bot(2).exist);
    EXPECT_FALSE(Bot(2).corpse);
  }
}

}  // namespace
