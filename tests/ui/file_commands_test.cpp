// The main window's file commands with a scripted file dialog: loading, saving with and
// without mutation details, inserting and saving organisms, saving DNA, cancelling each
// dialog, and the failures with their messages.
#include <QtTest>
#include <string>
#include <vector>

#include "engine/digest.h"
#include "engine/sim_control.h"
#include "model/settings.h"
#include "model/world.h"
#include "storage/organism_file.h"
#include "storage/paths.h"
#include "storage/robot_record.h"
#include "storage/sim_file.h"
#include "ui/main/main_window.h"
#include "tests/ui/sample_world.h"
#include "ui/main/qt_prompt.h"

using model::kFalse;
using model::kTrue;

namespace {

// A scripted dialog that also keeps the folders and filters it was opened with.
class Dialogs : public platform::ScriptedPrompt {
 public:
  // These two grow together, one entry for a file dialog opened, cancelled ones included. Clearing
  // shown does not clear them, so after that their indexes no longer go with Titles().
  std::vector<std::string> folders;
  std::vector<std::string> filters;
  // Notes the arguments and leaves the answer to the base class, which takes it from the scripted
  // files and records the dialog in shown.
  std::optional<std::string> OpenFile(const std::string& title, const std::string& dir,
                                      const std::string& filter) override {
    folders.push_back(dir);
    filters.push_back(filter);
    return ScriptedPrompt::OpenFile(title, dir, filter);
  }
  std::optional<std::string> SaveFile(const std::string& title, const std::string& dir, const std::string& filter,
                                      const std::string& name, platform::Overwrite overwrite) override {
    folders.push_back(dir);
    filters.push_back(filter);
    return ScriptedPrompt::SaveFile(title, dir, filter, name, overwrite);
  }
  // The titles of the file dialogs in the order they were opened. Questions and messages are also
  // kept in shown and are left out here.
  std::vector<std::string> Titles() const {
    std::vector<std::string> out;
    for (const auto& s : shown)
      if (s.kind == Shown::OpenFile || s.kind == Shown::SaveFile) out.push_back(s.title);
    return out;
  }
};

// Turns a path in Qt's form into the form the storage functions and the scripted dialog answers
// use. Expected folders and window titles are compared with the plain Path() instead, since the
// window hands those out in native form.
std::string Stored(const QString& native) { return storage::StoredPath(native.toLocal8Bit().toStdString()); }

// A main window over a program folder holding "saves" and "robots", running a small world of
// foragers and vegetables, not yet in its main loop.
struct Program {
  // The order of these members matters. The world inside m keeps a pointer to dialogs, so dialogs
  // is declared first and destroyed after the window; w refers into m and must follow it; dir
  // comes first so that the folder outlasts them all.
  QTemporaryDir dir;
  Dialogs dialogs;
  ui::MDIForm1 m;
  model::World& w = m.world();

  Program() {
    QDir(dir.path()).mkpath("saves");
    QDir(dir.path()).mkpath("robots");
    // The prompt and the program folder are set before the form loads and the simulation starts,
    // so that whatever these steps ask or look up goes to the script and the temporary folder.
    w.prompt = &dialogs;
    w.MainDir = Stored(dir.path());
    m.form1()->afterPass = [this] { m.form1()->RequestQuit(); };  // a loaded world runs one pass
    m.form1()->resize(400, 300);
    m.form1()->Form_Load();
    vztest::SetUpSampleWorld(w, Stored(QString(VZ_ASSETS) + "/robots"), {8000, 6000, 5, 4, 4});
    engine::StartSimulation(w);
    // The simulation counts as running although no loop turns. The test with damaged files checks
    // that a failed load leaves this on.
    w.Active = kTrue;
  }
  QString Path(const QString& rel) const { return dir.filePath(rel); }
  std::string StoredPath(const QString& rel) const { return Stored(Path(rel)); }
  // Counts the slots in use and does not trust the highest slot as a number of robots, because
  // dead robots can leave gaps below it.
  int LiveRobots() const {
    int n = 0;
    for (int i = 1; i <= w.HighestRobotSlot; ++i) n += w.RobotArray[i].exist != kFalse ? 1 : 0;
    return n;
  }
  // The files in the two folders the dialogs open in, with the folder in front of the name;
  // anything written elsewhere is not seen.
  QStringList Files() const {
    QStringList out;
    for (const char* sub : {"saves", "robots"})
      for (const QString& f : QDir(Path(sub)).entryList(QDir::Files)) out << QString(sub) + "/" + f;
    return out;
  }
  QStringList Species() const {
    QStringList out;
    for (int i = 0; i < m.Combo1->count(); ++i) out << m.Combo1->itemText(i);
    return out;
  }
};

// The mutation log of the first live robot of a simulation file.
std::string FirstMutationLog(const std::string& stored) {
  // A world of its own, so that reading the file back does not disturb the one under test.
  model::World r;
  storage::LoadSimulation(r, stored);
  for (int i = 1; i <= r.HighestRobotSlot; ++i)
    if (r.RobotArray[i].exist != kFalse) return r.RobotArray[i].mutDetails;
  // A text that no log in these tests has, so a file without robots cannot pass for one with an
  // empty log.
  return "(no robot)";
}

}  // namespace

class FileCommandsTest : public QObject {
  Q_OBJECT
 private slots:
  // The input is made of pairs, label|patterns. The pattern in the label's own brackets is dropped
  // in favour of the real ones, semicolons become spaces, and the pairs are joined with ";;", as
  // Qt's file dialogs expect.
  void filtersInQtsForm() {
    QCOMPARE(ui::QtFilter("Simulation(*.sim)|*.sim"), QString("Simulation (*.sim)"));
    QCOMPARE(ui::QtFilter("Organism file(*.gnm)|*.gnm"), QString("Organism file (*.gnm)"));
    QCOMPARE(ui::QtFilter("Pictures|*.bmp;*.jpg|All (*.*)|*.*"), QString("Pictures (*.bmp *.jpg);;All (*.*)"));
  }

  void loadSimulation() {
    Program p;
    storage::SaveSimulation(p.w, p.StoredPath("saves/a.sim"));
    const int robots = p.LiveRobots();
    // Changing the width and the trace switch after saving makes the load visible: the world in
    // memory already equals the file otherwise. The width must come back as 8000, and the trace
    // must be off.
    p.w.SimOpts.FieldWidth = 1000;  // the loaded file brings its own
    p.w.inspection.ConsoleTrace = kTrue;
    p.dialogs.files = {p.StoredPath("saves/a.sim")};
    // No main loop is running, so the click loads at once and then runs the world until afterPass
    // asks it to quit after one pass.
    p.m.loadsim_Click();
    QCOMPARE(p.dialogs.Titles(), std::vector<std::string>{"Load simulation"});
    QCOMPARE(p.dialogs.folders.at(0), p.Path("saves").toStdString());
    QCOMPARE(p.dialogs.filters.at(0), std::string("Simulation(*.sim)|*.sim"));
    QVERIFY(p.dialogs.Messages().empty());
    QCOMPARE(p.w.SimOpts.FieldWidth, 8000);
    QCOMPARE(p.w.visiblew, 8000.0f);
    QCOMPARE(p.LiveRobots(), robots);
    QCOMPARE(p.w.inspection.ConsoleTrace, kFalse);
    QCOMPARE(p.m.windowTitle(), "VozizIdur 2.43r " + p.Path("saves/a.sim"));
    QCOMPARE(p.Species(), (QStringList{"Forager.txt", "Sunflower.txt"}));
    // The species box is not emptied first: a second load lists the species again.
    p.dialogs.files = {p.StoredPath("saves/a.sim")};
    p.m.loadsim_Click();
    QCOMPARE(p.Species(), (QStringList{"Forager.txt", "Sunflower.txt", "Forager.txt", "Sunflower.txt"}));
  }

  // A name with letters beyond ASCII shows in the title as the file system spells it.
  void theTitleShowsTheFileNameAsTheFileSystemSpellsIt() {
    Program p;
    // The two letters go through the local 8-bit encoding and the stored form on the way in, and
    // the title must show the same QString that went in.
    const QString name = QString::fromUtf8("saves/W\u00f6rld \u03a9.sim");
    storage::SaveSimulation(p.w, p.StoredPath(name));
    p.dialogs.files = {p.StoredPath(name)};
    p.m.loadsim_Click();
    QVERIFY(p.dialogs.Messages().empty());
    QCOMPARE(p.m.windowTitle(), "VozizIdur 2.43r " + p.Path(name));
  }

  // A loaded field of other proportions is drawn narrower: the strips beside it, which showed
  // the old field, are painted as margins anew.
  void aLoadOfOtherProportionsPaintsTheMarginsAnew() {
    Program p;
    model::World square;
    // Made in a separate world and saved, so the window still shows its own 8000 x 6000 field, and
    // a square one arrives only with the load.
    vztest::SetUpSampleWorld(square, Stored(QString(VZ_ASSETS) + "/robots"), {6000, 6000, 5, 4, 4});
    engine::StartSimulation(square);
    storage::SaveSimulation(square, p.StoredPath("saves/square.sim"));
    ui::Form1& f = *p.m.form1();
    // A hidden widget gets no paint events, so the window has to be on screen here.
    p.m.show();
    struct Paints : QObject {
      QRegion painted;
      // Adds up the painted regions, since the margins may be covered by several paint events.
      // Returning false lets the form handle the event as usual.
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
      }
    } paints;
    f.installEventFilter(&paints);
    // Lets the first drawing finish. Its paint events cover the strips as well and would satisfy
    // the checks below without any load, which is why the region is emptied before the file is
    // opened.
    f.Redraw();
    QTest::qWait(100);
    const QRect wide = f.fieldArea();
    paints.painted = QRegion();
    p.dialogs.files = {p.StoredPath("saves/square.sim")};
    p.m.loadsim_Click();
    QVERIFY(p.dialogs.Messages().empty());
    const QRect narrow = f.fieldArea();
    QVERIFY(narrow.left() > wide.left());
    // The strip between the old and the new left edge. Painting happens later from the event loop,
    // so the check is repeated until it holds or times out.
    QTRY_VERIFY(paints.painted.contains(QRect(wide.left(), narrow.top(), narrow.left() - wide.left(), narrow.height())));
    // QRect::right() is the last column inside. With narrow ending at 299 and wide at 349, the
    // strip starts at 300 and is 349 - 299 = 50 wide.
    QTRY_VERIFY(paints.painted.contains(QRect(narrow.right() + 1, narrow.top(), wide.right() - narrow.right(), narrow.height())));
  }

  void aDamagedFileLeavesTheRunningSimulationAsItWas() {
    Program p;
    storage::SaveSimulation(p.w, p.StoredPath("saves/good.sim"));
    QFile good(p.Path("saves/good.sim"));
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    QFile cut(p.Path("saves/cut.sim"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // The first third of a good file: its beginning is valid, so the load fails only after it has
    // started reading.
    cut.write(bytes.left(bytes.size() / 3));
    cut.close();
    p.m.setWindowTitle("before");
    // A digest of the world stands for its whole state: a load that had put even part of the file
    // into the running world would change it.
    const uint64_t digest = engine::WorldDigest(p.w);
    for (const char* name : {"saves/cut.sim", "saves/missing.sim"}) {
      // Messages() goes through everything shown so far, so the list is emptied to count the
      // messages of this file alone.
      p.dialogs.shown.clear();
      p.dialogs.files = {p.StoredPath(name)};
      p.m.loadsim_Click();
      const std::vector<std::string> messages = p.dialogs.Messages();
      QCOMPARE(messages.size(), size_t(1));
      // The text starts with a fixed sentence; the cause after it is not compared, only that it
      // names the file in native form.
      QVERIFY2(messages[0].rfind("The simulation could not be loaded.  ", 0) == 0, messages[0].c_str());
      QVERIFY2(messages[0].find(p.Path(name).toStdString()) != std::string::npos, messages[0].c_str());
      QCOMPARE(engine::WorldDigest(p.w), digest);
      QCOMPARE(p.w.Active, kTrue);
      QCOMPARE(p.m.windowTitle(), QString("before"));
      // The species box is filled by a successful load, so it must still be empty.
      QCOMPARE(p.m.Combo1->count(), 0);
    }
  }

  void aLoadDuringTheMainLoopReplacesTheWorldBetweenCycles() {
    Program p;
    storage::SaveSimulation(p.w, p.StoredPath("saves/a.sim"));
    const int32_t saved = p.w.SimOpts.TotalCycles;
    // A count far from the saved one, so that the cycles after the load show which world is
    // running.
    p.w.SimOpts.TotalCycles = 5000;
    ui::Form1& f = *p.m.form1();
    int passes = 0;
    int32_t afterLoad = 0;
    // Replaces the quitting hook from Program, since this test needs several passes. The load is
    // asked for in pass 3, from inside the loop, where replacing the world at once would pull it
    // from under the running cycle.
    f.afterPass = [&] {
      ++passes;
      if (passes == 3) {
        p.dialogs.files = {p.StoredPath("saves/a.sim")};
        p.m.loadsim_Click();  // queued: the loop runs it at its next pass
        QVERIFY(p.dialogs.Titles().empty());
      }
      if (passes == 4) afterLoad = p.w.SimOpts.TotalCycles;
      if (passes == 6) f.RequestQuit();
    };
    f.MainLoop();
    QCOMPARE(passes, 6);
    QCOMPARE(p.dialogs.Titles().size(), size_t(1));
    // The pass after the load ran the loaded world's first cycle; the one loop went on with it.
    QCOMPARE(afterLoad, saved + 1);
    // Passes 4, 5 and 6 ran one cycle each on the loaded world, so it stands three above the saved
    // count.
    QCOMPARE(p.w.SimOpts.TotalCycles, saved + 3);
  }

  void cancellingAnyDialogIsSilent() {
    Program p;
    // With no robot selected, saving an organism ends in a message without a dialog; a live one is
    // selected so that the organism and DNA commands get as far as their dialogs.
    p.w.SelectedRobot = 1;
    const uint64_t digest = engine::WorldDigest(p.w);
    // No files are scripted in this test, so the dialogs come back cancelled.
    p.m.loadsim_Click();
    p.m.SaveSim_Click();
    p.m.SaveSimWithoutMutations_Click();
    p.m.SaveSimulationAs();
    p.m.inssp_Click();
    p.m.saveorg_Click();
    p.m.sdna_Click();
    QCOMPARE(p.dialogs.Titles(), (std::vector<std::string>{"Load simulation", "Save simulation", "Save simulation",
                                                            "Save simulation", "Load organism", "Save organism",
                                                            "Save DNA"}));
    QVERIFY(p.dialogs.Messages().empty());
    QVERIFY(p.Files().isEmpty());
    QCOMPARE(engine::WorldDigest(p.w), digest);
    QCOMPARE(p.w.SelectedRobot, int16_t(1));
  }

  void saveSimulationWithAndWithoutMutationDetails() {
    Program p;
    // Gives the slots a known log, so whichever live robot comes first in the file has the text to
    // look for.
    for (int i = 1; i <= p.w.HighestRobotSlot; ++i) p.w.RobotArray[i].mutDetails = "point mutation at 3";
    p.dialogs.files = {p.StoredPath("saves/plain.sim")};
    p.m.SaveSimWithoutMutations_Click();
    QCOMPARE(p.dialogs.folders.at(0), p.Path("saves").toStdString());
    QCOMPARE(p.dialogs.filters.at(0), std::string("Simulation(*.sim)|*.sim"));
    QCOMPARE(FirstMutationLog(p.StoredPath("saves/plain.sim")), std::string(storage::kMutationsRemovedText));
    // The switch stays: the simulation written at exit leaves the details out as well, and so
    // does the toolbar's save.
    QCOMPARE(p.w.SaveWithoutMutations, kTrue);
    storage::SaveSimulation(p.w, p.StoredPath("saves/lastexit.sim"));
    QCOMPARE(FirstMutationLog(p.StoredPath("saves/lastexit.sim")), std::string(storage::kMutationsRemovedText));
    p.dialogs.files = {p.StoredPath("saves/toolbar.sim")};
    p.m.SaveSimulationAs();
    QCOMPARE(FirstMutationLog(p.StoredPath("saves/toolbar.sim")), std::string(storage::kMutationsRemovedText));
    // "Save Simulation" switches it off again.
    p.dialogs.files = {p.StoredPath("saves/full.sim")};
    p.m.SaveSim_Click();
    QCOMPARE(p.w.SaveWithoutMutations, kFalse);
    QCOMPARE(FirstMutationLog(p.StoredPath("saves/full.sim")), std::string("point mutation at 3"));
    QVERIFY(p.dialogs.Messages().empty());
  }

  void aFailedSaveSaysWhy() {
    Program p;
    // The folder "nowhere" does not exist, and the file cannot be created in it.
    p.dialogs.files = {p.StoredPath("nowhere/a.sim")};
    p.m.SaveSim_Click();
    const std::vector<std::string> messages = p.dialogs.Messages();
    QCOMPARE(messages.size(), size_t(1));
    QVERIFY2(messages[0].rfind("Saving sim failed.  ", 0) == 0, messages[0].c_str());
    // Longer than the fixed opening, which means that a reason follows it.
    QVERIFY(messages[0].size() > std::string("Saving sim failed.  ").size());
  }

  void saveAndInsertAnOrganism() {
    Program p;
    const int16_t n = 1;
    p.w.SelectedRobot = n;
    const std::string name = p.w.RobotArray[n].FName;
    p.dialogs.files = {p.StoredPath("robots/one.gnm")};
    p.m.saveorg_Click();
    QCOMPARE(p.dialogs.folders.at(0), p.Path("robots").toStdString());
    QCOMPARE(p.dialogs.filters.at(0), std::string("Organism file(*.gnm)|*.gnm"));
    QVERIFY(QFileInfo(p.Path("robots/one.gnm")).size() > 0);

    // Inserted at a random point of the view.
    p.w.ScaleLeft = 1000;
    p.w.ScaleTop = 500;
    p.w.ScaleWidth = 3000;
    p.w.ScaleHeight = 2000;
    const int before = p.LiveRobots();
    p.dialogs.files = {p.StoredPath("robots/one.gnm")};
    p.m.inssp_Click();
    QCOMPARE(p.dialogs.Titles().back(), std::string("Load organism"));
    QCOMPARE(p.dialogs.folders.back(), p.Path("robots").toStdString());
    QCOMPARE(p.LiveRobots(), before + 1);
    // The robot in the highest slot is taken for the inserted one; its name and position confirm
    // it.
    const model::Robot& made = p.w.RobotArray[p.w.HighestRobotSlot];
    QCOMPARE(made.FName, name);
    QVERIFY(made.pos.x >= 1000 && made.pos.x <= 4000);
    QVERIFY(made.pos.y >= 500 && made.pos.y <= 2500);
    QVERIFY(p.dialogs.Messages().empty());

    // A view that reaches past the 8000 x 6000 field (the zoom lock; an origin kept from an
    // earlier view): the point is taken in its part inside the field.
    struct View {
      float left, top, width, height;
      float xLow, xHigh, yLow, yHigh;
    };
    // The ranges are the overlap of view and field. The second view spans 5000..13000 by
    // 4000..10000, which leaves 5000..8000 by 4000..6000. The third ends at x = -12000 and
    // overlaps nothing, so the whole field is used.
    const View views[] = {{-4000, -3000, 16000, 12000, 0, 8000, 0, 6000},
                          {5000, 4000, 8000, 6000, 5000, 8000, 4000, 6000},
                          {-20000, 0, 8000, 6000, 0, 8000, 0, 6000}};  // none of it: the field
    for (const View& v : views) {
      p.w.ScaleLeft = v.left;
      p.w.ScaleTop = v.top;
      p.w.ScaleWidth = v.width;
      p.w.ScaleHeight = v.height;
      // The point is random, so a single try could land inside by luck; ten make a wrong range
      // likely to show.
      for (int i = 0; i < 10; ++i) {
        p.dialogs.files = {p.StoredPath("robots/one.gnm")};
        p.m.inssp_Click();
        const model::Robot& r = p.w.RobotArray[p.w.HighestRobotSlot];
        QVERIFY2(r.pos.x >= v.xLow && r.pos.x <= v.xHigh, qPrintable(QString::number(r.pos.x)));
        QVERIFY2(r.pos.y >= v.yLow && r.pos.y <= v.yHigh, qPrintable(QString::number(r.pos.y)));
      }
    }
    p.w.ScaleLeft = 1000;
    p.w.ScaleTop = 500;
    p.w.ScaleWidth = 3000;
    p.w.ScaleHeight = 2000;
    // Counted after the insertions above, as the number that the refused files must leave
    // unchanged.
    const int placed = p.LiveRobots();

    // A file that holds no organism inserts nothing and says what is wrong with which file.
    QFile bad(p.Path("robots/bad.gnm"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The length is given because the second byte is zero: taken as a C string, the data would end
    // after one byte.
    bad.write("\x05\x00junk", 6);
    bad.close();
    const struct {
      const char* file;
      const char* problem;
    } refused[] = {{"robots/bad.gnm", "The file ends early"}, {"robots/gone.gnm", "File not found"}};
    for (const auto& c : refused) {
      p.dialogs.shown.clear();
      p.dialogs.files = {p.StoredPath(c.file)};
      p.m.inssp_Click();
      QCOMPARE(p.LiveRobots(), placed);
      // Exactly one message, made of a fixed opening, the problem, and the path in native form,
      // ended by a full stop.
      QCOMPARE(p.dialogs.Messages(), std::vector<std::string>{"Organism not inserted.  " + std::string(c.problem) +
                                                              ": " + p.Path(c.file).toStdString() + "."});
    }

    // Without a live selected robot nothing is written.
    p.w.SelectedRobot = 0;
    p.dialogs.files = {p.StoredPath("robots/none.gnm")};
    p.m.saveorg_Click();
    QVERIFY(!QFile::exists(p.Path("robots/none.gnm")));
    // Only the last message is looked at, because the one about the missing organism file is still
    // in the list.
    QCOMPARE(p.dialogs.Messages().back(), std::string("Organism not saved"));
  }

  void saveRobotDnaAndRenameTheRobot() {
    Program p;
    p.w.SelectedRobot = 2;
    p.dialogs.files = {p.StoredPath("robots/Mine.txt")};
    // The answer to the question that follows a successful save. Only one is scripted, as the
    // second save below fails.
    p.dialogs.answers = {platform::Answer::Yes};
    p.m.sdna_Click();
    QCOMPARE(p.dialogs.Titles(), std::vector<std::string>{"Save DNA"});
    QCOMPARE(p.dialogs.folders.at(0), p.Path("robots").toStdString());
    QCOMPARE(p.dialogs.filters.at(0), std::string("DNA file(*.txt)|*.txt"));
    QVERIFY(QFileInfo(p.Path("robots/Mine.txt")).size() > 0);
    // The closing question, answered Yes.
    bool asked = false;
    // Questions are not among Messages(), so this one is looked for in shown. Its text must
    // contain the file name alone, without the folder.
    for (const auto& s : p.dialogs.shown)
      if (s.kind == platform::ScriptedPrompt::Shown::Question)
        asked = s.text == "Do you want to change robot's name to Mine.txt ?";
    QVERIFY(asked);
    // The new name is the chosen file's name with its extension.
    QCOMPARE(p.w.RobotArray[2].FName, std::string("Mine.txt"));
    QVERIFY(p.dialogs.Messages().empty());

    // A file that cannot be written.
    p.dialogs.files = {p.StoredPath("nowhere/Mine.txt")};
    // Called directly instead of through the menu. Unlike a failed simulation save, the message
    // gives no reason.
    p.m.SaveRobotDna();
    QCOMPARE(p.dialogs.Messages(), std::vector<std::string>{"DNA not saved"});
  }
};

QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
