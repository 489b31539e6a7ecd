// The contest results window and the league table window follow what the contest and league
// code shows: texts as plain text in their colours, buttons and rows shown or hidden, a
// closed results window back at the next check, the InstaWin button, the league window's
// two views and its "Reset".
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "model/world.h"
#include "platform/prompt.h"
#include "sharing/contest.h"
#include "model/hooks.h"
#include "sharing/league.h"
#include "ui/main/renderer.h"
#include "ui/sharing/contest_windows.h"

using model::kFalse;
using model::kTrue;

namespace {

// Passes the two form refreshes that the engine raises on to the real windows, so contest and
// league code reaches them with no main window present. It keeps a reference, so the windows must
// outlive it.
struct WindowRoutes : model::EngineHooks {
  explicit WindowRoutes(ui::ContestWindows& windows) : windows_(windows) {}
  void RefreshContestForm() override { windows_.RefreshContestForm(); }
  void RefreshLeagueForm() override { windows_.RefreshLeagueForm(); }
  ui::ContestWindows& windows_;
};

// Member order matters: the windows are built on the world and the routes on the windows, so each
// is declared after what it refers to and is destroyed before it.
struct Scene {
  model::World w;
  platform::ScriptedPrompt prompt;
  ui::ContestWindows windows{w, nullptr};
  WindowRoutes routes{windows};
  Scene() {
    w.prompt = &prompt;
    w.hooks = &routes;
    w.contest.ContestMode = kTrue;
  }
  // The body runs before the members are destroyed, so the forms go while the world and the routes
  // still exist. Deleting a null form does nothing.
  ~Scene() {
    delete windows.contestForm();
    delete windows.leagueForm();
  }
  // Fills the slot after the highest one and then raises the mark, so the first robot lands in
  // slot 1. The colour has red in its low byte: 0x0000FF is red, 0xFF0000 blue.
  void Add(const std::string& fname, int32_t color) {
    const int16_t t = static_cast<int16_t>(w.HighestRobotSlot + 1);
    model::Robot& r = w.RobotArray[static_cast<size_t>(t)];
    r.exist = kTrue;
    r.FName = fname;
    r.color = color;
    w.HighestRobotSlot = t;
  }
  // Counts the existing robots whose file name matches exactly, ".txt" included. The upper bound
  // is inclusive because HighestRobotSlot is itself a used slot.
  int Live(const std::string& fname) const {
    int n = 0;
    for (int t = 1; t <= w.HighestRobotSlot; ++t)
      if (w.RobotArray[static_cast<size_t>(t)].exist && w.RobotArray[static_cast<size_t>(t)].FName == fname) ++n;
    return n;
  }
};

}  // namespace

// Each test builds its own Scene, so no tally, league or open window carries over to the next one.
class ContestWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void resultsWindowShowsTheTally() {
    Scene s;
    // The name holds markup on purpose: a label left to detect rich text would show it in bold and
    // lose the tags.
    s.Add("<b>Bold</b>.txt", 0x0000FF);
    s.Add("Blue.txt", 0xFF0000);
    // The second Blue robot shares its species' row, so row 2 shows a population of 2 and row 3
    // stays empty and hidden.
    s.Add("Blue.txt", 0xFF0000);
    sharing::InitContest(s.w);
    ui::Contest_Form* f = s.windows.contestForm();
    QVERIFY(f != nullptr);
    QVERIFY(f->isVisible());
    QCOMPARE(f->windowTitle(), QString("Contest Results"));
    QCOMPARE(f->Robname(1)->text(), QString("<b>Bold</b>"));
    QCOMPARE(f->Robname(1)->textFormat(), Qt::PlainText);
    QCOMPARE(f->Robname(1)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(f->Robname(2)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(f->Pop(2)->text(), QString("2"));
    QCOMPARE(f->Wins(2)->text(), QString("0"));
    QVERIFY(f->Option1(2)->isVisible());
    QVERIFY(!f->Option1(3)->isVisible());
    QCOMPARE(f->Robname(3)->text(), QString());
    QCOMPARE(f->Contests()->text(), QString("1"));
    QCOMPARE(f->Maxrounds()->text(), QString("5"));
  }

  void closedResultsWindowComesBackAtTheNextCheck() {
    Scene s;
    s.Add("Red.txt", 0x0000FF);
    s.Add("Blue.txt", 0xFF0000);
    sharing::InitContest(s.w);
    ui::Contest_Form* f = s.windows.contestForm();
    // Closing must only hide the form and clear the model's visible flag: the same pointer is used
    // again after the check.
    QVERIFY(f->close());
    QVERIFY(!f->isVisible());
    QVERIFY(!s.w.contest.Contest_Form.visible);
    sharing::CheckContestRound(s.w);
    QVERIFY(f->isVisible());
  }

  void instaWinButtonHandsTheRoundToItsRow() {
    Scene s;
    s.Add("Red.txt", 0x0000FF);
    s.Add("Blue.txt", 0xFF0000);
    s.Add("Red.txt", 0x0000FF);
    sharing::InitContest(s.w);
    ui::Contest_Form* f = s.windows.contestForm();
    // Rows follow the order in which species first appear, so row 2 is Blue. The click is handled
    // before mouseClick returns, and both Red robots are gone by the next line.
    QTest::mouseClick(f->Option1(2), Qt::LeftButton);
    QCOMPARE(s.Live("Red.txt"), 0);
    QCOMPARE(s.Live("Blue.txt"), 1);
    QCOMPARE(f->Wins(2)->text(), QString("1"));
    QCOMPARE(f->Pop(1)->text(), QString("0"));
    QVERIFY(!f->Option1(2)->isChecked());  // released again for the next round
    QCOMPARE(s.w.restarts.RestartRequest, kTrue);
  }

  void resultLinesShowTheDecision() {
    Scene s;
    s.Add("Red.txt", 0x0000FF);
    s.Add("Blue.txt", 0xFF0000);
    sharing::InitContest(s.w);
    s.w.contest.ContestNumber = 4;
    // Four earlier wins are written straight into Blue's row. With Red's only robot then marked as
    // gone, a single check finds Blue alone and decides the contest.
    s.w.contest.ContestTally[2].wins = 4;
    s.w.RobotArray[1].exist = kFalse;
    sharing::CheckContestRound(s.w);
    ui::Contest_Form* f = s.windows.contestForm();
    QCOMPARE(f->Winner1()->text(), QString("Winner"));
    QCOMPARE(f->Winner()->text(), QString("Blue"));
  }

  void leagueWindowShowsTheLadderOrTheChallengers() {
    Scene s;
    s.w.league.LeagueName = "F1";
    s.w.league.League[0].Name = "Top.txt";
    s.w.league.League[1].Name = "Defender.txt";
    s.w.league.League[2].Name = "Climber.txt";
    s.w.league.Challengers[0].Name = "Waiting.txt";
    // Both positions count from 0, like the League array: 1 is Defender and 2 is Climber. The
    // labels count from 1, so row 1 reads "2".
    s.w.league.DefenderRank = 1;
    s.w.league.ChallengerPos = 2;
    s.w.league.LeagueForm.F1ChallengeOption = "F1 Challenge League";
    sharing::ShowLeagueForm(s.w);
    sharing::F1ChallengeOption_Click(s.w);
    ui::LeagueForm* f = s.windows.leagueForm();
    QVERIFY(f != nullptr);
    QVERIFY(f->isVisible());
    QCOMPARE(f->windowTitle(), QString("League Table"));
    QCOMPARE(f->F1ChallengeOption()->text(), QString("F1 Challenge League"));
    QVERIFY(f->F1ChallengeOption()->isChecked());
    QCOMPARE(f->Robname1(0)->text(), QString("Top"));
    QVERIFY(f->Robname1(2)->isVisible());
    QVERIFY(!f->Robname1(3)->isVisible());
    QVERIFY(!f->Label2(3)->isVisible());
    QCOMPARE(f->Label2(1)->text(), QString("2"));
    QVERIFY(!f->Robname1(0)->autoFillBackground());
    QVERIFY(f->Robname1(1)->autoFillBackground());  // the defender, highlighted
    QVERIFY(f->Robname1(2)->autoFillBackground());  // the challenger in the ladder
    QCOMPARE(f->Robname1(30)->text(), QString("Climber"));

    // The challengers reuse the ladder's rows. With one waiting, row 1 must be hidden and must
    // also lose the defender's highlight.
    QTest::mouseClick(f->ChallengersOption(), Qt::LeftButton);
    QVERIFY(!s.w.league.LeagueForm.ladderShown);
    QVERIFY(f->ChallengersOption()->isChecked());
    QCOMPARE(f->Robname1(0)->text(), QString("Waiting"));
    QVERIFY(!f->Robname1(1)->isVisible());
    QVERIFY(!f->Robname1(1)->autoFillBackground());

    QTest::mouseClick(f->F1ChallengeOption(), Qt::LeftButton);
    QVERIFY(s.w.league.LeagueForm.ladderShown);
    QCOMPARE(f->Robname1(1)->text(), QString("Defender"));
  }

  void resetRunsStartNewOnlyWhenTheUserAgrees() {
    Scene s;
    int starts = 0;
    s.windows.SetStartNew([&starts] { ++starts; });
    sharing::ShowLeagueForm(s.w);
    ui::LeagueForm* f = s.windows.leagueForm();
    // One answer is used up per "Reset": the first trigger gets No and leaves the count at 0, the
    // second gets Yes and raises it to 1.
    s.prompt.answers = {platform::Answer::No, platform::Answer::Yes};
    f->ResetAction()->trigger();
    QCOMPARE(starts, 0);
    f->ResetAction()->trigger();
    QCOMPARE(starts, 1);
    QCOMPARE(QString::fromStdString(s.prompt.shown.back().title), QString("Reset League"));
  }
};

// Creates the QApplication before any test runs, which the widgets in Scene need. The moc include
// after it is required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(ContestWindowsTest)
#include "contest_windows_test.moc"
