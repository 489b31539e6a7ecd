// The desktop program as a whole, run in a subprocess from a temporary program folder: the
// command-line file, cycles of the main loop, a screenshot and the fatal-error path.
#include <QtTest>

#include "model/settings.h"
#include "model/world.h"
#include "storage/paths.h"
#include "engine/sim_control.h"
#include "storage/sim_file.h"
#include "tests/ui/program_fixture.h"
#include "ui/main/main_window.h"

namespace {

using vztest::Stored;
using vztest::WriteSimulation;

// A program folder with its own copy of the program and, unless asked not to, the settings
// folder (without it start-up asks whether to make one).
struct ProgramDir {
  // The folder and everything the program wrote into it are deleted when this object goes out of
  // scope, so results must be read while it is alive.
  QTemporaryDir dir;
  QString program;
  explicit ProgramDir(bool settingsFolder = true) {
    program = dir.filePath("vozizidur");
    QFile::copy(VZ_PROGRAM, program);
    // The copy needs the execute permission of the built program, or it could not be started.
    QFile::setPermissions(program, QFile::permissions(VZ_PROGRAM));
    if (settingsFolder) QDir(dir.path()).mkpath("settings");
  }
  QString Path(const QString& rel) const { return dir.filePath(rel); }
};

// `exitCode` means something only when `finished` is true, so the tests check `finished` first.
struct Outcome {
  int exitCode = -1;
  bool finished = false;
  QString log;
};

// Starts the program, waits for it to end and then reads back the prompts it logged. `env` holds
// the VZ_TEST_ variables that steer this run.
Outcome Run(const ProgramDir& d, const QStringList& args, const QMap<QString, QString>& env) {
  QProcess p;
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  e.insert("QT_QPA_PLATFORM", "offscreen");
  const QString log = d.Path("prompts.log");
  e.insert("VZ_TEST_PROMPT_LOG", log);
  // Without this, a value inherited from the caller's environment would reach the program.
  if (!env.contains("VZ_TEST_ANSWERS")) e.insert("VZ_TEST_ANSWERS", "");
  // Inserted last, so that the test's own entries replace the defaults above.
  for (auto it = env.begin(); it != env.end(); ++it) e.insert(it.key(), it.value());
  p.setProcessEnvironment(e);
  p.setWorkingDirectory(d.dir.path());
  p.start(d.program, args);
  Outcome o;
  // Waits at most two minutes; the result is also false when the program could not be started.
  o.finished = p.waitForFinished(120000);
  if (!o.finished) p.kill();
  o.exitCode = p.exitCode();
  // The log stays empty when the file cannot be opened, for example because no prompt was logged.
  QFile f(log);
  if (f.open(QIODevice::ReadOnly)) o.log = QString::fromLatin1(f.readAll());
  return o;
}

// Loads a saved simulation into a fresh world and returns its cycle counter; with `robots` given,
// it also counts the occupied slots, which start at 1.
int32_t CyclesIn(const QString& nativePath, int* robots = nullptr) {
  model::World w;
  storage::LoadSimulation(w, Stored(nativePath));
  if (robots != nullptr) {
    *robots = 0;
    for (int n = 1; n <= w.HighestRobotSlot; ++n) *robots += w.RobotArray[n].exist != model::kFalse ? 1 : 0;
  }
  return w.SimOpts.TotalCycles;
}

}  // namespace

// Apart from the first, each test launches the program in a folder of its own, so none depends on
// what another left behind.
class ProgramTest : public QObject {
  Q_OBJECT
 private slots:
  void commandLineFile() {
    struct Case {
      const char* args;
      const char* file;
    };
    // Quotes are dropped and slashes become backslashes. A bare name is looked up in the saves
    // folder, while a name with a folder part is kept as given, even a relative one.
    const Case cases[] = {
        {"start.sim", "\\main\\saves\\start.sim"},
        {"\"start.sim\"", "\\main\\saves\\start.sim"},
        {"\"C:\\My Sims\\a.sim\"", "C:\\My Sims\\a.sim"},
        {"/tmp/my sims/a.sim", "\\tmp\\my sims\\a.sim"},
        {"sub/a.sim", "sub\\a.sim"},
    };
    for (const Case& c : cases) QCOMPARE(ui::CommandLineFile("\\main", c.args), std::string(c.file));
  }

  void opensTheCommandLineFileAndRunsCycles() {
    ProgramDir d;
    QDir(d.dir.path()).mkpath("saves");
    const int32_t before = WriteSimulation(d.Path("saves/start.sim"));
    const Outcome o = Run(d, {"start.sim"},
                          {{"VZ_TEST_STOP_AFTER", "5"},
                           {"VZ_TEST_SAVE", d.Path("after.sim")},
                           {"VZ_TEST_GRAB", d.Path("shot.png")}});
    QVERIFY(o.finished);
    QCOMPARE(o.exitCode, 0);
    int robots = 0;
    // The counter continues from the loaded file: one saved at cycle N must come out at exactly N
    // + 5.
    QCOMPARE(CyclesIn(d.Path("after.sim"), &robots), before + 5);
    QVERIFY(robots > 0);
    QVERIFY(!QImage(d.Path("shot.png")).isNull());
  }

  void quotedFullPathWithBlanks() {
    ProgramDir d;
    QDir(d.dir.path()).mkpath("my sims");
    const int32_t before = WriteSimulation(d.Path("my sims/start.sim"));
    const QString full = d.Path("my sims/start.sim");
    // The shell splits the path at its blank; the program joins the arguments again.
    const QStringList args = {"\"" + full.section(' ', 0, 0), full.section(' ', 1) + "\""};
    const Outcome o = Run(d, args, {{"VZ_TEST_STOP_AFTER", "2"}, {"VZ_TEST_SAVE", d.Path("after.sim")}});
    QVERIFY(o.finished);
    QCOMPARE(o.exitCode, 0);
    QCOMPARE(CyclesIn(d.Path("after.sim")), before + 2);
  }

  void refusedSettingsFolderEndsWithoutWriting() {
    ProgramDir d(false);
    QDir(d.dir.path()).mkpath("saves");
    WriteSimulation(d.Path("saves/lastexit.sim"));
    QFile sim(d.Path("saves/lastexit.sim"));
    QVERIFY(sim.open(QIODevice::ReadOnly));
    // Kept to show byte for byte that the refused start left the last simulation alone.
    const QByteArray before = sim.readAll();
    sim.close();
    const Outcome o = Run(d, {}, {{"VZ_TEST_ANSWERS", "Cancel"}});
    QVERIFY(o.finished);
    QCOMPARE(o.exitCode, 1);
    QVERIFY(o.log.contains("Cannot find the Settings Directory."));
    QVERIFY(o.log.contains("Vozizidur cannot continue.  Program will exit."));
    QVERIFY(!QDir(d.Path("settings")).exists());
    QVERIFY(sim.open(QIODevice::ReadOnly));
    QCOMPARE(sim.readAll(), before);
  }

  void closedFromTheWindowSavesBothFiles() {
    ProgramDir d;
    QDir(d.dir.path()).mkpath("saves");
    const int32_t before = WriteSimulation(d.Path("saves/start.sim"));
    const Outcome o = Run(d, {"start.sim"}, {{"VZ_TEST_CLOSE_AFTER", "3"}, {"VZ_TEST_ANSWERS", "Yes"}});
    QVERIFY(o.finished);
    QCOMPARE(o.exitCode, 0);
    QVERIFY(o.log.contains("question\tWarning!\tAre you sure you want to quit?"));
    QVERIFY(QFile::exists(d.Path("settings/lastexit.set")));
    // A lower bound, unlike the exact count after VZ_TEST_STOP_AFTER: cycles beyond the third do
    // not fail the test.
    QVERIFY(CyclesIn(d.Path("saves/lastexit.sim")) >= before + 3);
  }

  void errorSavesErrorSimAndEnds() {
    ProgramDir d;
    QDir(d.dir.path()).mkpath("saves");
    const int32_t before = WriteSimulation(d.Path("saves/start.sim"));
    // The failure at cycle 3 comes well before the stop at 50, which only bounds the run if the
    // failure does not end it.
    const Outcome o = Run(d, {"start.sim"}, {{"VZ_TEST_FAIL_AT", "3"}, {"VZ_TEST_STOP_AFTER", "50"}});
    QVERIFY(o.finished);
    QCOMPARE(o.exitCode, 1);
    QVERIFY(o.log.contains("Error. Test failure at cycle 3.  Saving sim in saves directory as error.sim"));
    // The saves folder exists, so nothing has to be asked before error.sim is written.
    QVERIFY(!o.log.contains("question"));
    QCOMPARE(CyclesIn(d.Path("saves/error.sim")), before + 3);
  }

  void errorWithoutSavesFolder() {
    for (const char* answer : {"Cancel", "OK"}) {
      // A new folder for each answer, since OK creates the saves folder that the question needs to
      // be absent.
      ProgramDir d;
      QDir(d.dir.path()).mkpath("elsewhere");
      const int32_t before = WriteSimulation(d.Path("elsewhere/start.sim"));
      // The full path is needed because a bare name would be looked for in the saves folder.
      const Outcome o = Run(d, {d.Path("elsewhere/start.sim")},
                            {{"VZ_TEST_FAIL_AT", "2"}, {"VZ_TEST_ANSWERS", answer}});
      QVERIFY(o.finished);
      QCOMPARE(o.exitCode, 1);
      QVERIFY(o.log.contains("Cannot find the Saves Directory to save error.sim.  \nWould you like me to create one?   "
                             "\n\nIf this is a new install, choose OK."));
      if (QString(answer) == "Cancel") {
        QVERIFY(o.log.contains("Exiting without saving error.sim."));
        QVERIFY(!QDir(d.Path("saves")).exists());
      } else {
        QVERIFY(!o.log.contains("Exiting without saving"));
        // Loading error.sim also proves that the folder was created.
        QCOMPARE(CyclesIn(d.Path("saves/error.sim")), before + 2);
      }
    }
  }
};

QTEST_MAIN(ProgramTest)
#include "program_test.moc"
