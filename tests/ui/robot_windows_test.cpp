// The windows on one robot: the information window's labels and panes and its close box, the
// console window driven by keys and buttons, the gene activations' strips, the family-ties
// window's counts and drawings, and the family tree drawn on the field.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include "engine/robot_table.h"
#include "model/world.h"
#include "tests/inspect_scene.h"
#include "ui/inspect/family_window.h"
#include "ui/inspect/robot_windows.h"
#include "ui/main/host.h"
#include "ui/main/renderer.h"

using inspect::InfoField;

namespace {

// Builds one species from a two-gene program, starts the scene and then selects robot 1. The
// selection matters because ShowRobotInfo and OpenConsole are called without a robot number, and
// the tests read and change RobotArray[1] to match.
struct World {
  inspect_test::Scene s;
  World() {
    s.AddSpecies("Two.txt", inspect_test::kTwoGenes, 4);
    s.Start();
    s.w.SelectedRobot = 1;
  }
};

QString Text(QLabel* l) { return l->text(); }

// Compares channel by channel and accepts a difference of at most 39, so a wanted 255 takes 216
// but not 215. The slack absorbs blending at drawn edges, yet black, grey 128 and white stay
// distinct.
bool Near(const QColor& c, const QColor& want) {
  return std::abs(c.red() - want.red()) < 40 && std::abs(c.green() - want.green()) < 40 &&
         std::abs(c.blue() - want.blue()) < 40;
}

}  // namespace

// QtTest runs each private slot as a test of its own. The class has no fields, and every slot
// builds its own world, so the tests don't depend on their order.
class RobotWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void infoWindowShowsNumberFormsAndPlainNames() {
    World t;
    model::Robot& r = t.s.w.RobotArray[1];
    // The markup in the name is deliberate: a QLabel left to detect the format would render it as
    // bold text, so the label has to be set to plain text to show the tags literally.
    r.FName = "<b>Bold</b>.txt";
    r.nrg = 0.25f;
    r.venom = -0.5f;
    ui::RobotWindows windows(t.s.w, nullptr);
    windows.ShowRobotInfo();
    ui::datirob* f = windows.info().widget();
    QVERIFY(f != nullptr && f->isVisible());
    QCOMPARE(f->windowTitle(), QString("Robot data"));
    // At 15 twips to the pixel, 3255 / 15 = 217. The wide form with a pane open is 12645 / 15 =
    // 843.
    QCOMPARE(f->width(), 217);  // 3255 twips: the values only
    QCOMPARE(Text(f->valueLabel(InfoField::robfname)), QString("<b>Bold</b>.txt"));
    QCOMPARE(f->valueLabel(InfoField::robfname)->textFormat(), Qt::PlainText);
    // Numbers keep a leading place for the sign, a space when not negative, and drop the zero
    // before the point: 1 gives " 1", 0.25 gives " .25" and -0.5 gives "-.5".
    QCOMPARE(Text(f->valueLabel(InfoField::robnum)), QString(" 1"));
    QCOMPARE(Text(f->valueLabel(InfoField::robnrg)), QString(" .25"));
    QCOMPARE(Text(f->valueLabel(InfoField::robvenom)), QString("-.5"));
    QCOMPARE(Text(f->valueLabel(InfoField::robgene)), QString(" 2"));  // recounted on showing
    QCOMPARE(Text(f->valueLabel(InfoField::LastOwnLab)), QString("Self"));
    QCOMPARE(f->findChild<QLabel*>("rage")->text(), QString("Age (cycles)"));
    QCOMPARE(f->findChild<QLabel*>("UniqueIDLabel")->text(), QString("Unique ID"));

    // The refresh follows the robot.
    r.nrg = 1234.567f;
    // The energy was written straight into the robot, so the new text can only come from this call
    // reading it again. 1234.567 is shown rounded to two decimals.
    windows.InfoUpdate(1);
    QCOMPARE(Text(f->valueLabel(InfoField::robnrg)), QString(" 1234.57"));

    // "Descendants" counts only when clicked.
    QCOMPARE(Text(f->descendantsLabel()), QString("------"));
    // Parentage is recorded by unique ID, not by array index. This makes robot 3 a child of robot
    // 1, so the click has exactly one descendant to count.
    t.s.w.RobotArray[3].par = r.uniqueId;
    f->findChild<QPushButton*>("Command1")->click();
    QCOMPARE(Text(f->descendantsLabel()), QString(" 1"));
  }

  void closeBoxKeepsThePaneAndCloseDetailsRenamesTheButton() {
    World t;
    ui::RobotWindows windows(t.s.w, nullptr);
    windows.ShowRobotInfo();
    ui::datirob* f = windows.info().widget();
    f->findChild<QPushButton*>("MemoryCommand")->click();
    QCOMPARE(f->width(), 843);  // 12645 twips
    QVERIFY(f->memoryStateCheck()->isVisibleTo(f));
    QVERIFY(f->dnatext()->toPlainText().startsWith(" 1:\t"));
    f->memoryStateCheck()->click();
    QCOMPARE(t.s.w.inspection.datirob.ShowMemoryEarlyCycle, model::kTrue);

    // Closing only hides this window. The pointer f stays valid, and the width, the pane's text
    // and the check box must all survive until the next showing.
    f->close();
    QVERIFY(!f->isVisible());
    QVERIFY(!windows.InfoWindowVisible());
    windows.ShowRobotInfo();
    QCOMPARE(windows.info().widget(), f);  // the same window, as it was
    QCOMPARE(f->width(), 843);
    QVERIFY(f->dnatext()->toPlainText().startsWith(" 1:\t"));
    QVERIFY(f->memoryStateCheck()->isChecked());

    QPushButton* mut = f->findChild<QPushButton*>("MutDetails");
    QCOMPARE(mut->text(), QString("Mutations detail"));
    // Memory, mutations and DNA share the one text box, so each button replaces what the previous
    // one put there.
    mut->click();
    QCOMPARE(f->dnatext()->toPlainText(), QString("No mutations"));
    f->findChild<QPushButton*>("ShrinkWin")->click();
    QCOMPARE(f->width(), 217);
    QCOMPARE(mut->text(), QString("Mutation details->"));

    // Opening the DNA pane from the shrunken window must also hide the check box that belongs to
    // the memory pane.
    f->findChild<QPushButton*>("dnashow")->click();
    QVERIFY(f->dnatext()->toPlainText().contains("start"));
    QVERIFY(!f->memoryStateCheck()->isVisibleTo(f));
  }

  void consoleWindowTakesLinesAndKeys() {
    World t;
    // A fixed ID makes the window title predictable. Its two spaces before 57 are the title's own
    // and the number's sign place.
    t.s.w.RobotArray[1].uniqueId = 57;
    // Through the program's host, which routes what the engine writes to consoles.
    ui::Host host(t.s.w, nullptr);
    t.s.w.hooks = &host;
    ui::RobotWindows& windows = host.robotWindows();
    windows.OpenConsole();
    const model::ConsoleId id = inspect::RobotConsole(t.s.w, 1);
    ui::Consoleform* f = windows.consoles().Window(id);
    QVERIFY(f != nullptr && f->isVisible());
    QCOMPARE(f->windowTitle(), QString("Robot  57 console"));

    QTest::keyClicks(f->Text2(), "set .up 10");
    // Return submits the line: the entry box empties, the output repeats the command followed by
    // its result, and the value lands in memory cell 1.
    QTest::keyClick(f->Text2(), Qt::Key_Return);
    QCOMPARE(f->Text2()->text(), QString());
    QVERIFY(f->Text1()->toPlainText().endsWith("set .up 10\n 1-> 10"));
    QCOMPARE(t.s.w.RobotArray[1].mem[1], 10);

    // Up recalls the last submitted line, and Down from the newest entry goes back to an empty
    // box.
    QTest::keyClick(f->Text2(), Qt::Key_Up);
    QCOMPARE(f->Text2()->text(), QString("set .up 10"));
    QTest::keyClick(f->Text2(), Qt::Key_Down);
    QCOMPARE(f->Text2()->text(), QString());

    // The single-cycle picture button runs one cycle with the trace.
    const int32_t cycles = t.s.w.SimOpts.TotalCycles;
    f->button("cyclebut")->click();
    QCOMPARE(t.s.w.SimOpts.TotalCycles, cycles + 1);
    // The cycle count is already up when the click returns, but the text is awaited with the event
    // loop running, since it may reach the window later.
    QTRY_VERIFY(f->Text1()->toPlainText().endsWith("1 executed\n2 -"));

    // The box has to be empty here, because the check after the robot's death compares the whole
    // text, including its leading line break.
    f->button("ClearButton")->click();
    QCOMPARE(f->Text1()->toPlainText(), QString());

    // The robot dies: the console stays and says so.
    engine::KillRobot(t.s.w, 1);
    QTRY_COMPARE(f->Text1()->toPlainText(), QString("\nRobot has died."));

    // Closing the window ends the console.
    QPointer<ui::Consoleform> gone(f);
    f->close();
    QTRY_VERIFY(gone.isNull());
    // An ID of 0 means the robot has no console.
    QCOMPARE(inspect::RobotConsole(t.s.w, 1), 0);
    QVERIFY(windows.consoles().model().Find(id) == nullptr);
    // The host was declared after the world and is destroyed first, so the world must let go of
    // its pointer before the scope ends.
    t.s.w.hooks = nullptr;
  }

  void singleCycleIsRefusedDuringACycle() {
    World t;
    ui::RobotWindows windows(t.s.w, nullptr);
    bool mainCycle = true;
    // The flag is captured by reference, so changing mainCycle below changes the answer without
    // setting the link again.
    windows.link.MainCycleRunning = [&mainCycle] { return mainCycle; };
    // Set beforehand so that finding it false at the end shows that the accepted cycle switched
    // the trace off.
    t.s.w.inspection.ConsoleTrace = model::kTrue;
    const int32_t cycles = t.s.w.SimOpts.TotalCycles;
    QVERIFY(!windows.SingleCycle());
    QCOMPARE(t.s.w.SimOpts.TotalCycles, cycles);
    mainCycle = false;
    QVERIFY(windows.SingleCycle());
    QCOMPARE(t.s.w.SimOpts.TotalCycles, cycles + 1);
    QCOMPARE(t.s.w.inspection.ConsoleTrace, model::kFalse);
  }

  void geneStripsShowActivityAndBlankOnNoFocus() {
    model::World w;  // the window needs no robots
    ui::RobotWindows windows(w, nullptr);
    windows.ShowGeneActivations();
    ui::ActivForm* f = windows.genes().widget();
    QVERIFY(f != nullptr && f->isVisible());
    QCOMPARE(f->windowTitle(), QString("Genes Activations"));
    // Entry 0 is a filler, since genes count from 1: gene 1 is active (-1) and gene 2 is not.
    // Drawing three times lets gene 1's level build up to 49.
    for (int k = 0; k < 3; ++k) windows.DrawGeneActivations({0, -1, 0});
    QVERIFY(windows.GeneActivationWindowVisible());

    const QImage img = f->grab().toImage();
    const qreal dpr = f->devicePixelRatioF();
    // Turns window coordinates into image pixels, because the grabbed image is larger on a scaled
    // display: at a ratio of 2, point (10, 5) is read at (20, 10).
    auto at = [&](QPointF p) { return img.pixelColor((p * dpr).toPoint()); };
    const QRectF active = ui::ActivForm::ActiveStrip();
    const QRectF levels = ui::ActivForm::LevelStrip();
    // Two genes split the strip evenly, so half / 2 and half * 1.5 are the middles of their
    // columns: 50 and 150 for a width of 200.
    const double half = active.width() / 2;
    QVERIFY(Near(at(QPointF(half / 2, active.center().y())), QColor(0, 255, 0)));         // gene 1 ran
    QVERIFY(Near(at(QPointF(half * 1.5, active.center().y())), QColor(255, 0, 0)));       // gene 2 did not
    QVERIFY(Near(at(QPointF(half / 2, levels.bottom() - 3)), QColor(0, 255, 255)));       // level 49
    // The bar rises from the bottom. At level 49 it covers the lowest pixels but not the top,
    // which keeps the background blue.
    QVERIFY(Near(at(QPointF(half / 2, levels.top() + 3)), QColor(0, 0, 255)));
    QVERIFY(Near(at(QPointF(half * 1.5, levels.bottom() - 3)), QColor(0, 0, 255)));       // level 0

    // Losing the focus blanks only the picture; the level kept in the model is still 49
    // afterwards.
    windows.NoFocus();
    const QImage blank = f->grab().toImage();
    QVERIFY(Near(blank.pixelColor((QPointF(half / 2, active.center().y()) * dpr).toPoint()), QColor(0, 0, 0)));
    QCOMPARE(windows.genes().model().levels[1], int16_t(49));
  }

  void familyWindowCountsMarksAndDraws() {
    model::World w;
    using inspect_test::AddRelative;
    // The arguments are array index, unique ID and parent's ID, with 0 for no parent. Robot 10 has
    // children 11 and 12, and 11 has child 13: two descendants in the first generation, three
    // within two.
    AddRelative(w, 1, 10, 0);
    AddRelative(w, 2, 11, 10);
    AddRelative(w, 3, 12, 10);
    AddRelative(w, 4, 13, 11);
    w.SelectedRobot = 1;
    ui::FieldLink link;
    int marked = 0;
    size_t lines = 0;
    link.RedrawMarked = [&marked] { ++marked; };
    link.DrawOverlay = [&lines](const inspect::FamilyDrawing& d) { lines = d.lines.size(); };
    ui::parentele f(w, link, nullptr);
    QCOMPARE(f.windowTitle(), QString("Family ties"));
    QCOMPARE(f.UpDown1()->value(), 1);
    QCOMPARE(f.Label3()->text(), QString(" 2"));  // the children
    f.UpDown1()->setValue(2);
    f.findChild<QPushButton*>("Command4")->click();
    QCOMPARE(f.Label3()->text(), QString(" 3"));
    f.UpDown1()->setValue(0);  // down to generation 1000
    f.findChild<QPushButton*>("Command1")->click();
    QCOMPARE(f.Label3()->text(), QString(" 3"));
    // Marking asks for a single redraw however many robots it highlights. The grandchild is
    // marked, the selected robot itself is not.
    QCOMPARE(marked, 1);
    QCOMPARE(w.RobotArray[4].highlight, model::kTrue);
    QCOMPARE(w.RobotArray[1].highlight, model::kFalse);
    f.findChild<QPushButton*>("Command2")->click();
    // The form hands its drawing to the DrawOverlay link, which stores the line count: six lines
    // for the tree's three parent-child pairs.
    QCOMPARE(lines, size_t(6));
  }

  void familyLinesAreDrawnOnTheField() {
    model::World w;
    ui::FieldRenderer field(w);
    field.Resize(160, 120);
    // 16000 by 12000 field units on 160 by 120 pixels make 100 units per pixel. The lines
    // therefore run along row 60, from column 10 to 80 and from 80 to 150; columns 40 and 120
    // sample one each, and (40, 20) lies off both.
    field.scale = ui::FieldScale{0.0f, 0.0f, 16000.0f, 12000.0f};
    field.image().fill(Qt::black);
    inspect::FamilyDrawing d;
    d.lines.push_back({1000.0f, 6000.0f, 8000.0f, 6000.0f, inspect::kTreeChildColor});
    d.lines.push_back({8000.0f, 6000.0f, 15000.0f, 6000.0f, inspect::kTreeParentColor});
    ui::DrawFamilyLines(field, d);
    QVERIFY(Near(field.image().pixelColor(40, 60), QColor(255, 255, 255)));
    QVERIFY(Near(field.image().pixelColor(120, 60), QColor(128, 128, 128)));
    QVERIFY(Near(field.image().pixelColor(40, 20), QColor(0, 0, 0)));
  }
};

// The Q_OBJECT class is defined in a .cpp file, so its generated moc code has to be included after
// it, or the program won't link.
QTEST_MAIN(RobotWindowsTest)
#include "robot_windows_test.moc"
