// The shapes and teleporter dialogs change a world between its cycles: added, recoloured and
// stopped shapes, the compactor's speed, new and resized teleporters. Runs with the accelerated
// algorithms and with the plain ones must stay identical across such edits.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/cycle.h"
#include "engine/digest.h"
#include "engine/scenes.h"
#include "model/spatial.h"
#include "model/world.h"
#include "options/shapes_model.h"
#include "options/teleporter_model.h"

namespace {

using model::World;

// One user action between two cycles.
using Edit = std::function<void(World&, options::ShapesModel&, options::TeleporterModel&)>;

// The first run uses the accelerated algorithms and the second the plain ones; both get the same
// start scene, the same edits and 60 cycles. The list must stay in ascending cycle order: the loop
// below waits for edits[next], so an entry whose cycle has already passed would never run and
// would block every later one.
TEST(RunningWorldEdits, AcceleratedAndPlainRunsAgreeAcrossDialogEdits) {
  const std::vector<std::pair<int, Edit>> edits = {
      {5, [](World&, options::ShapesModel& s, options::TeleporterModel&) {
         s.WidthChanged(150);
         s.HeightChanged(90);
         s.AddShape();
         s.AddShape();
       }},
      {12, [](World&, options::ShapesModel& s, options::TeleporterModel&) { s.DriftRateChanged(400); }},
      {20, [](World& w, options::ShapesModel&, options::TeleporterModel& t) {
         t.teleporterFormMode = 0;
         t.Activate();
         t.SizeChanged(900);
         t.OK();
         w.SelectedTeleporter = 1;
         t.teleporterFormMode = 1;
         t.Activate();
         t.SizeChanged(1000);
         t.OptionClicked(options::TeleporterModel::kIntrasim);
         t.OK();
       }},
      {28, [](World&, options::ShapesModel& s, options::TeleporterModel&) {
         s.HorizontalDriftClicked(false);
         s.BlackColorClicked();
         s.AddShape();
       }},
      {35, [](World& w, options::ShapesModel& s, options::TeleporterModel& t) {
         s.VerticalDriftClicked(false);
         s.HorizontalDriftClicked(true);
         w.SelectedTeleporter = 3;
         t.teleporterFormMode = 1;
         t.Activate();
         t.fixed.checked = true;
         t.SizeChanged(150);
         t.OK();
       }},
  };

  World runs[2];
  std::vector<uint64_t> digests[2];
  for (int k = 0; k < 2; ++k) {
    World& w = runs[k];
    engine::scenes::FillWithShapesAndTeleporters(w, 21, 150);
    model::SetAccelerated(w, k == 0);
    // One pair of dialog models per run, kept through all 60 cycles, so both worlds go through the
    // same dialog states.
    options::ShapesModel shapes(w);
    options::TeleporterModel teleporter(w);
    shapes.InitShapesDialog();
    size_t next = 0;
    for (int cycle = 1; cycle <= 60; ++cycle) {
      while (next < edits.size() && edits[next].first == cycle) edits[next++].second(w, shapes, teleporter);
      // Edits for a cycle come before its step, so shapes added at 5 already count in the digest
      // of cycle 5.
      engine::SimCycle(w);
      digests[k].push_back(engine::WorldDigest(w));
    }
  }
  ASSERT_EQ(digests[0].size(), digests[1].size());
  // Stops at the first cycle that differs, the one nearest to the cause; index 0 is cycle 1.
  for (size_t c = 0; c < digests[0].size(); ++c) ASSERT_EQ(digests[0][c], digests[1][c]) << "cycle " << c + 1;
  // Digests would also agree if the edits did nothing, so the resulting counts are checked as
  // well.
  EXPECT_EQ(runs[0].TeleporterCount, 4);
  EXPECT_GT(runs[0].ObstacleCount, 8);
}

}  // namespace
