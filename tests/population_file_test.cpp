/*
 * Checks the summary file in which a simulation publishes its nickname and living species, by
 * comparing saved bytes with hand-built ones and loading hand-built files into the internet
 * tables. A load puts the summed population into the simulation slot picked by InternetSimCount
 * and appends the species from InternetSpeciesCount on, so the tests set both counters before a
 * load to choose where data lands. Damaged files must throw, and the busy pointer must be released
 * either way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "model/world.h"
#include "storage/binio.h"
#include "storage/paths.h"
#include "storage/population_file.h"

namespace {

namespace fs = std::filesystem;
using model::kFalse;
using model::kTrue;
using model::World;

// Records each busy pointer call in order, so a test can demand exactly one true followed by one
// false around a load or save, even when it throws.
class Pointer : public model::EngineHooks {
 public:
  std::vector<bool> busy;
  void SetBusyPointer(bool b) override { busy.push_back(b); }
};

struct PopulationFiles : ::testing::Test {
  World w;
  Pointer hooks;
  fs::path dir;

  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("vz_pop_" + std::to_string(rd()));
    fs::create_directories(dir);
    w.MainDir = storage::StoredPath(dir.string());
    w.hooks = &hooks;
  }
  // Runs after a failed assertion too, so the temporary directory does not outlive the test.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Gives the stored form with a backslash that the storage calls take; Bytes and Write open the
  // same file through its native path.
  std::string File(const std::string& name) { return w.MainDir + "\\" + name; }
  std::string Bytes(const std::string& name) {
    return storage::ReadWholeFile((dir / name).string(), storage::kNoSizeLimit);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream((dir / name).string(), std::ios::binary) << bytes;
  }
  // Leaves SpeciesCount alone, so a test can also fill a row beyond the count and check that it is
  // ignored.
  void Species(int k, const std::string& name, int16_t pop, bool veg, int32_t color) {
    model::SpeciesRecord& s = w.SimOpts.Specie[k];
    s.Name = name;
    s.Population = pop;
    s.Veg = model::ToBool16(veg);
    s.Color = color;
  }
};

// A text is its length in 32 bits followed by the bytes, with no terminator: "Zoo" takes 4 + 3 = 7
// bytes.
std::string Text32(const std::string& s) {
  storage::ByteWriter out;
  out.I32(static_cast<int32_t>(s.size()));
  out.Raw(s);
  return out.Take();
}

// The order of these writes is the layout of one species in the file. The veg flag is passed as a
// raw number because a set flag is stored as -1, not 1.
std::string Entry(const std::string& name, int16_t pop, int16_t veg, int32_t color) {
  storage::ByteWriter out;
  out.Raw(Text32(name));
  out.I16(pop);
  out.I16(veg);
  out.I32(color);
  out.EndMarker();
  return out.Take();
}

std::string I16(int16_t v) {
  storage::ByteWriter out;
  out.I16(v);
  return out.Take();
}

TEST_F(PopulationFiles, LivingSpeciesAreWrittenInTableOrder) {
  w.internet.Nickname = "Zoo";
  w.SimOpts.SpeciesCount = 4;
  Species(0, "Ant.txt", 3, false, 0x0000FF);
  Species(1, "Dead.txt", 0, false, 1);
  Species(2, "Gone.txt", -2, false, 2);
  Species(3, "Alga.txt", 12, true, 0x00FF00);
  Species(4, "Uncounted.txt", 9, false, 3);  // beyond the species count
  // The old content is longer than the new summary, so any bytes left over from it would break the
  // comparison below.
  Write("Zoo.pop", std::string(500, 'x'));   // replaced whole
  storage::SavePopulationFile(w, File("Zoo.pop"));
  // The count is 2, not 4: populations of 0 and -2 both mean the species is not written.
  EXPECT_EQ(Bytes("Zoo.pop"), Text32("Zoo") + I16(2) + Entry("Ant.txt", 3, 0, 0x0000FF) +
                                  Entry("Alga.txt", 12, -1, 0x00FF00));
  EXPECT_EQ(hooks.busy, (std::vector<bool>{true, false}));
  // Only .pop files may remain, so a save must not leave a helper file with another extension
  // behind.
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().extension(), ".pop");
}

TEST_F(PopulationFiles, ExtinctSimulationWritesOnlyItsName) {
  w.internet.Nickname = "Empty";
  w.SimOpts.SpeciesCount = 1;
  Species(0, "Ant.txt", 0, false, 0);
  storage::SavePopulationFile(w, File("Empty.pop"));
  EXPECT_EQ(Bytes("Empty.pop"), Text32("Empty") + I16(0));

  w.internet.InternetSimCount = 2;
  // The old 77 shows that a load overwrites the slot's total even when the file lists no species.
  w.internet.InternetSims[2].population = 77;
  w.internet.InternetSpeciesCount = 5;
  storage::LoadPopulationFile(w, File("Empty.pop"));
  EXPECT_EQ(w.internet.InternetSims[2].population, 0);
  EXPECT_EQ(w.internet.InternetSpeciesCount, 5);
}

TEST_F(PopulationFiles, SummariesAppendTheirSpeciesAndSumTheirPopulations) {
  Write("a.pop", Text32("A") + I16(2) + Entry("Ant.txt", 3, 0, 11) + Entry("Alga.txt", 40, -1, 22));
  Write("b.pop", Text32("B") + I16(1) + Entry("Bee.txt", 7, 0, 33));
  storage::LoadPopulationFile(w, File("a.pop"));
  // Moves on to the next simulation slot, so the total of b.pop lands in InternetSims[1] beside
  // the 3 + 40 = 43 of a.pop.
  w.internet.InternetSimCount = 1;
  storage::LoadPopulationFile(w, File("b.pop"));
  // A reference, so the checks after the third load below see the updated tables.
  const model::InternetState& s = w.internet;
  EXPECT_EQ(s.InternetSims[0].population, 43);
  EXPECT_EQ(s.InternetSims[1].population, 7);
  ASSERT_EQ(s.InternetSpeciesCount, 3);
  EXPECT_EQ(s.InternetSpecies[0].Name, "Ant.txt");
  EXPECT_EQ(s.InternetSpecies[1].Name, "Alga.txt");
  EXPECT_EQ(s.InternetSpecies[1].Population, 40);
  EXPECT_EQ(s.InternetSpecies[1].Veg, kTrue);
  EXPECT_EQ(s.InternetSpecies[1].Color, 22);
  EXPECT_EQ(s.InternetSpecies[2].Name, "Bee.txt");
  EXPECT_EQ(hooks.busy, (std::vector<bool>{true, false, true, false}));

  // The end markers are skipped without being looked at.
  std::string odd = Text32("C") + I16(1) + Entry("Cat.txt", 1, 0, 0);
  odd[odd.size() - 2] = 'q';
  Write("c.pop", odd);
  w.internet.InternetSimCount = 2;
  storage::LoadPopulationFile(w, File("c.pop"));
  EXPECT_EQ(s.InternetSpeciesCount, 4);
}

TEST_F(PopulationFiles, ReadingNeverRunsPastTheTables) {
  std::string many = Text32("Big") + I16(5);
  for (int i = 0; i < 5; ++i) many += Entry(std::string("S").append(std::to_string(i)), 10, 0, i);
  Write("big.pop", many);
  // Only two rows are left for five species: S0 and S1 are stored, S2 to S4 are dropped, yet all
  // five count towards the total of 5 * 10 = 50.
  w.internet.InternetSpeciesCount = 99;
  storage::LoadPopulationFile(w, File("big.pop"));
  EXPECT_EQ(w.internet.InternetSpeciesCount, 101);  // indices 99 and 100 taken
  EXPECT_EQ(w.internet.InternetSpecies[100].Name, "S1");
  EXPECT_EQ(w.internet.InternetSims[0].population, 50);

  Write("neg.pop", Text32("Neg") + I16(-3));
  // A negative species count in the file is read as no entries, so the table's count must stay at
  // 4.
  w.internet.InternetSpeciesCount = 4;
  storage::LoadPopulationFile(w, File("neg.pop"));
  EXPECT_EQ(w.internet.InternetSpeciesCount, 4);

  // The same file loaded a moment ago, so the error comes from the simulation slot lying past its
  // table.
  w.internet.InternetSimCount = 101;
  EXPECT_THROW(storage::LoadPopulationFile(w, File("neg.pop")), storage::FileError);
}

TEST_F(PopulationFiles, DamagedSummariesReachTheCaller) {
  const std::string good = Text32("A") + I16(2) + Entry("Ant.txt", 3, 0, 11) +
                           Entry("Alga.txt", 40, -1, 22);
  std::string hugeName = good;
  // Changing the first and last byte of the 32-bit length turns 1 into 0x7F00007F, a positive
  // length of over two billion that the file cannot hold.
  hugeName[0] = '\x7F';
  hugeName[3] = '\x7F';
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"name cut", good.substr(0, 3)},
      {"no count", good.substr(0, 5)},
      {"second entry cut", good.substr(0, good.size() - 8)},
      {"name longer than the file", hugeName},
  };
  for (const auto& c : cases) {
    Write("bad.pop", c.bytes);
    w.internet.InternetSpeciesCount = 0;
    hooks.busy.clear();
    EXPECT_THROW(storage::LoadPopulationFile(w, File("bad.pop")), storage::FileError) << c.what;
    // The cut second entry comes after a complete Ant.txt, which is already in row 0 by then; the
    // count still stays 0, so rows from a failed load are not counted as present.
    EXPECT_EQ(w.internet.InternetSpeciesCount, 0) << c.what;
    EXPECT_EQ(hooks.busy, (std::vector<bool>{true, false})) << c.what;
  }
  // What was read before the damage stays.
  EXPECT_EQ(w.internet.InternetSpecies[0].Name, "Ant.txt");
  EXPECT_THROW(storage::LoadPopulationFile(w, File("missing.pop")), storage::FileError);
  // Saving into a folder that does not exist reports the same error type as a failed load.
  EXPECT_THROW(storage::SavePopulationFile(w, File("no\\such\\folder.pop")), storage::FileError);
}

// The seeds of the population fuzz target are summaries as a simulation writes them.
TEST_F(PopulationFiles, FuzzSeedsLoad) {
  const fs::path seeds = fs::path(VZ_TEST_DATA) / "fuzz" / "population_file";
  const struct {
    const char* file;
    int species;
    int32_t population;
  } cases[] = {{"two.pop", 2, 52}, {"extinct.pop", 0, 0}, {"many.pop", model::kInternetEntries, 7140}};
  for (const auto& c : cases) {
    // Both counters go back to 0 for each seed; otherwise the species of one file would be
    // appended to those of the last, and many.pop, which fills the whole table, would not fit.
    w.internet.InternetSimCount = 0;
    w.internet.InternetSpeciesCount = 0;
    storage::LoadPopulationFile(w, storage::StoredPath((seeds / c.file).string()));
    EXPECT_EQ(w.internet.InternetSpeciesCount, c.species) << c.file;
    EXPECT_EQ(w.internet.InternetSims[0].population, c.population) << c.file;
  }
}

}  // namespace
