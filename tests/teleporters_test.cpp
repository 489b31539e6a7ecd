/*
 * Runs the teleporter engine against a small hand-built world and checks robots, teleporters,
 * files on disk and recorded hook calls. The fixture joins a World to a recording canvas, a clock
 * that stands still and a temporary folder, so file names and drawn shapes can be compared
 * exactly. Tests place robots and teleporters directly in the world's tables, then call the engine
 * for one robot or one step. Where a position matters, the test fills the world's scripted random
 * numbers just before the call, because the engine takes them in order. The last test goes through
 * a whole simulation cycle instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/cycle.h"
#include "engine/teleporters.h"
#include "model/world.h"
#include "platform/clock.h"
#include "storage/binio.h"
#include "storage/paths.h"

namespace {

namespace fs = std::filesystem;
using model::kFalse;
using model::kTrue;
using model::Robot;
using model::Teleporter;
using model::World;

// Watches what the teleporters show, and is the field's canvas.
class Watch : public model::EngineHooks, public model::FieldCanvas {
 public:
  // Messages are kept apart from the other hook calls, so a test can compare either sequence
  // exactly without the other mixed in.
  std::vector<std::string> log;
  std::vector<std::string> calls;
  void AddLog(const std::string& text) override { log.push_back(text); }
  void DisableDeleteTeleporterMenu() override { calls.push_back("menu"); }
  void ShowInternetBackPressure() override { calls.push_back("backpressure"); }
  model::FieldCanvas* FieldSurface() override { return this; }
  void FieldRectangle(float, float, float, float, int32_t, bool) override { calls.push_back("rectangle"); }
  void FieldLine(float x1, float y1, float x2, float y2, int32_t color) override {
    // Colours go through to_string because %g keeps only six significant digits and would turn
    // 16777215 into 1.67772e+07.
    calls.push_back("line " + Num(x1) + " " + Num(y1) + " " + Num(x2) + " " + Num(y2) + " " +
                    std::to_string(color));
  }
  void FieldCircle(float x, float y, float r, int32_t color) override {
    calls.push_back("circle " + Num(x) + " " + Num(y) + " " + Num(r) + " " +
                    std::to_string(color));
  }
  void TeleporterFrame(float x, float y, float wd, float h, int16_t frame) override {
    calls.push_back("frame " + Num(x) + " " + Num(y) + " " + Num(wd) + " " + Num(h) + " " +
                    std::to_string(frame));
  }
  // With %g a whole coordinate prints without decimals, 2000.0f as "2000", which keeps the
  // expected strings short.
  static std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
  }
};

// Every test gets its own world, recorder and folder. The world holds pointers to the recorder and
// the clock in the fixture, so a test that replaces the world has to set both again, along with
// the field size and main folder.
struct Teleporters : ::testing::Test {
  World w;
  Watch hooks;
  platform::FixedClock clock;
  fs::path dir;

  void SetUp() override {
    std::random_device rd;
    // The random number in the name keeps test processes running at the same time out of each
    // other's folders.
    dir = fs::temp_directory_path() / ("vz_tele_" + std::to_string(rd()));
    fs::create_directories(dir / "out");
    // Internet robots are written here, while the outbound tests choose "out" through the
    // teleporter's path. Both folders must exist beforehand, since the outbound code does not make
    // a folder that is not there.
    fs::create_directories(dir / "Transfers" / "F1" / "out");
    w.MainDir = storage::StoredPath(dir.string());
    w.hooks = &hooks;
    w.clock = &clock;
    // This moment appears in the file names the tests expect: 260304050607 for outbound files,
    // 260304 in upload names.
    clock.now = {2026, 3, 4, 5, 6, 7, 0};
    w.SimOpts.FieldWidth = 16000;
    w.SimOpts.FieldHeight = 12000;
    // The speed limits in the tests derive from this value: drift stays within a quarter of it,
    // 15, and a bounce sets a tenth of it, 6.
    w.SimOpts.MaxVel = 60.0f;
  }
  void TearDown() override {
    // The error code overload keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  Robot& Bot(int16_t n) { return w.RobotArray[n]; }
  // Fills the slot directly, without the engine's allocation. The slot is reset first, so ties and
  // flags of an earlier robot in it are gone; ties therefore have to be made after both robots are
  // put. The highest slot is only ever raised here.
  int16_t Put(int16_t n, float x, float y, const std::string& name = "Bot.txt") {
    Robot& r = Bot(n);
    r = Robot{};
    r.exist = kTrue;
    r.radius = 60.0f;
    r.body = 1000.0f;
    r.pos = {x, y, 0.0f};
    r.FName = name;
    r.multibot = kTrue;
    r.dna = {{}, {10, 1}};
    if (n > w.HighestRobotSlot) w.HighestRobotSlot = n;
    return n;
  }
  // Records the tie in both robots, each in its first free place. Places count from 1, and a
  // partner of 0 marks a free one.
  void Tie(int16_t a, int16_t b) {
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, a}}) {
      int s = 1;
      while (Bot(p).ties[s].partner > 0) ++s;
      Bot(p).ties[s].partner = q;
    }
  }
  // A teleporter of width 400 whose centre is (cx, cy), taking every kind of robot.
  Teleporter& Place(float cx, float cy) {
    // AddTeleporter makes the width three quarters of the size it is given and picks a random
    // position, so both are overwritten below to get a known circle.
    const int16_t k = engine::AddTeleporter(w, kFalse, kFalse, 400.0f, kFalse);
    EXPECT_GT(k, 0);
    Teleporter& t = w.TeleporterArray[k];
    t.width = 400.0f;
    t.height = 400.0f;
    // The offset of 120 is 0.3 of the height 400, the same rule MoveTeleporter uses for the
    // centre, so a later move does not make the centre jump.
    t.position = {cx - 200.0f, cy - 120.0f, 0.0f};
    t.center = {cx, cy, 0.0f};
    t.teleportvegs = t.teleportcorpses = t.teleportheterotrophs = kTrue;
    return t;
  }
  std::vector<std::string> Files(const fs::path& d) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(d)) out.push_back(e.path().filename().string());
    // A directory iterator gives no fixed order, so names are sorted before they are compared.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(Teleporters, AddFillsTheSlotAndRefusesAnEleventh) {
  // The dialog's size 300 limits where the teleporter may land, while its own size comes from the
  // argument: 200 gives 150 by 200. The scripted numbers serve x first, then y: floor(0.5 * 15776)
  // = 7888 and floor(0.25 * 11701) = 2925.
  w.shapeDialogs.NewTeleporterSize = 300;
  w.rng.scripted = {0.5f, 0.25f};
  EXPECT_EQ(engine::AddTeleporter(w, kTrue, kFalse, 200.0f, kFalse), 1);
  const Teleporter& t = w.TeleporterArray[1];
  // a = 0.75: x from 0..16000 - 225, y from 0..12000 - 300.
  EXPECT_EQ(t.position.x, std::floor(0.5f * (16000 - 225 + 1)));
  EXPECT_EQ(t.position.y, std::floor(0.25f * (12000 - 300 + 1)));
  EXPECT_EQ(t.width, 150.0f);
  EXPECT_EQ(t.height, 200.0f);
  EXPECT_EQ(t.exists, kTrue);
  EXPECT_EQ(t.inbound, kTrue);
  EXPECT_EQ(t.outbound, kFalse);
  EXPECT_EQ(t.color, 16777215);
  EXPECT_EQ(t.driftx, kTrue);
  EXPECT_EQ(t.drifty, kTrue);

  for (int i = 2; i <= 10; ++i) EXPECT_EQ(engine::AddTeleporter(w, kFalse, kTrue, 100.0f, kFalse), i);
  EXPECT_EQ(engine::AddTeleporter(w, kFalse, kTrue, 100.0f, kFalse), -1);
  EXPECT_EQ(w.TeleporterCount, 10);

  // A slot freed by a deletion comes back clean.
  w.TeleporterArray[10].intrasim = kTrue;
  w.TeleporterArray[10].teleportvegs = kTrue;
  model::DeleteTeleporter(w, 10);
  EXPECT_EQ(engine::AddTeleporter(w, kFalse, kTrue, 100.0f, kFalse), 10);
  EXPECT_EQ(w.TeleporterArray[10].intrasim, kFalse);
  EXPECT_EQ(w.TeleporterArray[10].teleportvegs, kFalse);
}

TEST_F(Teleporters, DeletionShiftsDownAndDisablesTheMenu) {
  for (int i = 1; i <= 3; ++i) {
    engine::AddTeleporter(w, kFalse, kFalse, 100.0f, kFalse);
    // The poll period serves as a name tag here, showing which teleporter ended up in which slot
    // after the shift.
    w.TeleporterArray[i].pollperiod = static_cast<int16_t>(i);
  }
  w.SelectedTeleporter = 3;
  model::DeleteTeleporter(w, 1);
  EXPECT_EQ(w.TeleporterCount, 2);
  EXPECT_EQ(w.TeleporterArray[1].pollperiod, 2);
  EXPECT_EQ(w.TeleporterArray[2].pollperiod, 3);
  EXPECT_EQ(w.TeleporterArray[3].exists, kFalse);
  // The menu is left alone because the deleted teleporter was not the selected one.
  EXPECT_TRUE(hooks.calls.empty());
  w.SelectedTeleporter = 2;
  model::DeleteTeleporter(w, 2);
  EXPECT_EQ(hooks.calls, std::vector<std::string>{"menu"});
  model::DeleteAllTeleporters(w);
  EXPECT_EQ(w.TeleporterCount, 0);
  EXPECT_EQ(w.TeleporterArray[1].exists, kFalse);
  // Deleting all adds one more menu call to the one from the selected teleporter.
  EXPECT_EQ(hooks.calls.size(), 2u);
}

TEST_F(Teleporters, RobotTouchingTheCircleIsInside) {
  Place(1000.0f, 1000.0f);
  Put(1, 1000.0f + 259.9f, 1000.0f);  // 200 + 60 is the reach
  // Exactly at the reach counts as outside; the comparison is strict.
  Put(2, 1000.0f, 1000.0f + 260.0f);
  EXPECT_TRUE(engine::BotInTeleporter(w, 1, 1));
  EXPECT_FALSE(engine::BotInTeleporter(w, 2, 1));
}

TEST_F(Teleporters, OutboundWritesTheOrganismThenRemovesIt) {
  Teleporter& t = Place(2000.0f, 2000.0f);
  t.outbound = kTrue;
  t.path = w.MainDir + "\\out";
  Put(1, 2000.0f, 2000.0f, "Crab.txt");
  Put(2, 2500.0f, 2500.0f, "Crab.txt");  // tied, outside the teleporter
  Tie(1, 2);
  w.TeleporterCount = 1;
  // Only robot 1 is checked, yet its tied partner, about 707 away from the centre, leaves with it.
  // The pair goes into one file and counts as one departure.
  engine::CheckTeleport(w, 1);
  EXPECT_EQ(Bot(1).exist, kFalse);
  EXPECT_EQ(Bot(2).exist, kFalse);
  EXPECT_EQ(t.teleportedout, 1);
  ASSERT_EQ(Files(dir / "out"), std::vector<std::string>{"260304050607Crab.txt11.gnm"});
  const std::string bytes = storage::ReadWholeFile((dir / "out" / "260304050607Crab.txt11.gnm").string(), storage::kNoSizeLimit);
  EXPECT_EQ(bytes[0], 2);

  // A second robot in the same second gets its own file; a name with folders in it is reduced.
  Put(3, 2000.0f, 2000.0f, "..\\..\\evil.txt");
  engine::CheckTeleport(w, 3);
  EXPECT_EQ(Bot(3).exist, kFalse);
  // The clock has not moved, so the time prefix is the same in both names; the number at the end,
  // 11 and then 12, differs.
  EXPECT_EQ(Files(dir / "out"),
            (std::vector<std::string>{"260304050607Crab.txt11.gnm", "260304050607evil.txt12.gnm"}));
}

TEST_F(Teleporters, OutboundKeepsTheRobotWhenItsFileCannotBeWritten) {
  Teleporter& t = Place(2000.0f, 2000.0f);
  t.outbound = kTrue;
  t.path = w.MainDir + "\\gone";  // a folder that does not exist is not made
  Put(1, 2000.0f, 2000.0f);
  // The robot may be removed only after its file is written; otherwise a failed write would lose
  // the organism. The second check below relies on the robot having survived this one.
  engine::CheckTeleport(w, 1);
  EXPECT_EQ(Bot(1).exist, kTrue);
  EXPECT_FALSE(fs::exists(dir / "gone"));
  t.path.clear();  // no folder chosen at all
  engine::CheckTeleport(w, 1);
  EXPECT_EQ(Bot(1).exist, kTrue);
}

TEST_F(Teleporters, WhatEachKindTakes) {
  struct Case {
    const char* what;
    // The first two describe the robot, the next three what the teleporter accepts, the last the
    // expected outcome. A corpse needs both the corpse and the heterotroph flag, so corpses alone
    // is refused.
    bool veg, corpse, vegs, corpses, heterotrophs, taken;
  };
  const Case cases[] = {
      {"robot, plants and corpses only", false, false, true, true, false, false},
      {"robot, heterotrophs", false, false, false, false, true, true},
      {"plant, heterotrophs only", true, false, false, false, true, false},
      {"plant, plants", true, false, true, false, false, true},
      {"corpse, heterotrophs only", false, true, false, false, true, false},
      {"corpse, corpses and heterotrophs", false, true, false, true, true, true},
      {"corpse, corpses only", false, true, false, true, false, false},
  };
  for (bool outbound : {true, false}) {
    for (const Case& c : cases) {
      World fresh;
      // Each case starts from an empty world, so the teleporter is again number 1 and its count of
      // departures starts at 0.
      w = fresh;
      w.MainDir = storage::StoredPath(dir.string());
      w.hooks = &hooks;
      w.clock = &clock;
      w.SimOpts.FieldWidth = 16000;
      w.SimOpts.FieldHeight = 12000;
      Teleporter& t = Place(2000.0f, 2000.0f);
      t.outbound = model::ToBool16(outbound);
      t.intrasim = model::ToBool16(!outbound);
      t.path = w.MainDir + "\\out";
      t.teleportvegs = model::ToBool16(c.vegs);
      t.teleportcorpses = model::ToBool16(c.corpses);
      t.teleportheterotrophs = model::ToBool16(c.heterotrophs);
      Put(1, 2000.0f, 2000.0f);
      Bot(1).veg = model::ToBool16(c.veg);
      Bot(1).corpse = model::ToBool16(c.corpse);
      w.rng.scripted = {0.5f, 0.5f};
      engine::CheckTeleport(w, 1);
      // Covers both ways of leaving: an outbound robot ceases to exist, and one thrown within the
      // field lands near x = 8000.
      const bool stayed = Bot(1).exist != kFalse && Bot(1).pos.x == 2000.0f;
      EXPECT_EQ(!stayed, c.taken) << c.what << (outbound ? " (outbound)" : " (within)");
      EXPECT_EQ(t.teleportedout, c.taken ? 1 : 0) << c.what;
    }
  }
}

TEST_F(Teleporters, IntraSimulationThrowsTheOrganismToARandomPlace) {
  Teleporter& t = Place(2000.0f, 2000.0f);
  t.intrasim = kTrue;
  Put(1, 2000.0f, 2000.0f);
  Put(2, 2100.0f, 2000.0f);
  Tie(1, 2);
  // The numbers are fractions of the field: 0.5 * 16000 = 8000 and 0.25 * 12000 = 3000. Robot 2,
  // at x = 2100, is the nearer member, so it sets the shift of 5899 and 999 that robot 1 also
  // gets.
  w.rng.scripted = {0.5f, 0.25f};
  engine::CheckTeleport(w, 1);
  // The member nearest (8000, 3000) arrives one unit short of it; the organism keeps its shape.
  EXPECT_EQ(Bot(2).pos.x, 7999.0f);
  EXPECT_EQ(Bot(2).pos.y, 2999.0f);
  EXPECT_EQ(Bot(1).pos.x, 7899.0f);
  EXPECT_EQ(t.teleportedout, 1);
  EXPECT_EQ(hooks.log, std::vector<std::string>{"Bot.txt teleported within sim."});
  EXPECT_EQ(hooks.calls, std::vector<std::string>{"line 2000 2000 8000 3000 16777215"});

  // Without drawing no line; a teleporter that only brings robots in is passed by.
  hooks.calls.clear();
  w.visualize = kFalse;
  Put(3, 2000.0f, 2000.0f);
  w.rng.scripted = {0.1f, 0.1f};
  engine::CheckTeleport(w, 3);
  // The target is 0.1 * 16000 = 1600. The robot comes from the higher side this time, so one unit
  // short of it is 1601, not 1599.
  EXPECT_EQ(Bot(3).pos.x, 1601.0f);
  EXPECT_TRUE(hooks.calls.empty());
  t.intrasim = kFalse;
  t.inbound = kTrue;
  Put(4, 2000.0f, 2000.0f);
  engine::CheckTeleport(w, 4);
  EXPECT_EQ(Bot(4).pos.x, 2000.0f);
}

TEST_F(Teleporters, RobotThrownIntoAnotherTeleporterGoesOnThroughIt) {
  Teleporter& a = Place(2000.0f, 2000.0f);
  a.intrasim = kTrue;
  Teleporter& b = Place(8000.0f, 3000.0f);
  b.outbound = kTrue;
  b.path = w.MainDir + "\\out";
  Put(1, 2000.0f, 2000.0f);
  w.rng.scripted = {0.5f, 0.25f};
  // One call carries the robot through both: the scripted target is the centre of b, and the robot
  // lands one unit short of it, well within reach.
  engine::CheckTeleport(w, 1);
  EXPECT_EQ(Bot(1).exist, kFalse);
  EXPECT_EQ(Files(dir / "out").size(), 1u);
}

TEST_F(Teleporters, InternetSendsItsQuotaThenActsWithinTheField) {
  Teleporter& t = Place(2000.0f, 2000.0f);
  t.internet = kTrue;
  t.teleportheterotrophs = kFalse;  // no acceptance test while sending
  t.sendallowed = kTrue;
  t.sendquota = 9;
  for (int16_t n = 1; n <= 9; ++n) {
    Put(n, 2000.0f, 2000.0f);
    // Called directly with a name, so neither the position nor the kind of robot is checked first.
    engine::SendToInternet(w, t, n, "up" + std::to_string(n) + ".gnm");
    EXPECT_EQ(Bot(n).exist, kFalse) << n;
    // Each send uses up one of the quota. The ninth empties it, which turns sending off and
    // reports back pressure once.
    EXPECT_EQ(t.sendallowed, n < 9 ? kTrue : kFalse) << n;
  }
  EXPECT_EQ(Files(dir / "Transfers" / "F1" / "out").size(), 9u);
  EXPECT_EQ(t.teleportedout, 9);
  EXPECT_EQ(hooks.log.size(), 9u);
  EXPECT_EQ(hooks.log[0], "Bot.txt sent to internet.");
  EXPECT_EQ(hooks.calls, std::vector<std::string>{"backpressure"});

  // The tenth is moved within the field and not counted; now the kinds it takes count.
  t.teleportheterotrophs = kTrue;
  hooks.calls.clear();
  w.visualize = kFalse;
  Put(10, 2000.0f, 2000.0f);
  w.rng.scripted = {0.5f, 0.5f};
  // With sending off, the internet teleporter falls back to a throw within the field.
  engine::CheckTeleport(w, 10);
  EXPECT_EQ(Bot(10).exist, kTrue);
  EXPECT_EQ(Bot(10).pos.x, 7999.0f);
  EXPECT_EQ(t.teleportedout, 9);
  EXPECT_EQ(hooks.log.back(), "Bot.txt teleported within sim.");
}

TEST_F(Teleporters, InternetSendsTheOrganismUnderItsUploadName) {
  Teleporter& t = Place(2000.0f, 2000.0f);
  t.internet = kTrue;
  t.sendallowed = kTrue;
  t.sendquota = 9;
  Put(1, 2000.0f, 2000.0f);
  w.rng.scripted = {0.5f};  // the upload name's random number
  engine::CheckTeleport(w, 1);
  EXPECT_EQ(Bot(1).exist, kFalse);
  EXPECT_EQ(t.sendquota, 8);
  const auto files = Files(dir / "Transfers" / "F1" / "out");
  ASSERT_EQ(files.size(), 1u);
  const std::string name = fs::path(files[0]).filename().string();
  // Searching from position 0 only tests the beginning of the name; the scripted 0.5 shows up as
  // 50000 at its end. The part between is left unchecked.
  EXPECT_EQ(name.rfind("dt260304cn00mf", 0), 0u) << name;
  EXPECT_NE(name.find("rc50000.gnm"), std::string::npos) << name;
  // Without an upload name nothing leaves.
  Put(2, 2000.0f, 2000.0f);
  engine::SendToInternet(w, t, 2, "");
  EXPECT_EQ(Bot(2).exist, kTrue);
  // The refused send has not used up any quota.
  EXPECT_EQ(t.sendquota, 8);
}

TEST_F(Teleporters, DriftStaysBelowAQuarterOfTheTopSpeed) {
  Teleporter& t = Place(8000.0f, 6000.0f);
  // With wrapping on, the edges leave the velocity alone, so the drift alone decides the speed
  // measured here. Bouncing would set it to 6 along an axis.
  w.SimOpts.RightLeft = w.SimOpts.TopDown = kTrue;
  float fastest = 0.0f;
  for (int i = 0; i < 3000; ++i) {
    engine::UpdateTeleporters(w);
    fastest = std::max(fastest, std::hypot(t.velocity.x, t.velocity.y));
  }
  EXPECT_LE(fastest, 15.0f + 1e-3f);
  // The lower bound makes sure the drift really builds up speed; without it a teleporter that
  // never moved would pass.
  EXPECT_GT(fastest, 10.0f);

  // With one drift flag the velocity drifts but the teleporter stays.
  t.drifty = kFalse;
  t.velocity = {};
  const model::Vector at = t.position;
  w.rng.scripted = {0.9f};
  engine::DriftTeleporter(w, 1);
  engine::MoveTeleporter(w, 1);
  // The scripted 0.9 gives a push of 0.9 - 0.5 = 0.4, so draws below one half push the other way.
  EXPECT_FLOAT_EQ(t.velocity.x, 0.4f);
  EXPECT_EQ(t.velocity.y, 0.0f);
  EXPECT_EQ(t.position.x, at.x);
  EXPECT_EQ(t.position.y, at.y);
}

TEST_F(Teleporters, FieldEdges) {
  struct Case {
    const char* what;
    float x, y;
    bool wrap;
    // Wrapping keeps the overhang: -10 becomes 16000 - 300 - 10 = 15690, and 15800, which sticks
    // out by 100, becomes 100. Wholly beyond an edge, the teleporter lands flush with the opposite
    // one, at 15700 or 0. Bouncing leaves the position and only turns the velocity inward.
    float x2, y2, vx, vy;
  };
  // Width 300, height 200 in a field of 16000 x 12000; a tenth of MaxVel 60 is 6.
  const Case cases[] = {
      {"left, wrapping", -10.0f, 500.0f, true, 15690.0f, 500.0f, 0.0f, 0.0f},
      {"left, bouncing", -10.0f, 500.0f, false, -10.0f, 500.0f, 6.0f, 0.0f},
      {"wholly beyond the left, wrapping", -400.0f, 500.0f, true, 15700.0f, 500.0f, 0.0f, 0.0f},
      {"right, wrapping", 15800.0f, 500.0f, true, 100.0f, 500.0f, 0.0f, 0.0f},
      {"right, bouncing", 15800.0f, 500.0f, false, 15800.0f, 500.0f, -6.0f, 0.0f},
      {"wholly beyond the right, wrapping", 16100.0f, 500.0f, true, 0.0f, 500.0f, 0.0f, 0.0f},
      {"top, wrapping", 500.0f, -10.0f, true, 500.0f, 11790.0f, 0.0f, 0.0f},
      {"top, bouncing", 500.0f, -10.0f, false, 500.0f, -10.0f, 0.0f, 6.0f},
      {"bottom, wrapping", 500.0f, 11900.0f, true, 500.0f, 100.0f, 0.0f, 0.0f},
      {"bottom, bouncing", 500.0f, 11900.0f, false, 500.0f, 11900.0f, 0.0f, -6.0f},
      {"inside", 500.0f, 500.0f, false, 500.0f, 500.0f, 0.0f, 0.0f},
  };
  engine::AddTeleporter(w, kFalse, kFalse, 200.0f, kFalse);
  Teleporter& t = w.TeleporterArray[1];
  for (const Case& c : cases) {
    t.width = 300.0f;
    t.height = 200.0f;
    t.driftx = t.drifty = kFalse;
    t.position = {c.x, c.y, 0.0f};
    // The cases share one teleporter, and a bounce leaves its velocity behind, so it is cleared
    // each time.
    t.velocity = {};
    w.SimOpts.RightLeft = w.SimOpts.TopDown = model::ToBool16(c.wrap);
    engine::MoveTeleporter(w, 1);
    EXPECT_EQ(t.position.x, c.x2) << c.what;
    EXPECT_EQ(t.position.y, c.y2) << c.what;
    EXPECT_EQ(t.velocity.x, c.vx) << c.what;
    EXPECT_EQ(t.velocity.y, c.vy) << c.what;
    // The centre is taken before the edge rules.
    EXPECT_FLOAT_EQ(t.center.x, c.x + 150.0f) << c.what;
    EXPECT_FLOAT_EQ(t.center.y, c.y + 0.3f * 200.0f) << c.what;
  }
  // With both drift flags it moves by its velocity first.
  t.driftx = t.drifty = kTrue;
  t.position = {1000.0f, 1000.0f, 0.0f};
  t.velocity = {3.0f, -4.0f, 0.0f};
  engine::MoveTeleporter(w, 1);
  EXPECT_EQ(t.position.x, 1003.0f);
  EXPECT_EQ(t.position.y, 996.0f);
  // The order is step, centre, edge rules: 1003 + 150 = 1153. After a wrap the centre therefore
  // stays at the old side until the next move.
  EXPECT_EQ(t.center.x, 1153.0f);
}

TEST_F(Teleporters, PickingAndDrawing) {
  engine::AddTeleporter(w, kTrue, kFalse, 100.0f, kTrue);
  engine::AddTeleporter(w, kFalse, kTrue, 100.0f, kFalse);
  Teleporter& a = w.TeleporterArray[1];
  Teleporter& b = w.TeleporterArray[2];
  a.position = {100.0f, 200.0f, 0.0f};
  a.width = 300.0f;
  a.height = 240.0f;
  b.position = {300.0f, 300.0f, 0.0f};
  b.width = 300.0f;
  b.height = 240.0f;
  EXPECT_EQ(engine::TeleporterAt(w, 100.0f, 200.0f), 1);
  // Teleporter 1 spans 100 to 400 by 200 to 440 and teleporter 2 spans 300 to 600 by 300 to 540,
  // so this corner lies in both.
  EXPECT_EQ(engine::TeleporterAt(w, 400.0f, 440.0f), 1);  // the edges count; the first wins
  EXPECT_EQ(engine::TeleporterAt(w, 401.0f, 440.0f), 2);
  EXPECT_EQ(engine::TeleporterAt(w, 99.9f, 300.0f), 0);

  engine::UnhighlightTeleporters(w);
  engine::HighlightTeleporters(w);
  // Slot 10 holds no teleporter; highlighting marks the unused slots too.
  EXPECT_EQ(w.TeleporterArray[10].highlight, kTrue);
  // A teleporter made while highlighting is on is highlighted too.
  engine::DeleteTeleporter(w, 2);
  engine::AddTeleporter(w, kFalse, kTrue, 100.0f, kFalse);
  EXPECT_EQ(b.highlight, kTrue);
  // The reference names slot 2, which now holds the new teleporter at a random place, so its
  // rectangle is set again.
  b.position = {300.0f, 300.0f, 0.0f};
  b.width = 300.0f;
  b.height = 240.0f;
  b.highlight = kFalse;
  w.SelectedTeleporter = 2;
  w.SimOpts.TotalCycles = 35;
  // Rings are centred half the width across and a third of the height down, not the 0.3 used for
  // the teleporter's centre: 100 + 150 = 250 and 200 + 80 = 280. The radius is 0.6 of the width
  // for a highlight, 180, and 0.7 for the selection, 210.
  engine::DrawTeleporters(w, hooks);
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{
                             "frame 100 200 300 240 3",
                             "circle 250 280 180 16711680",  // inbound and internet: internet
                             "frame 300 300 300 240 3",
                             "circle 450 380 210 16777215",  // the selection
                         }));
}

TEST_F(Teleporters, TheCycleMovesTeleportersAndSendsRobotsThrough) {
  Teleporter& t = Place(2000.0f, 2000.0f);
  t.intrasim = kTrue;
  Put(1, 2000.0f, 2000.0f);
  Bot(1).nrg = 3000.0f;
  w.visualize = kFalse;
  engine::SimCycle(w);
  EXPECT_EQ(hooks.log, std::vector<std::string>{"Bot.txt teleported within sim."});
  EXPECT_EQ(t.teleportedout, 1);
  // No random numbers are scripted here, so the test can only tell that the robot left its old
  // place.
  EXPECT_NE(Bot(1).pos.x, 2000.0f);
  EXPECT_NE(t.velocity.x, 0.0f);  // it drifted
}

}  // namespace
