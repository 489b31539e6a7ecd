// The world's side of start-up and shut-down: the state set at start, the files of the last
// exit (both written at shut-down, read back into the same world), failures reported before
// the end, and the internet clean-up of "Quit".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "control/startup.h"
#include "engine/cycle.h"
#include "engine/sim_control.h"
#include "model/settings.h"
#include "model/world.h"
#include "platform/prompt.h"
#include "storage/paths.h"
#include "storage/settings_file.h"
#include "storage/sim_file.h"
#include "tests/ui/sample_world.h"
#include "tests/temp_dir.h"

using model::kFalse;
using model::kTrue;
using model::World;
namespace fs = std::filesystem;

namespace {

class Shutdown : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = vztest::MakeTempDir("shutdown");
    fs::create_directory(dir_ / "settings");
    fs::create_directory(dir_ / "saves");
    w_ = NewWorld();
    World& w = *w_;
    vztest::SetUpSampleWorld(w, storage::StoredPath(std::string(VZ_ASSETS) + "/robots"), {4000, 3000, 11, 3, 0});
    engine::PrepareFieldWindow(w);
    engine::StartSimulation(w);
    model::CopyLiveToWorking(w);
    for (int i = 0; i < 5; ++i) engine::SimCycle(w);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::unique_ptr<World> NewWorld() {
    auto w = std::make_unique<World>();
    w->prompt = &prompt_;
    w->MainDir = storage::StoredPath(dir_.string());
    engine::PrepareFieldWindow(*w);
    return w;
  }
  std::string SettingsOnDisk() {
    std::ifstream in(dir_ / "settings" / "lastexit.set", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  std::unique_ptr<World> w_;
  platform::ScriptedPrompt prompt_;
};

}  // namespace

TEST_F(Shutdown, WritesBothFilesAndTheNextStartResumesTheSameWorld) {
  World& w = *w_;
  EXPECT_FALSE(control::HasLastExitSimulation(w));
  EXPECT_TRUE(control::SaveAtShutdown(w, false, true));
  EXPECT_TRUE(prompt_.shown.empty());
  EXPECT_TRUE(control::HasLastExitSimulation(w));
  // The live settings went into the working copy, and that into the settings file.
  EXPECT_EQ(SettingsOnDisk(), storage::SettingsText(w.SimOpts, w.scripts.ScriptArray));

  // The simulation file holds this world; the next start reads both back.
  std::ifstream sim(dir_ / "saves" / "lastexit.sim", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(sim), {}), storage::SimulationBytes(w));
  auto next = NewWorld();
  ASSERT_EQ(storage::ReadSett(*next, control::LastExitSettingsFile(*next)), storage::SettingsRead::Read);
  storage::LoadSimulation(*next, control::LastExitSimulationFile(*next));
  EXPECT_EQ(next->TmpOtps.FieldWidth, 4000);
  EXPECT_EQ(next->SimOpts.TotalCycles, w.SimOpts.TotalCycles);
}

TEST_F(Shutdown, OpenOptionsDialogKeepsItsWorkingCopy) {
  World& w = *w_;
  w.TmpOtps.FieldWidth = 9999;  // edited in the dialog, not committed
  EXPECT_TRUE(control::SaveAtShutdown(w, true, true));
  EXPECT_EQ(SettingsOnDisk(), storage::SettingsText(w.TmpOtps, w.scripts.ScriptArray));
  EXPECT_EQ(w.SimOpts.FieldWidth, 4000);
  auto next = NewWorld();
  storage::ReadSett(*next, control::LastExitSettingsFile(*next));
  EXPECT_EQ(next->TmpOtps.FieldWidth, 9999);
}

TEST_F(Shutdown, AFileThatCannotBeWrittenIsReportedAndTheOtherIsWritten) {
  World& w = *w_;
  fs::remove_all(dir_ / "saves");
  EXPECT_FALSE(control::SaveAtShutdown(w, false, true));
  ASSERT_EQ(prompt_.Messages().size(), 1u);
  EXPECT_EQ(prompt_.Messages()[0].rfind("Saving sim failed.  ", 0), 0u) << prompt_.Messages()[0];
  EXPECT_FALSE(SettingsOnDisk().empty());

  prompt_.shown.clear();
  fs::create_directory(dir_ / "saves");
  fs::remove_all(dir_ / "settings");
  EXPECT_FALSE(control::SaveAtShutdown(w, false, true));
  EXPECT_EQ(prompt_.Messages(), std::vector<std::string>{"Unable to save settings: some error occurred"});
  EXPECT_TRUE(control::HasLastExitSimulation(w));
}

TEST_F(Shutdown, WithoutASimulationStartedTheLastExitsFileStays) {
  // The world of an earlier run, and this run's world that nothing was started or loaded into
  // (a mistyped name on the command line): only the settings are written.
  World& w = *w_;
  ASSERT_TRUE(control::SaveAtShutdown(w, false, true));
  const std::string before = storage::SimulationBytes(w);
  auto empty = NewWorld();
  empty->SimOpts.FieldWidth = 1234;
  EXPECT_TRUE(control::SaveAtShutdown(*empty, false, false));
  std::ifstream sim(dir_ / "saves" / "lastexit.sim", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(sim), {}), before);
  EXPECT_EQ(SettingsOnDisk(), storage::SettingsText(empty->SimOpts, empty->scripts.ScriptArray));
  EXPECT_TRUE(prompt_.shown.empty());
}

TEST_F(Shutdown, LastExitSimulationMustHoldSomething) {
  World& w = *w_;
  std::ofstream(dir_ / "saves" / "lastexit.sim").close();
  EXPECT_FALSE(control::HasLastExitSimulation(w));
  fs::remove(dir_ / "saves" / "lastexit.sim");
  fs::create_directory(dir_ / "saves" / "lastexit.sim");  // not a file
  EXPECT_FALSE(control::HasLastExitSimulation(w));
}

TEST_F(Shutdown, StartupState) {
  World& w = *w_;
  w.internet.InternetMode = kTrue;
  w.shapeDialogs.MazeCorridor = 1;
  w.shapeDialogs.MazeWall = 2;
  w.TmpOtps = model::SimOptions{};
  control::SetStartupState(w);
  EXPECT_EQ(w.internet.InternetMode, kFalse);
  EXPECT_EQ(w.shapeDialogs.MazeCorridor, 500);
  EXPECT_EQ(w.shapeDialogs.MazeWall, 50);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(w.TeleporterArray[k].highlight, kTrue) << k;
  model::SimOptions defaults;
  model::SetStartupDefaults(defaults);
  EXPECT_EQ(storage::SettingsText(w.TmpOtps, w.scripts.ScriptArray),
            storage::SettingsText(defaults, w.scripts.ScriptArray));
}
