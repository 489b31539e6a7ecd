// Starting a simulation in the field window: species placed in their order with the random
// draws in the order of each robot's creation, the view set to the field, the loop entered.
#include <QtTest>
#include <cmath>

#include "model/random.h"
#include "model/settings.h"
#include "model/world.h"
#include "storage/paths.h"
#include "ui/main/field_window.h"

using model::kFalse;
using model::kTrue;

namespace {

void SetUpSpecies(model::World& w) {
  model::SetStartupDefaults(w.SimOpts);
  w.SimOpts.FieldWidth = 16000;
  w.SimOpts.FieldHeight = 12000;
  w.SimOpts.UseUserSeed = kTrue;
  w.SimOpts.UserSeedValue = 99;
  w.SimOpts.SpeciesCount = 3;
  const char* names[] = {"Forager.txt", "Missing.txt", "Sunflower.txt"};
  for (int k = 0; k < 3; ++k) {
    model::SpeciesRecord& s = w.SimOpts.Specie[k];
    s.Path = storage::StoredPath(std::string(VZ_ASSETS) + "/robots");
    s.Name = names[k];
    s.Qty = 3;
    s.StartNrg = static_cast<int16_t>(1000 + k);
    s.Color = 0x102030 * (k + 1);
    // Species 0 on the left half, species 2 on the right half.
    s.PosLeft = k == 0 ? 0.0f : 0.5f;
    s.PosRight = k == 0 ? 0.5f : 1.0f;
    s.PosTop = 0.0f;
    s.PosBottom = 1.0f;
  }
}

struct Replayed {
  float x, y, aim;
  int16_t shape, timer;
};

// The draws of one placed robot, in the order the field window's start makes them: the
// loader's position, heading and colour, then the species position, the shape and the timer.
Replayed Replay(model::World& r, const model::SpeciesRecord& s, float fieldW, float fieldH) {
  model::Random(r, 50, fieldW);
  model::Random(r, 50, fieldH);
  Replayed out{};
  out.aim = static_cast<float>(model::Random(r, 0, 628)) / 100.0f;
  for (int c = 0; c < 3; ++c) model::Random(r, 50, 255);
  const float fw = fieldW - 60, fh = fieldH - 60;
  out.x = static_cast<float>(model::Random(r, s.PosLeft * fw, s.PosRight * fw));
  out.y = static_cast<float>(model::Random(r, s.PosTop * fh, s.PosBottom * fh));
  out.shape = static_cast<int16_t>(model::Random(r, 3, 5));
  out.timer = static_cast<int16_t>(model::Random(r, -32000, 32000));
  return out;
}

}  // namespace

class StartTest : public QObject {
  Q_OBJECT
 private slots:
  void insertSpeciesInDrawOrder() {
    model::World w;
    ui::Host host(w, nullptr);
    ui::Form1 f(w, nullptr, host);
    w.hooks = &host;
    f.resize(400, 300);
    f.Form_Load();
    SetUpSpecies(w);
    w.Active = kFalse;  // look at the field as placed, before any cycle
    f.afterPass = [&] { f.RequestQuit(); };
    f.StartSimul();
    QCOMPARE(f.cyclesRun(), 0LL);
    // The view is the field.
    QCOMPARE(w.ScaleWidth, 16000.0f);
    QCOMPARE(w.visiblew, 16000.0f);
    QCOMPARE(w.visibleh, 12000);
    QCOMPARE(w.SimOpts.Specie[0].Native, kTrue);
    QCOMPARE(w.SimOpts.Specie[1].Native, kFalse);
    QCOMPARE(w.SimOpts.Specie[2].Native, kTrue);

    // Replay the draws: three robots of species 0, the loader's draws of the missing file
    // (its species then stops), three robots of species 2.
    model::World q;
    model::Reseed(q, 99);
    int slot = 1;
    for (int k : {0, 1, 2}) {
      const model::SpeciesRecord& s = w.SimOpts.Specie[k];
      if (k == 1) {
        for (int d = 0; d < 6; ++d) model::NextUniform(q);  // the loader's draws
        continue;
      }
      for (int i = 0; i < 3; ++i, ++slot) {
        const Replayed e = Replay(q, s, 16000, 12000);
        const model::Robot& b = w.RobotArray[slot];
        QCOMPARE(b.FName, s.Name);
        QCOMPARE(b.pos.x, e.x);
        QCOMPARE(b.pos.y, e.y);
        QCOMPARE(b.aim, e.aim);
        QCOMPARE(b.shape, e.shape);
        QCOMPARE(b.color, s.Color);
        QCOMPARE(b.nrg, static_cast<float>(s.StartNrg));
        QCOMPARE(b.mem[12], e.timer);
        QCOMPARE(b.veg, s.Veg);
        QVERIFY(b.pos.x >= s.PosLeft * 15940 && b.pos.x <= s.PosRight * 15940);
        QVERIFY(b.pos.y >= 0 && b.pos.y <= 11940);
      }
    }
  }

  void sameSeedSameStart() {
    std::vector<float> first;
    for (int run = 0; run < 2; ++run) {
      model::World w;
      ui::Host host(w, nullptr);
      ui::Form1 f(w, nullptr, host);
      w.hooks = &host;
      f.Form_Load();
      SetUpSpecies(w);
      w.SimOpts.Specie[1].Qty = 0;
      f.afterPass = [&] { f.RequestQuit(); };
      f.StartSimul();
      std::vector<float> xs;
      for (int n = 1; n <= w.HighestRobotSlot; ++n) xs.push_back(w.RobotArray[n].pos.x);
      if (run == 0) first = xs;
      else QCOMPARE(xs, first);
    }
  }
};

QTEST_MAIN(StartTest)
#include "start_test.moc"
