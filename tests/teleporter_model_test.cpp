/*
 * Exercises the model behind the teleporter dialog without a window, by setting its controls as a
 * user would and comparing the world's teleporter records afterwards. Activate fills the controls
 * from either the defaults or the selected record, OptionClicked and SizeChanged stand for user
 * input, and OK writes the controls back and reports an outcome. The dialog and the engine share
 * one World, so the mode and selection have to be set before activation, and the selection can
 * vanish before OK. Messages to the user go to a scripted prompt, where the tests count them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/cycle.h"
#include "engine/scenes.h"
#include "engine/teleporters.h"
#include "model/world.h"
#include "options/teleporter_model.h"
#include "platform/prompt.h"
#include "storage/paths.h"

namespace {

namespace fs = std::filesystem;
using model::kFalse;
using model::kTrue;
using model::Teleporter;
using model::World;
using options::TeleporterModel;

// The scene built in SetUp leaves three teleporters in slots 1 to 3, so the first new one lands in
// slot 4. The tests depend on their kinds: 1 drifts, 2 is a fixed inbound one of size 500, and 3
// does not take heterotrophs.
struct TeleporterDialog : ::testing::Test {
  World w;
  platform::ScriptedPrompt prompt;
  // Bound to w, so it has to stay declared after it: members are constructed in order of
  // declaration.
  TeleporterModel m{w};
  fs::path dir;

  void SetUp() override {
    std::random_device rd;
    // The random suffix keeps test processes that run at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("vz_teledlg_" + std::to_string(rd()));
    fs::create_directories(dir / "exchange" / "in");
    // Has to come before the scene is built, because the inbound teleporter's path is expected
    // under this folder.
    w.MainDir = storage::StoredPath(dir.string());
    w.prompt = &prompt;
    engine::scenes::FillWithShapesAndTeleporters(w, 9, 12);
    for (int k = 0; k < 3; ++k) engine::SimCycle(w);
  }
  void TearDown() override {
    // With an error code, remove_all does not throw for a folder it cannot delete, so a cleanup
    // problem does not fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Selection and mode come before Activate, which reads them to fill the controls. The selection
  // is looked at again on OK.
  void OpenProperties(int16_t k) {
    w.SelectedTeleporter = k;
    m.teleporterFormMode = 1;
    m.Activate();
  }
  // The mode stays in the model between uses, so it is set back here in case properties were open
  // before.
  void OpenNew() {
    m.teleporterFormMode = 0;
    m.Activate();
  }
};

TEST_F(TeleporterDialog, ANewTeleporterWithTheDefaults) {
  OpenNew();
  EXPECT_EQ(m.caption, "New Teleporter");
  EXPECT_FALSE(m.statisticsVisible);
  EXPECT_FALSE(m.networkPath.enabled);
  EXPECT_TRUE(m.option[TeleporterModel::kIntrasim]);
  EXPECT_EQ(m.OK(), TeleporterModel::Outcome::Written);
  ASSERT_EQ(w.TeleporterCount, 4);
  const Teleporter& t = w.TeleporterArray[4];
  EXPECT_EQ(t.intrasim, kTrue);
  // The OR is kFalse only if none of the three flags is set; the ANDs below likewise need each of
  // their flags set.
  EXPECT_EQ(t.inbound | t.outbound | t.internet, kFalse);
  EXPECT_EQ(t.height, 300.0f);
  // The width follows from the height and the field's shape: 300 * 0.75 = 225 here, and 800 gives
  // 600 in a later test.
  EXPECT_EQ(t.width, 225.0f);
  EXPECT_EQ(t.driftx & t.drifty, kTrue);
  EXPECT_EQ(t.teleportvegs & t.teleportcorpses & t.teleportheterotrophs, kTrue);
  EXPECT_EQ(t.respectshapes, kFalse);
  EXPECT_EQ(t.pollperiod, 10);
  EXPECT_EQ(t.botsperpoll, 10);
  EXPECT_EQ(t.pollcountdown, 10);
  EXPECT_EQ(w.shapeDialogs.NewTeleporterSize, 300);
  EXPECT_TRUE(prompt.shown.empty());
  // Its catch circle sits on it from the start, not at the field's corner.
  EXPECT_EQ(t.center.x, t.position.x + 112.5f);
  EXPECT_EQ(t.center.y, t.position.y + 90.0f);
}

TEST_F(TeleporterDialog, EachKindMakesItsTeleporter) {
  struct Case {
    int kind;
    model::Bool16 inbound, outbound, intrasim, internet;
  } cases[] = {{TeleporterModel::kInbound, kTrue, kFalse, kFalse, kFalse},
               {TeleporterModel::kOutbound, kFalse, kTrue, kFalse, kFalse},
               {TeleporterModel::kIntrasim, kFalse, kFalse, kTrue, kFalse},
               {TeleporterModel::kInternet, kFalse, kFalse, kFalse, kTrue}};
  int16_t slot = w.TeleporterCount;
  for (const Case& c : cases) {
    OpenNew();
    m.OptionClicked(c.kind);
    // An existing folder, so that the inbound and outbound kinds raise no message and the prompt
    // stays empty to the end.
    m.networkPath.text = (dir / "exchange" / "in").string();
    ASSERT_EQ(m.OK(), TeleporterModel::Outcome::Written) << c.kind;
    // The increment comes first: the count starts at 3, so the four kinds are expected in slots 4
    // to 7.
    const Teleporter& t = w.TeleporterArray[static_cast<size_t>(++slot)];
    EXPECT_EQ(w.TeleporterCount, slot);
    EXPECT_EQ(t.inbound, c.inbound) << c.kind;
    EXPECT_EQ(t.outbound, c.outbound) << c.kind;
    EXPECT_EQ(t.intrasim, c.intrasim) << c.kind;
    EXPECT_EQ(t.internet, c.internet) << c.kind;
  }
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(TeleporterDialog, PropertiesOfAFixedInboundTeleporter) {
  OpenProperties(2);
  EXPECT_EQ(m.caption, "Teleporter Properties");
  EXPECT_TRUE(m.statisticsVisible);
  EXPECT_EQ(m.heightTwips, TeleporterModel::kPropertiesHeightTwips);
  EXPECT_TRUE(m.fixed.checked);
  EXPECT_TRUE(m.option[TeleporterModel::kInbound]);
  EXPECT_TRUE(m.networkPath.enabled);
  EXPECT_FALSE(m.heterotrophs.enabled || m.veggies.enabled || m.corpses.enabled);
  EXPECT_TRUE(m.pollingEnabled && m.inboundCycle.enabled && m.riruPerPoll.enabled);
  EXPECT_EQ(m.size.value, 500);
  EXPECT_EQ(w.shapeDialogs.NewTeleporterSize, 500);
  EXPECT_EQ(m.networkPath.text, (dir / "exchange" / "in").string());
  // The number is shown with a blank in front of it.
  EXPECT_EQ(m.numTeleported, " 0");
}

TEST_F(TeleporterDialog, EachKindEnablesWhatItUses) {
  struct Case {
    int kind;
    bool path, takes, polling;
  } cases[] = {{TeleporterModel::kInbound, true, false, true},
               {TeleporterModel::kOutbound, true, true, false},
               {TeleporterModel::kIntrasim, false, true, false},
               {TeleporterModel::kInternet, false, true, true}};
  OpenNew();
  for (const Case& c : cases) {
    m.OptionClicked(c.kind);
    EXPECT_EQ(m.networkPath.enabled, c.path) << c.kind;
    EXPECT_EQ(m.veggies.enabled && m.corpses.enabled && m.heterotrophs.enabled, c.takes) << c.kind;
    EXPECT_EQ(m.pollingEnabled && m.inboundCycle.enabled, c.polling) << c.kind;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(m.option[static_cast<size_t>(k)], k == c.kind);
  }
}

TEST_F(TeleporterDialog, PropertiesRewriteTheRecordButNotItsPlaceOrCounters) {
  Teleporter& t = w.TeleporterArray[3];
  // Two different counts show which one the dialog displays: 7, not 2 or their sum 9.
  t.teleportedout = 7;
  t.teleportedin = 2;
  const model::Vector place = t.position;
  const int32_t colour = t.color;
  OpenProperties(3);
  EXPECT_EQ(m.numTeleported, " 7");
  EXPECT_FALSE(m.heterotrophs.checked);
  m.networkPath.text = (dir / "exchange" / "in").string();
  m.SizeChanged(800);
  m.inboundCycle.text = "25";
  m.riruPerPoll.text = "3.5";
  // The kind is chosen last on purpose: the click must leave the path, size and numbers entered
  // above as they are.
  m.OptionClicked(TeleporterModel::kInbound);
  EXPECT_EQ(m.OK(), TeleporterModel::Outcome::Written);
  EXPECT_EQ(t.inbound, kTrue);
  EXPECT_EQ(t.outbound, kFalse);
  EXPECT_EQ(t.path, storage::StoredPath((dir / "exchange" / "in").string()));
  EXPECT_EQ(t.height, 800.0f);
  EXPECT_EQ(t.width, 600.0f);
  EXPECT_EQ(t.pollperiod, 25);
  // The countdown restarts from the new period instead of finishing the old one.
  EXPECT_EQ(t.pollcountdown, 25);
  EXPECT_EQ(t.botsperpoll, 4);  // half to even
  EXPECT_EQ(t.position.x, place.x);
  EXPECT_EQ(t.position.y, place.y);
  EXPECT_EQ(t.color, colour);
  EXPECT_EQ(t.teleportedout, 7);
  EXPECT_EQ(t.teleportedin, 2);
  EXPECT_TRUE(prompt.shown.empty());  // the folder exists
}

TEST_F(TeleporterDialog, FixedStopsADriftingTeleporterAtOnce) {
  Teleporter& t = w.TeleporterArray[1];
  // Without movement beforehand, the zero velocities checked below would prove nothing.
  ASSERT_NE(t.velocity.x * t.velocity.x + t.velocity.y * t.velocity.y, 0.0f);
  OpenProperties(1);
  EXPECT_FALSE(m.fixed.checked);
  m.fixed.checked = true;
  m.OK();
  EXPECT_EQ(t.velocity.x, 0.0f);
  EXPECT_EQ(t.velocity.y, 0.0f);
  EXPECT_EQ(t.driftx | t.drifty, kFalse);
  const model::Vector place = t.position;
  // A leftover drift or velocity would move it during this cycle.
  engine::SimCycle(w);
  EXPECT_EQ(t.position.x, place.x);
  EXPECT_EQ(t.position.y, place.y);
}

TEST_F(TeleporterDialog, AMissingFolderIsReportedAcceptedAndNotMade) {
  OpenNew();
  m.OptionClicked(TeleporterModel::kOutbound);
  const fs::path later = dir / "mounted" / "share";
  m.networkPath.text = later.string();
  EXPECT_EQ(m.OK(), TeleporterModel::Outcome::Written);
  ASSERT_EQ(prompt.Messages().size(), 1u);
  EXPECT_NE(prompt.Messages()[0].find(later.string()), std::string::npos);
  EXPECT_EQ(w.TeleporterArray[4].outbound, kTrue);
  EXPECT_EQ(w.TeleporterArray[4].path, storage::StoredPath(later.string()));
  // Looks at the parent folder, so that creating even the first level of the path would be
  // noticed.
  EXPECT_FALSE(fs::exists(dir / "mounted"));

  // Intrasim and internet teleporters ignore their path.
  OpenNew();
  m.OptionClicked(TeleporterModel::kInternet);
  m.OK();
  // The prompt keeps earlier messages, so a count still at 1 means this OK added none.
  EXPECT_EQ(prompt.Messages().size(), 1u);
}

TEST_F(TeleporterDialog, InternetMakesAnInternetTeleporterWhateverTheMode) {
  w.internet.InternetMode = kFalse;
  OpenNew();
  m.OptionClicked(TeleporterModel::kInternet);
  m.OK();
  EXPECT_EQ(w.TeleporterArray[4].internet, kTrue);
}

TEST_F(TeleporterDialog, TheTableFullOrTheSelectionGone) {
  while (w.TeleporterCount < model::kMaxTeleporters) engine::AddTeleporter(w, kFalse, kFalse, 100.0f, kFalse);
  OpenNew();
  EXPECT_EQ(m.OK(), TeleporterModel::Outcome::Full);
  EXPECT_EQ(prompt.Messages(), std::vector<std::string>{"Could not create Teleporter."});
  EXPECT_EQ(w.TeleporterCount, 10);

  // The selected teleporter is deleted while its properties are open.
  OpenProperties(3);
  m.fixed.checked = true;
  model::DeleteAllTeleporters(w);
  w.SelectedTeleporter = 0;
  // A copy taken after the deletion, so that only what OK itself changes can differ.
  const auto before = w.TeleporterArray;
  EXPECT_EQ(m.OK(), TeleporterModel::Outcome::NoTeleporter);
  // Starts at slot 0, which is where a write would go if the cleared selection were used as an
  // index.
  for (size_t k = 0; k < before.size(); ++k) {
    EXPECT_EQ(w.TeleporterArray[k].driftx, before[k].driftx) << k;
    EXPECT_EQ(w.TeleporterArray[k].path, before[k].path) << k;
  }
  EXPECT_EQ(w.TeleporterCount, 0);
}

TEST_F(TeleporterDialog, ActivationRefillsAndLosesUnconfirmedChanges) {
  OpenProperties(2);
  m.OptionClicked(TeleporterModel::kOutbound);
  m.inboundCycle.text = "99";
  m.Activate();
  EXPECT_TRUE(m.option[TeleporterModel::kInbound]);
  // The typed 99 is replaced by the record's own period of 10.
  EXPECT_EQ(m.inboundCycle.text, "10");
}

TEST_F(TeleporterDialog, SizesAndNumbersBeyondTheControls) {
  // A size of 100 on a field whose aspect makes the shown size 99 shows the slider's start.
  w.SimOpts.FieldWidth = 13000;
  w.SimOpts.FieldHeight = 9000;
  // Comes after the field is resized, since the field's aspect enters into the size.
  engine::SetTeleporterSize(w, 3, 100.0f);
  OpenProperties(3);
  EXPECT_EQ(m.size.value, 100);
  m.inboundCycle.text = "70000";
  m.riruPerPoll.text = "none";
  m.OK();
  // A number too large is held at the 16-bit maximum, and text without a number counts as 0;
  // neither makes OK refuse.
  EXPECT_EQ(w.TeleporterArray[3].pollperiod, 32767);
  EXPECT_EQ(w.TeleporterArray[3].botsperpoll, 0);
}

}  // namespace
