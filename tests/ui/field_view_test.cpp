// The view's arithmetic: zoom steps with their limits and the zoom lock, the robot under a
// point, and panning against the field's edges.
#include <QtTest>

#include "model/world.h"
#include "ui/main/field_view.h"

using model::kFalse;
using model::kTrue;

namespace {

// A view in field units, used as the start or the expected end of a case. The width is a float and
// the height a whole number, as in the world's visiblew and visibleh, so a zoomed height is a
// rounded quotient and can be compared exactly.
struct View {
  float left, top, w;
  int32_t h;
};

// Writes the view into both of the world's records of it, the Scale rectangle and the visible
// size, so that a case starts with the two in agreement. The zoom cases then check that a step
// leaves them equal again.
void SetView(model::World& w, const View& v) {
  w.ScaleLeft = v.left;
  w.ScaleTop = v.top;
  w.ScaleWidth = v.w;
  w.ScaleHeight = static_cast<float>(v.h);
  w.visiblew = v.w;
  w.visibleh = v.h;
}

// Fills slot n directly, without a running simulation. HighestRobotSlot is raised but not lowered,
// so slots may be filled in any order; a test that needs a robot above it has to set it back by
// hand.
void AddRobot(model::World& w, int16_t n, float x, float y, float radius) {
  model::Robot& r = w.RobotArray[n];
  r.exist = kTrue;
  r.pos = model::Vector{x, y, 0.0f};
  r.radius = radius;
  if (n > w.HighestRobotSlot) w.HighestRobotSlot = n;
}

enum class Step { In, Out, Middle };

}  // namespace

class FieldViewTest : public QObject {
  Q_OBJECT
 private slots:
  // A step in divides the size by 1.05 and a step out by 0.95, then lays the view around a centre.
  // From the whole field, 16000 / 1.05 = 15238.1 and 12000 / 1.05 rounds to 11429, so the left is
  // 8000 - 7619.05 = 380.95 and the top 6000 - 5714.5 = 285.5.
  void zoomSteps() {
    struct Case {
      const char* what;
      Step step;
      View from;
      bool lock;
      int16_t selected;  // a robot at (1000.5, 2000.5) in slot 1 when 1
      // The step's return value. It tells whether a step was taken, not whether the view differs:
      // zooming out from the whole field gives true with the same view, while a view at a size
      // limit gives false.
      bool changed;
      View to;
    };
    // Without the lock a step out is pushed back inside the field. From left 7900 and width 8000
    // the centre is 11900 and the new width 8421.05; the left would be 7689.47 and the right edge
    // 16110.5, so the left becomes 16000 - 8421.05 = 7578.95. A size too large for the field in
    // either direction gives the whole field instead.
    const Case cases[] = {
        {"in at 480 wide does nothing", Step::In, {0, 0, 480, 360}, false, 0, false, {0, 0, 480, 360}},
        // The centre (240.5, 180.5) rounds to even; 361 / 1.05 rounds to 344.
        {"in at 481 wide", Step::In, {0, 0, 481, 361}, false, 0, true, {10.9523773f, 8, 458.095245f, 344}},
        {"in from the whole field", Step::In, {0, 0, 16000, 12000}, false, 0, true,
         {380.952148f, 285.5f, 15238.0957f, 11429}},
        {"in centres on the selected robot", Step::In, {0, 0, 1000, 750}, false, 1, true,
         {523.809509f, 1643, 952.380920f, 714}},
        {"in is not bounded by the field", Step::In, {15000, 11000, 2000, 1500}, false, 0, true,
         {15047.6191f, 11035.5f, 1904.76196f, 1429}},
        // Heights whose quotient is a half in single precision round to even.
        {"in rounds a half height down to even", Step::In, {0, 0, 6000000, 4500000}, true, 0, true,
         {142857, 107143, 5714286, 4285714}},
        {"in rounds a half height up to even", Step::In, {0, 0, 6000000, 4500001}, true, 0, true,
         {142857, 107142, 5714286, 4285716}},
        {"out keeps the whole field", Step::Out, {0, 0, 16000, 12000}, false, 0, true, {0, 0, 16000, 12000}},
        {"out growing past the field's height takes the whole field", Step::Out, {500, 250, 15000, 11500}, false,
         0, true, {0, 0, 16000, 12000}},
        {"out at the right edge", Step::Out, {7900, 3000, 8000, 6000}, false, 0, true,
         {7578.94727f, 2842, 8421.05273f, 6316}},
        {"out at the bottom edge", Step::Out, {1000, 5900, 8000, 6000}, false, 0, true,
         {789.473633f, 5684, 8421.05273f, 6316}},
        {"out ignores the selected robot", Step::Out, {7900, 3000, 8000, 6000}, false, 1, true,
         {7578.94727f, 2842, 8421.05273f, 6316}},
        {"out with the lock grows past the field", Step::Out, {0, 0, 16000, 12000}, true, 0, true,
         {-421.052734f, -316, 16842.1055f, 12632}},
        {"out with the lock rounds a half height to even", Step::Out, {0, 0, 5600000, 4200000}, true, 0, true,
         {-147368.5f, -110526, 5894737.0f, 4421052}},
        {"out stops at 10,000,000 wide", Step::Out, {0, 0, 10000000, 7500000}, true, 0, false,
         {0, 0, 10000000, 7500000}},
        {"out stops at 10,000,000 high", Step::Out, {0, 0, 9000000, 10000000}, true, 0, false,
         {0, 0, 9000000, 10000000}},
        // About the pressed point (3000, 4000).
        {"middle zooms about the pressed point", Step::Middle, {0, 0, 16000, 12000}, false, 0, true,
         {-4619.04785f, -1714.5f, 15238.0957f, 11429}},
        {"middle stops at 480 wide", Step::Middle, {100, 100, 480, 360}, false, 0, false, {100, 100, 480, 360}},
    };
    for (const Case& c : cases) {
      model::World w;
      w.SimOpts.FieldWidth = 16000;
      w.SimOpts.FieldHeight = 12000;
      // The robot stands on half units so that the rounding of the centre shows: y 2000.5 becomes
      // 2000, and with the new height 714 the top is 2000 - 357 = 1643.
      if (c.selected != 0) {
        AddRobot(w, 1, 1000.5f, 2000.5f, 60);
        w.SelectedRobot = 1;
      }
      SetView(w, c.from);
      ui::ZoomCentre centre;
      bool changed = false;
      switch (c.step) {
        case Step::In: changed = ui::ZoomInStep(w, centre); break;
        case Step::Out: changed = ui::ZoomOutStep(w, c.lock, centre); break;
        // The pressed point becomes the centre of the new view; it does not stay where it was on
        // the screen. Here the left is 3000 - 15238.1 / 2 = -4619.05, outside the field even
        // though no lock is set.
        case Step::Middle: changed = ui::MiddleZoomStep(w, 3000, 4000); break;
      }
      QVERIFY2(changed == c.changed, c.what);
      QVERIFY2(qFuzzyCompare(w.visiblew, c.to.w), c.what);
      QVERIFY2(w.visibleh == c.to.h, qPrintable(QString("%1: visibleh %2").arg(c.what).arg(w.visibleh)));
      // Exact comparison, because the scale has to be the very value of the visible size and not a
      // second computation of it.
      QVERIFY2(w.ScaleWidth == w.visiblew, c.what);
      QVERIFY2(w.ScaleHeight == static_cast<float>(w.visibleh), c.what);
      // qFuzzyCompare has a relative tolerance and is of no use against 0, which is the expected
      // left or top in several cases. Adding 1 to both sides moves them away from it.
      QVERIFY2(qFuzzyCompare(1.0f + w.ScaleLeft, 1.0f + c.to.left),
               qPrintable(QString("%1: left %2").arg(c.what).arg(double(w.ScaleLeft), 0, 'f', 4)));
      QVERIFY2(qFuzzyCompare(1.0f + w.ScaleTop, 1.0f + c.to.top),
               qPrintable(QString("%1: top %2").arg(c.what).arg(double(w.ScaleTop), 0, 'f', 4)));
    }
  }

  // The step reports the centre it used through its last argument. Halves go to the even
  // neighbour, so 1000.5 gives 1000 but 2001.5 gives 2002.
  void toolbarCentreIsTheSelectedRobotRounded() {
    model::World w;
    w.SimOpts.FieldWidth = 16000;
    w.SimOpts.FieldHeight = 12000;
    AddRobot(w, 3, 1000.5f, 2001.5f, 60);
    w.SelectedRobot = 3;
    SetView(w, {0, 0, 16000, 12000});
    ui::ZoomCentre c;
    QVERIFY(ui::ZoomInStep(w, c));
    QCOMPARE(c.xc, 1000);
    QCOMPARE(c.yc, 2002);
    // A step out takes the centre from the view and not from the robot. The step in before it left
    // the top at 2002 - 5714.5 = -3712.5 with height 11429, so the middle is 2002 once more.
    QVERIFY(ui::ZoomOutStep(w, true, c));
    QCOMPARE(c.xc, 1000);  // the view's centre
    QCOMPARE(c.yc, 2002);
  }

  // Repeats the step as a held button would. A step is refused once the width is 480 or less:
  // after 71 steps it is still about 501, and the 72nd brings it to about 477. The bound of 1000
  // only ends the loop if the step were never refused.
  void heldZoomNeverShrinksTheViewToNothing() {
    model::World w;
    w.SimOpts.FieldWidth = 16000;
    w.SimOpts.FieldHeight = 12000;
    SetView(w, {0, 0, 16000, 12000});
    int steps = 0;
    while (ui::MiddleZoomStep(w, 8000, 6000) && steps < 1000) ++steps;
    QCOMPARE(steps, 72);
    // The last step started above 480, so its result must lie above 480 / 1.05, about 457.
    QVERIFY(w.visiblew > 480.0f / 1.05f && w.visiblew <= 480.0f);
    QVERIFY(w.visibleh > 0);
    QCOMPARE(w.ScaleLeft + w.ScaleWidth / 2.0f, 8000.0f);
  }

  void zoomLockKeepsTheFieldsProportions() {
    model::World w;
    w.SimOpts.FieldWidth = 16000;
    w.SimOpts.FieldHeight = 12000;
    SetView(w, {100, 200, 7000, 6000});
    // The width follows from the height and the field's proportions: 6000 * 16000 / 12000 = 8000.
    // The height itself is left alone.
    ui::FitVisibleWidth(w);
    QCOMPARE(w.visiblew, 8000.0f);
    // The scale waits for the next zoom step.
    QCOMPARE(w.ScaleWidth, 7000.0f);
    QCOMPARE(w.ScaleLeft, 100.0f);
    QCOMPARE(w.visibleh, 6000);
  }

  // A robot is picked when the point lies strictly inside the square reaching its radius to either
  // side and the squared distance is below 10000. Being in the square alone is not enough: (70,
  // 70) off gives 9800 and hits, (90, 90) gives 16200 and misses. Of several candidates the
  // nearest wins, and 0 means no robot.
  void robotAtPoint() {
    struct Case {
      const char* what;
      float x, y;
      int16_t expected;
    };
    model::World w;
    AddRobot(w, 1, 1000, 1000, 100);  // 90 units off on both axes: 16200 is not below 10000
    AddRobot(w, 2, 3000, 1000, 150);  // a square larger than the 100-unit reach
    AddRobot(w, 3, 5000, 1000, 60);   // slots 3 and 4 at one distance from (5030, 1000)
    AddRobot(w, 4, 5060, 1000, 60);
    AddRobot(w, 5, 7000, 1000, 60);   // 6 is nearer to (7050, 1000)
    AddRobot(w, 6, 7080, 1000, 60);
    AddRobot(w, 7, 9000, 1000, 60);
    w.RobotArray[7].exist = kFalse;   // a dead robot is not picked
    const Case cases[] = {
        {"90 units on both axes of a radius 100", 1090, 1090, 0},
        {"70 units on both axes", 1070, 1070, 1},
        {"the centre", 1000, 1000, 1},
        {"inside the square, 100 units away", 3100, 1000, 0},
        {"inside the square, 99 units away", 3099, 1000, 2},
        {"on the square's edge (outside)", 5060, 1060, 0},
        {"a tie goes to the lowest slot", 5030, 1000, 3},
        {"the nearest wins", 7050, 1000, 6},
        {"a dead robot", 9000, 1000, 0},
        {"empty field", 12000, 8000, 0},
    };
    for (const Case& c : cases) QVERIFY2(ui::RobotAtPoint(w, c.x, c.y) == c.expected, c.what);
  }

  // The view moves by the grabbed point minus the pointer: 4000 + 6000 - 5000 = 5000 in the first
  // case, where the pointer's fraction of 0.4 leaves no trace.
  void pan() {
    struct Case {
      const char* what;
      View from;
      bool lock;
      int32_t lastX, lastY;  // the grabbed point
      float x, y;            // where the pointer is now, in the view before this move
      float left, top;       // the view afterwards
      int32_t grabX, grabY;  // the grabbed point afterwards
    };
    // At the left edge 500 + 2000 - 3000 = -500 is stopped at 0. The pointer is 2500 from the old
    // left, so the grabbed point becomes 2500; with the old one, turning back would first have to
    // make up the overshoot. Stops at the right and bottom edges keep the grabbed point passed in.
    const Case cases[] = {
        {"the grabbed point comes under the pointer", {4000, 3000, 8000, 6000}, false, 6000, 5000, 5000.4f, 4500,
         5000, 3500, 6000, 5000},
        // Dragging the field to the right beyond its left edge: the view stops at 0 and the
        // grabbed point becomes the one under the pointer in the stopped view.
        {"stops at the left edge", {500, 3000, 8000, 6000}, false, 2000, 5000, 3000, 5000, 0, 3000, 2500, 5000},
        {"stops at the top edge", {4000, 200, 8000, 6000}, false, 6000, 1000, 6000, 2000, 4000, 0, 6000, 1800},
        {"beyond an edge already reached", {0, 3000, 8000, 6000}, false, 2500, 5000, 2600, 5000, 0, 3000, 2600,
         5000},
        {"stops at the right edge", {7500, 3000, 8000, 6000}, false, 9000, 5000, 8000, 5000, 8000, 3000, 9000,
         5000},
        {"stops at the bottom edge", {4000, 5500, 8000, 6000}, false, 6000, 7000, 6000, 6000, 4000, 6000, 6000,
         7000},
        {"with the lock it leaves the field", {500, 200, 8000, 6000}, true, 2000, 1000, 3000, 2000, -500, -800,
         2000, 1000},
    };
    for (const Case& c : cases) {
      model::World w;
      w.SimOpts.FieldWidth = 16000;
      w.SimOpts.FieldHeight = 12000;
      SetView(w, c.from);
      // PanView writes the grabbed point back through these arguments, so it gets copies and the
      // case stays as it is.
      int32_t gx = c.lastX;
      int32_t gy = c.lastY;
      ui::PanView(w, c.lock, gx, gy, c.x, c.y);
      QVERIFY2(w.ScaleLeft == c.left, qPrintable(QString("%1: left %2").arg(c.what).arg(double(w.ScaleLeft))));
      QVERIFY2(w.ScaleTop == c.top, qPrintable(QString("%1: top %2").arg(c.what).arg(double(w.ScaleTop))));
      QVERIFY2(gx == c.grabX && gy == c.grabY, c.what);
      // Panning moves the view and must not scale it.
      QVERIFY2(w.ScaleWidth == c.from.w, c.what);
    }
  }

  void highlights() {
    model::World w;
    AddRobot(w, 1, 0, 0, 60);
    AddRobot(w, 2, 0, 0, 60);
    // AddRobot has raised it to 2; lowering it leaves slot 2 above the range that ClearHighlights
    // goes through.
    w.HighestRobotSlot = 1;
    w.RobotArray[1].highlight = kTrue;
    w.RobotArray[2].highlight = kTrue;  // above the highest slot
    w.RobotArray[10000].highlight = kTrue;
    ui::ClearHighlights(w);
    QCOMPARE(w.RobotArray[1].highlight, kFalse);
    QCOMPARE(w.RobotArray[2].highlight, kTrue);
    // Unlike ClearHighlights, unfocus does not stop at the highest slot, so it also reaches slots
    // 2 and 10000.
    ui::unfocus(w);
    QCOMPARE(w.RobotArray[2].highlight, kFalse);
    QCOMPARE(w.RobotArray[10000].highlight, kFalse);
  }

  // The search goes upwards and ends at the first slot that has the name or has no name at all; -1
  // means that it found neither.
  void insertionSpecies() {
    model::World w;
    w.SimOpts.Specie[0].Name = "Forager.txt";
    w.SimOpts.Specie[1].Name = "Sunflower.txt";
    // Gives the remaining slots names. An empty one would count as a match, and the search for an
    // unknown name would return its index instead of -1.
    for (size_t k = 2; k < w.SimOpts.Specie.size(); ++k) w.SimOpts.Specie[k].Name = "x" + std::to_string(k);
    QCOMPARE(ui::FindInsertionSpecies(w, "Sunflower.txt"), 1);
    QCOMPARE(ui::FindInsertionSpecies(w, "Unknown.txt"), -1);
    w.SimOpts.Specie[5].Name.clear();  // an empty slot before the name matches
    w.SimOpts.Specie[40].Name = "Late.txt";
    QCOMPARE(ui::FindInsertionSpecies(w, "Late.txt"), 5);
  }
};

QTEST_MAIN(FieldViewTest)
#include "field_view_test.moc"
