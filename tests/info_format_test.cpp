// The robot information window's data: values in number form, the memory text, the panes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cycle.h"
#include "inspect/info_format.h"
#include "inspect_scene.h"
#include "model/world.h"

using inspect::InfoField;
using inspect::InfoModel;

TEST(InfoFormat, RoundedNumberForm) {
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {0.0, " 0"},         {57.0, " 57"},        {-3.0, "-3"},          {0.25, " .25"},
      {-0.5, "-.5"},       {2.5, " 2.5"},        {3.14159f, " 3.14"},   {12.999, " 13"},
      {0.125, " .12"},     {0.375, " .38"},      {1000.125, " 1000.12"}, {-0.001, " 0"},
      {-1234.567, "-1234.57"}, {32000.0f, " 32000"}, {0.05, " .05"},    {-10.1, "-10.1"},
  };
  for (const auto& c : cases) EXPECT_EQ(inspect::RoundedNumberForm(c.v), c.text) << c.v;
}

TEST(InfoFormat, ValuesOfARobot) {
  model::World w;
  model::Robot& r = w.RobotArray[5];
  r.exist = model::kTrue;
  r.FName = "Forager.txt";
  r.uniqueId = 57;
  r.par = 0;
  r.age = 1200;
  r.nrg = 1234.5f;
  r.body = 0.25f;
  r.venom = -0.5f;
  r.vel = model::Vector{3.0f, 4.0f, 0.0f};
  r.vtimer = -2;
  r.DnaLen = 40;
  r.gn = 3;
  const inspect::InfoValues v = inspect::InfoValuesOf(w, 5);
  EXPECT_EQ(Value(v, InfoField::robfname), "Forager.txt");
  EXPECT_EQ(Value(v, InfoField::LastOwnLab), "Self");
  EXPECT_EQ(Value(v, InfoField::robnum), " 5");
  EXPECT_EQ(Value(v, InfoField::UniqueBotID), " 57");
  EXPECT_EQ(Value(v, InfoField::robparent), " 0");
  EXPECT_EQ(Value(v, InfoField::robage), " 1200");
  EXPECT_EQ(Value(v, InfoField::robnrg), " 1234.5");
  EXPECT_EQ(Value(v, InfoField::robbody), " .25");
  EXPECT_EQ(Value(v, InfoField::robvenom), "-.5");
  EXPECT_EQ(Value(v, InfoField::VelocityLabel), " 5");
  EXPECT_EQ(Value(v, InfoField::VTimerLabel), "-2");
  EXPECT_EQ(Value(v, InfoField::totlenlab), " 40");
  EXPECT_EQ(Value(v, InfoField::robgene), " 3");
  // Looking at the velocity leaves the robot's saved vector as it was.
  EXPECT_EQ(r.vel.mag, 0.0f);

  r.lastown = "Nick";
  EXPECT_EQ(Value(inspect::InfoValuesOf(w, 5), InfoField::LastOwnLab), "Nick");
}

TEST(InfoFormat, MemoryText) {
  model::World w;
  model::Robot& r = w.RobotArray[2];
  r.exist = model::kTrue;
  r.mem[1] = -5;
  r.mem[2] = 7;
  r.mem[1000] = 31999;
  const std::string text = inspect::GetRobMemoryString(w, 2);
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  const std::vector<std::string> lines = inspect_test::Lines(text);
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines[0], " 1:\t-5\t 7\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0");
  EXPECT_EQ(lines[99], " 991:\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 31999");

  r.exist = model::kFalse;
  EXPECT_EQ(inspect::GetRobMemoryString(w, 2), "This robot is dead");
  EXPECT_EQ(inspect::GetRobMemoryString(w, 0), "This robot is dead");
}

TEST(InfoFormat, PanesAndTheirWidths) {
  inspect_test::Scene s;
  s.AddSpecies("Two.txt", inspect_test::kTwoGenes, 1);
  s.Start();
  model::World& w = s.w;
  w.SelectedRobot = 1;
  model::Robot& r = w.RobotArray[1];
  ASSERT_TRUE(r.exist);
  InfoModel m;

  m.OpenMemoryPane(w);
  EXPECT_EQ(m.windowWidth, 12645);
  EXPECT_EQ(m.dnatextWidth, 9050);
  EXPECT_TRUE(m.memoryCheckVisible);
  EXPECT_EQ(m.paneText.substr(0, 3), " 1:");
  // The refresh follows the memory; RefreshDna puts the DNA there until the next refresh.
  r.mem[1] = 42;
  m.infoupdate(w, 1);
  EXPECT_EQ(m.paneText.substr(0, 7), " 1:\t 42");
  m.RefreshDna(w);
  EXPECT_NE(m.paneText.find("start"), std::string::npos);
  EXPECT_EQ(m.showingMemory, model::kTrue);
  m.infoupdate(w, 1);
  EXPECT_EQ(m.paneText.substr(0, 3), " 1:");

  m.OpenMutationsPane(w);
  EXPECT_FALSE(m.memoryCheckVisible);
  EXPECT_EQ(m.paneText, "No mutations");
  m.infoupdate(w, 1);
  EXPECT_EQ(m.paneText, "No mutations");

  m.ShowDna(w);
  EXPECT_EQ(m.windowWidth, 6700);
  EXPECT_EQ(m.dnatextWidth, 9050);  // the narrow form keeps the pane as it was
  EXPECT_EQ(m.paneText, inspect::DnaListing(w, 1));

  EXPECT_EQ(m.mutDetailsCaption, "Mutations detail");
  m.CloseDetails();
  EXPECT_EQ(m.windowWidth, 3255);
  EXPECT_EQ(m.enlarged, model::kFalse);
  EXPECT_EQ(m.mutDetailsCaption, "Mutation details->");
  const std::string kept = m.paneText;
  m.RefreshDna(w);  // no pane open: nothing changes
  EXPECT_EQ(m.paneText, kept);

  // A selected slot without a robot.
  w.SelectedRobot = 0;
  m.OpenDnaPane(w);
  EXPECT_EQ(m.paneText, "This Robot is dead.  No DNA available.");
  m.OpenMemoryPane(w);
  EXPECT_EQ(m.paneText, "This Robot is dead.  No DNA available.");
  m.infoupdate(w, 0);
  EXPECT_EQ(m.paneText, "This robot is dead");
}

TEST(InfoFormat, DescendantsOfTheSelectedRobot) {
  model::World w;
  using inspect_test::AddRelative;
  AddRelative(w, 1, 10, 0);
  AddRelative(w, 2, 11, 10);
  AddRelative(w, 3, 12, 10);
  AddRelative(w, 4, 13, 10);
  AddRelative(w, 5, 20, 0);
  InfoModel m;
  EXPECT_EQ(m.descendants, "------");
  w.SelectedRobot = 1;
  m.CountDescendants(w);
  EXPECT_EQ(m.descendants, " 3");
  // No robot selected: slot 0 has id 0, so the founders count with their descendants.
  w.SelectedRobot = 0;
  m.CountDescendants(w);
  EXPECT_EQ(m.descendants, " 5");
}

namespace {

// The information window's refresh as the program routes it: visible, with the memory pane.
class InfoHooks : public model::EngineHooks {
 public:
  InfoHooks(InfoModel& m, const model::World& w) : m_(m), w_(w) {}
  bool InfoWindowVisible() override { return true; }
  void InfoUpdate(int16_t robot) override { m_.infoupdate(w_, robot); }

 private:
  InfoModel& m_;
  const model::World& w_;
};

}  // namespace

TEST(InfoFormat, EarlyRefreshShowsTheMemoryTheDnaWrote) {
  inspect_test::Scene s;
  s.AddSpecies("Two.txt", inspect_test::kTwoGenes, 1);
  s.Start();
  model::World& w = s.w;
  w.SelectedRobot = 1;
  InfoModel m;
  InfoHooks hooks(m, w);
  w.hooks = &hooks;
  m.OpenMemoryPane(w);
  m.paneText.clear();

  // Early: the cycle refreshes right after the DNA stored 10 into .up (cell 1), which the
  // rest of the cycle consumes.
  w.inspection.datirob.ShowMemoryEarlyCycle = model::kTrue;
  engine::SimCycle(w);
  EXPECT_EQ(m.paneText.substr(0, 7), " 1:\t 10");
  EXPECT_EQ(w.RobotArray[1].mem[1], 0);

  // Late: nothing from the cycle; the main loop's refresh afterwards shows what it left.
  m.paneText.clear();
  w.inspection.datirob.ShowMemoryEarlyCycle = model::kFalse;
  engine::SimCycle(w);
  EXPECT_EQ(m.paneText, "");
  m.infoupdate(w, w.SelectedRobot);
  EXPECT_EQ(m.paneText.substr(0, 6), " 1:\t 0");
  w.hooks = nullptr;
}
