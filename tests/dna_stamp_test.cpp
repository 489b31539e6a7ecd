// DNA stamps: every write through a DNA's type drops its stamp, so the decoded form of a robot's
// DNA is rebuilt after each change and only then. Whole simulations (mutations, reproduction,
// viruses, gene deletion, loads and saves) cross-check the stamps against the tokens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dna/decoded.h"
#include "dna/interpreter.h"
#include "dna/league_tokens.h"
#include "dna/mutation_ops.h"
#include "dna/mutations.h"
#include "dna/robot_dna.h"
#include "engine/cycle.h"
#include "engine/scenes.h"
#include "model/world.h"
#include "storage/dna_file.h"
#include "storage/sim_file.h"
#include "tests/sim_folder.h"

namespace {

using model::DNAArray;
using model::DNAToken;
using model::kFalse;
using model::kTrue;
using model::World;

// Element 0 is a placeholder and the tokens sit at 1 to 8, ending in the end token {10, 1}. The
// writes below depend on these nine elements: resize(4) shrinks the array and resize(12) grows it.
DNAArray Sample() { return DNAArray{{}, {9, 1}, {0, 5}, {9, 2}, {0, 3}, {0, 1}, {7, 1}, {9, 4}, {10, 1}}; }

TEST(DnaArray, EveryWriteDropsTheStampAndReadsKeepIt) {
  const DNAArray other{{}, {0, 2}, {10, 1}};
  // Several entries write through a reference, pointer or iterator that the array has handed out.
  // The array can't see that later write, so the stamp has to fall as soon as the non-const
  // accessor is called.
  const std::vector<std::pair<const char*, std::function<void(DNAArray&)>>> writes = {
      {"operator[]", [](DNAArray& d) { d[1].value = 9; }},
      {"at", [](DNAArray& d) { d.at(2) = {0, 1}; }},
      {"data", [](DNAArray& d) { d.data()[3].type = 5; }},
      {"front", [](DNAArray& d) { d.front() = {1, 1}; }},
      {"back", [](DNAArray& d) { d.back() = {0, 0}; }},
      {"begin", [](DNAArray& d) { std::reverse(d.begin() + 1, d.begin() + 4); }},
      {"end", [](DNAArray& d) { *(d.end() - 2) = {}; }},
      {"assign", [](DNAArray& d) { d.assign(3, DNAToken{}); }},
      {"assign range", [&](DNAArray& d) { d.assign(other.begin(), other.end()); }},
      {"assign list", [](DNAArray& d) { d.assign({{}, {10, 1}}); }},
      {"resize", [](DNAArray& d) { d.resize(4); }},
      {"resize with", [](DNAArray& d) { d.resize(12, DNAToken{0, 7}); }},
      {"push_back", [](DNAArray& d) { d.push_back({0, 4}); }},
      {"emplace_back", [](DNAArray& d) { d.emplace_back(DNAToken{0, 4}); }},
      {"pop_back", [](DNAArray& d) { d.pop_back(); }},
      {"insert", [](DNAArray& d) { d.insert(d.begin() + 1, DNAToken{0, 8}); }},
      {"insert count", [](DNAArray& d) { d.insert(d.begin() + 1, 2, DNAToken{0, 8}); }},
      {"insert range", [&](DNAArray& d) { d.insert(d.begin() + 1, other.begin(), other.end()); }},
      {"insert list", [](DNAArray& d) { d.insert(d.begin() + 1, {{0, 1}, {0, 2}}); }},
      {"erase", [](DNAArray& d) { d.erase(d.begin() + 2); }},
      {"erase range", [](DNAArray& d) { d.erase(d.begin() + 2, d.begin() + 4); }},
      {"clear", [](DNAArray& d) { d.clear(); }},
      {"copy assignment", [&](DNAArray& d) { d = other; }},
      {"move assignment", [](DNAArray& d) { d = DNAArray(3); }},
      {"list assignment", [](DNAArray& d) { d = {{}, {10, 1}}; }},
      {"swap", [](DNAArray& d) {
         DNAArray x = Sample();
         // The other array gets a stamp of its own, because a swap changes the tokens of both
         // sides. Without it the check on x would hold even if swap cleared only d.
         x.SetStamp(8);
         d.swap(x);
         EXPECT_EQ(x.stamp(), 0u);
       }},
      {"std::swap", [](DNAArray& d) {
         DNAArray x = Sample();
         std::swap(d, x);
       }},
      {"written by a mutation", [](DNAArray& d) {
         int16_t length = -1;
         dna::DeleteDnaRange(d, 2, 2, length);
       }},
  };
  for (const auto& [name, write] : writes) {
    DNAArray d = Sample();
    // Zero means unstamped, so any other number will do here. Each entry starts from a new array,
    // which keeps one write from hiding that the next one failed to drop the stamp.
    d.SetStamp(7);
    write(d);
    EXPECT_EQ(d.stamp(), 0u) << name;
  }

  DNAArray d = Sample();
  d.SetStamp(7);
  // The const reference selects the const overloads. The same calls made on d itself would pick
  // the writable ones and drop the stamp.
  const DNAArray& read = d;
  // The sum uses the result of every read. It comes to 26: 9 elements plus values 1 and 5, then
  // types 0, 0 and 10, then one match for {9, 4}.
  size_t sum = read.size() + (read.empty() ? 1 : 0) + static_cast<size_t>(read[1].value + read.at(2).value);
  sum += static_cast<size_t>(read.data()->type + read.front().type + read.back().type);
  sum += static_cast<size_t>(std::count(read.begin(), read.end(), DNAToken{9, 4}));
  const DNAArray copy = read;
  // Equality compares tokens only: the two are equal here although read carries stamp 7 and the
  // copy carries none.
  EXPECT_EQ(copy, read);
  EXPECT_GT(sum, 0u);
  EXPECT_EQ(d.stamp(), 7u);
  d.reserve(100);  // capacity only
  EXPECT_EQ(d.stamp(), 7u);
  // A copy or a moved array is a new version as far as anyone holding it knows.
  EXPECT_EQ(copy.stamp(), 0u);
  DNAArray moved = std::move(d);
  EXPECT_EQ(moved.stamp(), 0u);
  EXPECT_EQ(d.stamp(), 0u);  // NOLINT(bugprone-use-after-move): the moved-from array is unstamped
}

// Robot `slot`'s decoded run against the plain walker's, both from the same state.
void ExpectRunsLikeThePlainWalker(World& w, int16_t slot) {
  model::Robot& r = w.RobotArray[static_cast<size_t>(slot)];
  // Memory, energy and the random state are kept so that the second run starts where the first one
  // did. A DNA that draws random numbers would otherwise get different ones in each run.
  const auto mem = r.mem;
  const float nrg = r.nrg;
  const model::RandomState rng = w.rng;
  dna::ExecuteDNAPlain(w, slot);
  const auto plainMem = r.mem;
  const float plainNrg = r.nrg;
  // The plain run has changed the robot by now. Its results are already copied, so the starting
  // state can be put back before the decoded run.
  r.mem = mem;
  r.nrg = nrg;
  w.rng = rng;
  dna::ExecuteDNADecoded(w, slot);
  EXPECT_EQ(plainMem, r.mem) << "robot " << slot;
  // The energies must agree bit for bit. Comparing bytes tells 0 from -0 and lets identical NaNs
  // pass, neither of which a float comparison would do.
  EXPECT_EQ(0, std::memcmp(&plainNrg, &r.nrg, sizeof(float))) << "robot " << slot;
}

// Counts how often decoded forms are built. Four robots cost four builds on their first run,
// further runs cost none, and each change then costs a build only for the DNAs it touched.
TEST(DecodedDna, RebuiltAfterEveryChangeAndOnlyThen) {
  World w;
  engine::scenes::FillWithRandomGenomes(w, 4, 31, 8);
  // Has to be on before the first run, since the stale count read at the end comes from these
  // comparisons.
  w.DecodedDnaCounts.compareTokens = true;
  const auto builds = [&] { return w.DecodedDnaCounts.builds; };
  dna::ExecRobs(w);
  EXPECT_EQ(builds(), 4u);
  dna::ExecRobs(w);
  dna::ExecRobs(w);
  EXPECT_EQ(builds(), 4u) << "runs alone never rebuild";

  struct Change {
    const char* what;
    std::function<void(World&)> change;
  };
  // Every change hits robot 2, which has already run and so holds a stamp and a decoded form that
  // the change must put out of use.
  const std::vector<Change> changes = {
      {"a token written in place", [](World& x) { x.RobotArray[2].dna[3] = {0, 77}; }},
      {"the DNA resized", [](World& x) { x.RobotArray[2].dna.resize(x.RobotArray[2].dna.size() / 2); }},
      {"another robot's DNA copied in", [](World& x) { x.RobotArray[2].dna = x.RobotArray[1].dna; }},
      {"another robot copied over it", [](World& x) { x.RobotArray[2] = x.RobotArray[3]; }},
      {"two DNAs swapped", [](World& x) { x.RobotArray[2].dna.swap(x.RobotArray[4].dna); }},
      {"its gene deleted", [](World& x) { dna::DeleteGene(x, 2, 1); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const uint64_t before = builds();
    c.change(w);
    for (int16_t t = 1; t <= 4; ++t) ExpectRunsLikeThePlainWalker(w, t);
    // One rebuild is the least a change to robot 2 can cost. The upper bound is two because the
    // swap changes robots 2 and 4 together, while robots 1 and 3 must go on using what they have.
    EXPECT_GE(builds(), before + 1);
    EXPECT_LE(builds(), before + 2);
    const uint64_t after = builds();
    dna::ExecRobs(w);
    // The comparison runs above already rebuilt what had changed, so a full pass over the robots
    // finds everything current.
    EXPECT_EQ(builds(), after);
  }
  EXPECT_EQ(w.DecodedDnaCounts.stale, 0u);
}

TEST(DecodedDna, ADnaFromAnotherWorldIsNeverTakenForThisWorldsDecodedForm) {
  // Two worlds number their DNAs alike: robot 1 gets the same stamp in both.
  World a, b;
  engine::scenes::FillWithRandomGenomes(a, 1, 1, 10);
  engine::scenes::FillWithRandomGenomes(b, 1, 2, 10);
  // The two fills differ in their third argument only. If they gave the same genome, running the
  // wrong decoded form would go unnoticed.
  ASSERT_NE(a.RobotArray[1].dna, b.RobotArray[1].dna);
  dna::ExecRobs(a);
  dna::ExecRobs(b);
  // Equal stamps are the dangerous case. If the assignment below carried the stamp along, b would
  // find its own number on a's tokens and run the decoded form of the DNA it had before.
  ASSERT_EQ(a.RobotArray[1].dna.stamp(), b.RobotArray[1].dna.stamp());

  b.RobotArray[1].dna = a.RobotArray[1].dna;
  ExpectRunsLikeThePlainWalker(b, 1);
  // The same again with the whole robot, where the DNA is copied as a member and not assigned
  // directly.
  b.RobotArray[1] = a.RobotArray[1];
  ExpectRunsLikeThePlainWalker(b, 1);

  // A copied world rebuilds what it runs, and its changes stay its own.
  World c = b;
  // The write goes to c alone. Running b afterwards shows that it still executes its own tokens.
  c.RobotArray[1].dna[2] = {0, 5};
  ExpectRunsLikeThePlainWalker(c, 1);
  ExpectRunsLikeThePlainWalker(b, 1);
  // Brings the changed DNA back into a world that has just built and run a decoded form of the
  // earlier tokens.
  b = c;
  ExpectRunsLikeThePlainWalker(b, 1);
}

// Whole simulations with the stamps checked against the tokens at every run.
class StampedSimulation : public vztest::SimulationFolder {
 protected:
  StampedSimulation() : SimulationFolder("stamps") {}
  void SetUp() override {
    SimulationFolder::SetUp();
    UseStartupSettings(11);
    World& w = *w_;
    w.SimOpts.FieldWidth = 9000;
    w.SimOpts.FieldHeight = 9000;
    // Switched on before any species is added, so the first cycle is already checked.
    w.DecodedDnaCounts.compareTokens = true;
    // Makes viruses of its genes and shoots them, drops genes when it has many, splits when
    // fed and swims in circles.
    std::ofstream(dir_ / "Spreader.txt", std::ios::binary)
        << "cond\n *.vtimer 0 =\nstart\n *.genes rnd .mkvirus store\n 60 .vShoot store\nstop\n"
           "cond\n *.genes 7 >\nstart\n *.genes .delgene store\nstop\n"
           "cond\n *.nrg 5000 >\nstart\n 50 .repro store\nstop\n"
           "cond\nstart\n 25 .aimright store\n 10 .up store\nstop\n";
  }

  void AddSpecies(const std::string& file, const std::string& folder, int qty, bool veg, bool mutating) {
    // The qualified name is needed because this method hides the base class method of the same
    // name.
    model::SpeciesRecord& s = SimulationFolder::AddSpecies(file, folder, qty);
    // Well above the 5000 at which the Spreader splits, so reproduction doesn't have to wait for
    // feeding.
    s.StartNrg = 20000;
    s.Veg = model::ToBool16(veg);
    dna::SetDefaultMutationRates(s.Mutables);
    s.Mutables.MutEnabled = model::ToBool16(mutating);
    // Comes after the default rates so that 40 is the value left in every entry.
    for (float& p : s.Mutables.Probs) p = 40.0f;
  }

  void Run(int cycles) {
    for (int c = 0; c < cycles; ++c) engine::SimCycle(*w_);
  }

  void ExpectNoStaleRun(const char* after) {
    const model::DecodedDnaCheck& k = w_->DecodedDnaCounts;
    // A stale count of zero proves nothing unless comparisons took place, so that is required
    // first.
    EXPECT_GT(k.compared, 0u) << after;
    EXPECT_EQ(k.stale, 0u) << after << ": a DNA changed and kept its stamp";
  }

  std::string Robots() const { return dir_.string(); }  // where the test's own robots are
};

// Takes DNAs through three stages, each followed by a stale check: changes made inside cycles, a
// save and load, and edits made between cycles.
TEST_F(StampedSimulation, EveryChangeOfADnaIsSeenByItsStamp) {
  const std::string assets = std::string(VZ_ASSETS) + "/robots";
  AddSpecies("Spreader.txt", Robots(), 40, false, true);
  AddSpecies("Forager.txt", assets, 10, false, true);
  AddSpecies("Sunflower.txt", assets, 20, true, false);
  engine::StartSimulation(*w_);
  World& w = *w_;
  // Read after the start, so robots counted as born while the world was being filled don't help to
  // reach the limit below.
  const int32_t bornBefore = w.SimOpts.TotalBorn;
  Run(120);
  ExpectNoStaleRun("the first cycles");

  // What the cycles did to the DNAs.
  int infected = 0, mutated = 0;
  for (int t = 1; t <= w.HighestRobotSlot; ++t) {
    const model::Robot& r = w.RobotArray[static_cast<size_t>(t)];
    // Slots run from 1 to HighestRobotSlot inclusive and may be empty in between. An empty slot
    // can still hold the record of a dead robot, which must not be counted.
    if (r.exist == kFalse) continue;
    infected += r.mutDetails.find("Infected") != std::string::npos;
    mutated += r.mut > 0;
  }
  // These three limits make sure that births, infections and mutations really happened. In a quiet
  // run the stale count would be zero for lack of changes.
  EXPECT_GT(w.SimOpts.TotalBorn - bornBefore, 20);
  EXPECT_GT(infected, 0);
  EXPECT_GT(mutated, 0);

  // Saved and loaded back.
  storage::LoadSimulationBytes(w, storage::SimulationBytes(w));
  // The load went into the same world that had been running, so decoded forms built before it must
  // not be used for the DNAs that were read back.
  engine::ResumeLoadedSimulation(w);
  Run(30);
  ExpectNoStaleRun("a load");

  // A DNA file read into a running robot and a robot added from a file, the league's tokens
  // and a gene deleted from outside a cycle.
  int16_t some = 1;
  while (some < w.HighestRobotSlot && w.RobotArray[static_cast<size_t>(some)].exist == kFalse) ++some;
  std::string forager = Stored(assets + "/Forager.txt");
  // The robot in this slot is alive and may have run already, so its tokens are replaced
  // underneath an existing stamp.
  ASSERT_TRUE(storage::LoadDNA(w, forager, some));
  std::string spreader = Stored(Robots() + "/Spreader.txt");
  ASSERT_GT(storage::LoadRobotFromDNA(w, spreader), 0);
  // Measured after the file was read, since the new DNA need not be as long as the one it
  // replaced.
  int pos = dna::DnaLength(w.RobotArray[static_cast<size_t>(some)].dna);
  dna::AppendLeagueTokens(w, some, pos);
  // These cycles run the edited DNA and stamp it again, which gives the gene deletion below a
  // stamp to drop.
  Run(5);
  dna::DeleteGene(w, some, 1);
  Run(20);
  ExpectNoStaleRun("the edits");
}

TEST_F(StampedSimulation, CyclesThatChangeNoDnaRebuildNothing) {
  // Eyes, ties, shots, feeding and upkeep all read the DNA; none of them may stamp it anew.
  const std::string assets = std::string(VZ_ASSETS) + "/robots";
  AddSpecies("Forager.txt", assets, 30, false, false);
  AddSpecies("Linker.txt", assets, 20, false, false);
  AddSpecies("Sunflower.txt", assets, 30, true, false);
  // A vegetable added to refill the population would bring a DNA that needs a build and spoil the
  // count.
  w_->SimOpts.MinVeg = 0;
  engine::StartSimulation(*w_);
  World& w = *w_;
  // Children would need builds of their own. This follows the start because the robots have to be
  // in their slots first.
  for (int t = 1; t <= w.HighestRobotSlot; ++t) w.RobotArray[static_cast<size_t>(t)].DisableReproduction = kTrue;
  // Lets every robot run and get its decoded form before the counters are copied.
  Run(2);
  const model::DecodedDnaCheck first = w.DecodedDnaCounts;
  Run(60);
  EXPECT_EQ(w.DecodedDnaCounts.builds, first.builds);
  // Shows that DNAs kept running over the 60 cycles, so the unchanged build count isn't the result
  // of an idle world.
  EXPECT_GT(w.DecodedDnaCounts.compared, first.compared);
  EXPECT_EQ(w.DecodedDnaCounts.needless, 0u);
  ExpectNoStaleRun("cycles without changes");
}

}  // namespace
