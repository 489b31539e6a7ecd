// The field window under synthesised mouse events on a small world: selecting, deselecting,
// dragging robots and obstacles, panning, the right-button menu, double clicks, insertion
// mode, the held middle button, the window's proportions, and a drag inside a cycle.
#include <QtTest>
#include <string>
#include <vector>

#include "engine/digest.h"
#include "engine/obstacles.h"
#include "model/spatial.h"
#include "model/world.h"
#include "storage/paths.h"
#include "tests/random_scene.h"
#include "ui/main/field_window.h"
#include "ui/main/main_window.h"

using model::kFalse;
using model::kTrue;

namespace {

// A host that records the routes the field window takes and answers the toolbar's state.
class RecordingHost : public ui::Host {
 public:
  explicit RecordingHost(model::World& w) : ui::Host(w, nullptr) { w.hooks = this; }
  std::vector<std::string> calls;
  bool inserting = false;
  std::string species;
  bool geneWindowVisible = false;
  QPoint popupAt;
  std::function<void()> inYield;

  bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

  void EnableRobotsMenu() override { calls.push_back("EnableRobotsMenu"); }
  void DisableRobotsMenu() override { calls.push_back("DisableRobotsMenu"); }
  void PopupRobotsMenu(const QPoint& at) override {
    calls.push_back("PopupRobotsMenu");
    popupAt = at;
  }
  void EnableDeleteShapeMenu(bool on) override { calls.push_back(on ? "DeleteShape on" : "DeleteShape off"); }
  bool InsertionMode() override { return inserting; }
  std::string InsertionSpecies() override { return species; }
  // The information window is the real one.
  void ShowRobotOnDoubleClick() override {
    calls.push_back("ShowRobotOnDoubleClick");
    ui::Host::ShowRobotOnDoubleClick();
  }
  void HideInfoWindow() override {
    calls.push_back("HideInfoWindow");
    ui::Host::HideInfoWindow();
  }
  bool GeneActivationWindowVisible() override { return geneWindowVisible; }
  void ClearGeneActivations() override { calls.push_back("ClearGeneActivations"); }
  ui::TeleportForm* ShowTeleporterDialog(bool properties) override {
    calls.push_back(properties ? "ShowTeleporterDialog properties" : "ShowTeleporterDialog new");
    return nullptr;
  }
  void Yield() override {
    if (inYield) inYield();
    ui::Host::Yield();
  }
};

// A 16000 x 12000 field, all of it in view.
void ShowWholeField(model::World& w) {
  w.SimOpts.FieldWidth = 16000;
  w.SimOpts.FieldHeight = 12000;
  w.ScaleLeft = 0;
  w.ScaleTop = 0;
  w.ScaleWidth = w.visiblew = 16000;
  w.ScaleHeight = 12000;
  w.visibleh = 12000;
}

void Send(QWidget& target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), target.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &e);
}

// The events of a user's hand, at window pixels.
struct Mouse {
  QWidget& f;
  void MoveTo(QPoint p, Qt::MouseButtons held = Qt::NoButton) { Send(f, QEvent::MouseMove, p, Qt::NoButton, held); }
  void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { Send(f, QEvent::MouseButtonPress, p, b, b); }
  void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { Send(f, QEvent::MouseButtonRelease, p, b, Qt::NoButton); }
  void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    MoveTo(p);
    Press(p, b);
    Release(p, b);
  }
  void DoubleClick(QPoint p) {
    Click(p);
    Send(f, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    Release(p);
  }
  void Drag(QPoint from, QPoint to) {
    MoveTo(from);
    Press(from);
    MoveTo((from + to) / 2, Qt::LeftButton);
    MoveTo(to, Qt::LeftButton);
    Release(to);
  }
};

// A 16000 x 12000 field shown whole in an 800 x 600 window: 20 field units to the pixel.
struct Scene {
  model::World w;
  platform::ScriptedPrompt prompt;
  RecordingHost host{w};
  ui::Form1 f{w, nullptr, host};
  Mouse mouse{f};

  explicit Scene(QSize window = QSize(800, 600)) {
    w.prompt = &prompt;
    ShowWholeField(w);
    f.zoomPauseMs = 0;
    f.resize(window);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.Redraw();
  }
  void View(float left, float top, float width, int32_t height) {
    w.ScaleLeft = left;
    w.ScaleTop = top;
    w.ScaleWidth = w.visiblew = width;
    w.ScaleHeight = static_cast<float>(height);
    w.visibleh = height;
  }
  // The window pixel that shows a field point.
  QPoint Px(float x, float y) const {
    const QRect a = f.fieldArea();
    return a.topLeft() + QPoint(qRound((x - w.ScaleLeft) * a.width() / w.ScaleWidth),
                                qRound((y - w.ScaleTop) * a.height() / w.ScaleHeight));
  }
  int16_t AddRobot(float x, float y, float radius = 60) {
    const int16_t n = static_cast<int16_t>(w.HighestRobotSlot + 1);
    model::Robot& r = w.RobotArray[n];
    r.exist = kTrue;
    r.body = 1000;
    r.nrg = 1000;
    r.radius = radius;
    r.pos = model::Vector{x, y, 0};
    w.HighestRobotSlot = n;
    return n;
  }
  int LiveRobots() const {
    int n = 0;
    for (int i = 1; i <= w.HighestRobotSlot; ++i) n += w.RobotArray[i].exist != kFalse ? 1 : 0;
    return n;
  }
  int16_t AddTeleporter(float x, float y, float size) {
    model::Teleporter& t = w.TeleporterArray[1];
    t.exists = kTrue;
    t.position = model::Vector{x, y, 0};
    t.width = size;
    t.height = size;
    w.TeleporterCount = 1;
    return 1;
  }
};

}  // namespace

class FieldMouseTest : public QObject {
  Q_OBJECT
 private slots:
  void clickSelectsAndClickOnEmptyFieldDeselects() {
    Scene s;
    const int16_t a = s.AddRobot(4000, 3000);
    s.AddRobot(8000, 6000);
    s.mouse.Click(s.Px(4010, 3000));
    QCOMPARE(s.w.SelectedRobot, a);
    QVERIFY(s.host.Called("EnableRobotsMenu"));
    QVERIFY(!s.host.Called("DisableRobotsMenu"));
    QCOMPARE(s.w.ScaleLeft, 0.0f);  // a click does not pan

    s.host.calls.clear();
    s.host.geneWindowVisible = true;
    s.mouse.Click(s.Px(12000, 9000));
    QCOMPARE(s.w.SelectedRobot, int16_t(0));
    QVERIFY(s.host.Called("HideInfoWindow"));
    QVERIFY(s.host.Called("DisableRobotsMenu"));
    QVERIFY(s.host.Called("ClearGeneActivations"));
    QCOMPARE(s.w.ScaleLeft, 0.0f);
  }

  void clickOnATeleporterSelectsItAndKeepsTheRobot() {
    Scene s;
    const int16_t a = s.AddRobot(4000, 3000);
    s.AddTeleporter(10000, 6000, 1000);
    s.mouse.Click(s.Px(4000, 3000));
    s.host.calls.clear();
    s.mouse.Click(s.Px(10500, 6500));
    QCOMPARE(s.w.SelectedTeleporter, int16_t(1));
    QCOMPARE(s.w.SelectedRobot, a);
    QVERIFY(!s.host.Called("DisableRobotsMenu"));
  }

  void aMovedPressIsNoClick() {
    Scene s;
    s.AddRobot(4000, 3000);
    s.mouse.Click(s.Px(4000, 3000));
    // A press on empty field released elsewhere pans; it does not deselect.
    s.View(2000, 2000, 8000, 6000);
    s.f.Redraw();
    s.mouse.Drag(s.Px(6000, 5000), s.Px(6000, 5000) + QPoint(40, 0));
    QVERIFY(s.w.SelectedRobot != 0);
    QVERIFY(!s.host.Called("DisableRobotsMenu"));
  }

  void dragMovesTheRobotAndStopsIt() {
    Scene s;
    const int16_t a = s.AddRobot(4000, 3000);
    s.w.RobotArray[a].vel = model::Vector{5, -3, 0};
    s.w.Active = kFalse;
    const long long frames = s.f.framesDrawn();
    s.mouse.Drag(s.Px(4000, 3000), s.Px(9000, 7000));
    const model::Robot& r = s.w.RobotArray[a];
    QCOMPARE(r.pos.x, 9000.0f);
    QCOMPARE(r.pos.y, 7000.0f);
    QCOMPARE(r.vel.x, 0.0f);
    QCOMPARE(r.vel.y, 0.0f);
    QCOMPARE(s.w.SelectedRobot, a);
    QCOMPARE(s.w.ScaleLeft, 0.0f);  // the view stays
    // Paused, every step of the drag is drawn: the press and both moves.
    QVERIFY(s.f.framesDrawn() >= frames + 3);
  }

  void dragBeyondTheFieldIsNotClamped() {
    Scene s;
    const int16_t a = s.AddRobot(200, 200);
    s.mouse.Drag(s.Px(200, 200), QPoint(-30, -10));
    QCOMPARE(s.w.RobotArray[a].pos.x, -600.0f);
    QCOMPARE(s.w.RobotArray[a].pos.y, -200.0f);
  }

  void aPickedObstacleIsDraggedInsteadOfPanning() {
    Scene s;
    s.View(2000, 2000, 8000, 6000);
    s.f.Redraw();
    const int16_t o = engine::AddObstacle(s.w, 5000, 4000, 1000, 600);
    s.mouse.Drag(s.Px(5100, 4100), s.Px(7000, 6000));
    QCOMPARE(s.w.SelectedObstacle, o);
    QVERIFY(s.host.Called("DeleteShape on"));
    QCOMPARE(s.w.ObstacleArray[o].position.x, 6500.0f);  // centred on the pointer
    QCOMPARE(s.w.ObstacleArray[o].position.y, 5700.0f);
    QCOMPARE(s.w.ScaleLeft, 2000.0f);
    // A press on empty field drops the obstacle and disables "Delete Shape".
    s.host.calls.clear();
    s.mouse.Click(s.Px(3000, 3000));
    QCOMPARE(s.w.SelectedObstacle, int16_t(0));
    QVERIFY(s.host.Called("DeleteShape off"));
  }

  void panMovesTheViewAndStopsAtTheLeftEdge() {
    Scene s;
    s.View(1000, 2000, 8000, 6000);  // 10 field units to the pixel
    s.f.Redraw();
    // The grabbed point stays under the pointer.
    s.mouse.MoveTo(QPoint(100, 100));
    s.mouse.Press(QPoint(100, 100));
    s.mouse.MoveTo(QPoint(150, 120), Qt::LeftButton);
    QCOMPARE(s.w.ScaleLeft, 500.0f);
    QCOMPARE(s.w.ScaleTop, 1800.0f);
    // On beyond the left edge: the view stops at 0 and the grab point moves with the pointer.
    s.mouse.MoveTo(QPoint(250, 120), Qt::LeftButton);
    QCOMPARE(s.w.ScaleLeft, 0.0f);
    s.mouse.MoveTo(QPoint(300, 120), Qt::LeftButton);
    QCOMPARE(s.w.ScaleLeft, 0.0f);
    // Back to the left, the view follows at once.
    s.mouse.MoveTo(QPoint(290, 120), Qt::LeftButton);
    QCOMPARE(s.w.ScaleLeft, 100.0f);
    s.mouse.Release(QPoint(290, 120));
    // Released, moving pans no more.
    s.mouse.MoveTo(QPoint(200, 300));
    QCOMPARE(s.w.ScaleLeft, 100.0f);
    QCOMPARE(s.w.ScaleWidth, 8000.0f);
  }

  void rightPressOnARobotSelectsItAndPopsTheRobotsMenu() {
    Scene s;
    s.AddRobot(4000, 3000);
    const int16_t b = s.AddRobot(6000, 3000);
    s.mouse.MoveTo(s.Px(6000, 3000));
    s.mouse.Press(s.Px(6000, 3000), Qt::RightButton);
    QCOMPARE(s.w.SelectedRobot, b);
    QVERIFY(s.host.Called("EnableRobotsMenu"));
    QVERIFY(s.host.Called("PopupRobotsMenu"));
    QCOMPARE(s.host.popupAt, s.f.mapToGlobal(s.Px(6000, 3000)));
    s.mouse.Release(s.Px(6000, 3000), Qt::RightButton);
    QCOMPARE(s.w.SelectedRobot, b);

    // On empty field the menu stays closed.
    s.host.calls.clear();
    s.mouse.MoveTo(s.Px(12000, 9000));
    s.mouse.Press(s.Px(12000, 9000), Qt::RightButton);
    QVERIFY(!s.host.Called("PopupRobotsMenu"));
    QCOMPARE(s.w.SelectedRobot, int16_t(0));
  }

  void theRightPressShowsTheMainWindowsRobotsMenu() {
    ui::MDIForm1 m;
    m.popup = new QMenu("Robots", &m);
    QAction* save = m.popup->addAction("Save robot's DNA");
    model::World& w = m.world();
    ShowWholeField(w);
    model::Robot& r = w.RobotArray[1];
    r.exist = kTrue;
    r.radius = 60;
    r.pos = model::Vector{8000, 6000, 0};
    w.HighestRobotSlot = 1;
    m.resize(900, 700);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    ui::Form1& f = *m.form1();
    f.Redraw();
    const QPoint at = f.fieldArea().center();
    Mouse mouse{f};
    mouse.MoveTo(at);
    mouse.Press(at, Qt::RightButton);
    QTRY_VERIFY(m.popup->isVisible());
    QCOMPARE(w.SelectedRobot, int16_t(1));
    QVERIFY(save->isEnabled());
    m.popup->hide();
  }

  void doubleClicks() {
    Scene s;
    const int16_t a = s.AddRobot(4000, 3000);
    s.w.RobotArray[a].dna = {{0, 1}, {9, 2}, {0, 1}, {9, 2}, {10, 1}};
    s.AddTeleporter(10000, 6000, 1000);

    s.mouse.DoubleClick(s.Px(4000, 3000));
    QCOMPARE(s.w.SelectedRobot, a);
    QVERIFY(s.host.Called("ShowRobotOnDoubleClick"));
    QVERIFY(s.host.InfoWindowVisible());
    QCOMPARE(s.w.RobotArray[a].gn, int16_t(2));  // recounted

    s.host.calls.clear();
    s.mouse.DoubleClick(s.Px(10500, 6500));
    QVERIFY(s.host.Called("ShowTeleporterDialog properties"));
    QCOMPARE(s.w.SelectedTeleporter, int16_t(1));
    QCOMPARE(s.w.SelectedRobot, a);

    s.host.calls.clear();
    s.mouse.DoubleClick(s.Px(14000, 2000));
    QCOMPARE(s.w.SelectedRobot, int16_t(0));
    QVERIFY(s.host.Called("HideInfoWindow"));
    QVERIFY(!s.host.InfoWindowVisible());
    QVERIFY(s.host.Called("DisableRobotsMenu"));
    QVERIFY(!s.host.Called("ShowRobotOnDoubleClick"));
  }

  void insertionModeInsertsTheBoxsSpeciesAtThePointer() {
    Scene s;
    const std::string robots = storage::StoredPath(std::string(VZ_ASSETS) + "/robots");
    const char* names[] = {"Forager.txt", "Sunflower.txt"};
    for (int k = 0; k < 2; ++k) {
      s.w.SimOpts.Specie[k].Name = names[k];
      s.w.SimOpts.Specie[k].Path = robots;
    }
    s.w.SimOpts.SpeciesCount = 2;
    const int16_t a = s.AddRobot(4000, 3000);
    s.host.inserting = true;
    s.host.species = "Sunflower.txt";

    s.mouse.Click(s.Px(9000, 5000));
    QCOMPARE(s.LiveRobots(), 2);
    const model::Robot& made = s.w.RobotArray[s.w.HighestRobotSlot];
    QCOMPARE(made.FName, std::string("Sunflower.txt"));
    QCOMPARE(made.pos.x, 9000.0f);
    QCOMPARE(made.pos.y, 5000.0f);
    QCOMPARE(s.w.ScaleLeft, 0.0f);  // insertion does not pan

    // A click on a robot selects it and inserts nothing.
    s.mouse.Click(s.Px(4000, 3000));
    QCOMPARE(s.LiveRobots(), 2);
    QCOMPARE(s.w.SelectedRobot, a);

    // A species whose files were not found is refused.
    s.w.SimOpts.Specie[1].Path = "Invalid Path";
    s.mouse.Click(s.Px(12000, 9000));
    QCOMPARE(s.LiveRobots(), 2);
    QCOMPARE(s.prompt.Messages(), std::vector<std::string>{"The path for this robot is invalid."});

    // A name no species has, with every slot named, inserts nothing and says nothing.
    for (size_t k = 2; k < s.w.SimOpts.Specie.size(); ++k) s.w.SimOpts.Specie[k].Name = "x";
    s.host.species = "Nobody.txt";
    s.mouse.Click(s.Px(12000, 9000));
    QCOMPARE(s.LiveRobots(), 2);
    QCOMPARE(s.prompt.Messages().size(), size_t(1));
  }

  void pressesInTheMarginsDoNothing() {
    // 16000 x 12000 in 800 x 300: the field is drawn at x 200..600, with margins either side.
    Scene s(QSize(800, 300));
    const std::string robots = storage::StoredPath(std::string(VZ_ASSETS) + "/robots");
    s.w.SimOpts.Specie[0].Name = "Forager.txt";
    s.w.SimOpts.Specie[0].Path = robots;
    s.w.SimOpts.SpeciesCount = 1;
    const int16_t a = s.AddRobot(4000, 3000);
    const int16_t o = engine::AddObstacle(s.w, 9000, 6000, 1000, 600);
    s.mouse.Click(s.Px(4000, 3000));
    s.mouse.Click(s.Px(9100, 6100));  // picks the obstacle, keeps the robot
    QCOMPARE(s.w.SelectedRobot, a);
    QCOMPARE(s.w.SelectedObstacle, o);
    const model::Vector obstacleAt = s.w.ObstacleArray[o].position;

    s.host.inserting = true;
    s.host.species = "Forager.txt";
    s.host.calls.clear();
    const QPoint margins[] = {QPoint(100, 150), QPoint(700, 150), QPoint(199, 10), QPoint(600, 290)};
    for (const QPoint& p : margins) {
      s.mouse.Click(p);
      s.mouse.Click(p, Qt::RightButton);
      s.mouse.DoubleClick(p);
    }
    // Nothing was inserted (once at x = -1333 and 17333), nothing deselected or picked.
    QCOMPARE(s.LiveRobots(), 1);
    QCOMPARE(s.w.SelectedRobot, a);
    QCOMPARE(s.w.SelectedObstacle, o);
    QVERIFY(s.host.calls.empty());

    // A drag that starts in a margin neither moves the picked obstacle nor pans.
    s.host.inserting = false;
    s.mouse.Drag(QPoint(100, 150), s.Px(12000, 3000));
    QCOMPARE(s.w.ObstacleArray[o].position.x, obstacleAt.x);
    QCOMPARE(s.w.ObstacleArray[o].position.y, obstacleAt.y);
    // One that starts in the field goes on into the margin.
    s.mouse.Drag(s.Px(9500, 6300), QPoint(700, 150));
    QVERIFY(s.w.ObstacleArray[o].position.x > 16000.0f);
  }

  void insertionPlacesRobotsInsideTheFieldOnly() {
    // With the zoom lock the view may show more than the field; a click beside the field
    // inserts nothing.
    Scene s;
    const std::string robots = storage::StoredPath(std::string(VZ_ASSETS) + "/robots");
    s.w.SimOpts.Specie[0].Name = "Forager.txt";
    s.w.SimOpts.Specie[0].Path = robots;
    s.w.SimOpts.SpeciesCount = 1;
    s.View(-8000, -6000, 32000, 24000);
    s.f.Redraw();
    s.host.inserting = true;
    s.host.species = "Forager.txt";
    s.mouse.Click(s.Px(-2000, 3000));
    s.mouse.Click(s.Px(8000, 13000));
    QCOMPARE(s.LiveRobots(), 0);
    s.mouse.Click(s.Px(8000, 6000));
    QCOMPARE(s.LiveRobots(), 1);
  }

  void heldMiddleButtonZoomsAboutThePointAndStopsAt480() {
    Scene s;
    const QPoint at = s.Px(6000, 4000);
    s.mouse.MoveTo(at);
    QTimer::singleShot(400, [&] { s.mouse.Release(at, Qt::MiddleButton); });
    s.mouse.Press(at, Qt::MiddleButton);
    // The press returns only once the button is released.
    QVERIFY(s.w.visiblew <= 480.0f && s.w.visiblew > 480.0f / 1.05f);
    QVERIFY(qAbs(s.w.ScaleLeft + s.w.ScaleWidth / 2 - 6000.0f) < 0.01f);
    QVERIFY(qAbs(s.w.ScaleTop + s.w.ScaleHeight / 2 - 4000.0f) < 0.01f);
    QCOMPARE(s.w.SelectedRobot, int16_t(0));
  }

  void heldToolbarButtonsZoomUntilReleased() {
    ui::MDIForm1 m;
    model::World& w = m.world();
    ShowWholeField(w);
    m.form1()->zoomPauseMs = 0;
    QTimer::singleShot(300, [&] { m.czin_MouseUp(); });
    m.czin_MouseDown();
    QVERIFY(w.visiblew <= 480.0f && w.visiblew > 480.0f / 1.05f);
    QTimer::singleShot(300, [&] { m.czo_MouseUp(); });
    m.czo_MouseDown();
    // Without the zoom lock zooming out ends at the whole field.
    QCOMPARE(w.visiblew, 16000.0f);
    QCOMPARE(w.visibleh, 12000);
    QCOMPARE(w.ScaleLeft, 0.0f);
    QCOMPARE(w.ScaleTop, 0.0f);
    // With the lock the view grows beyond the field and the renderer draws its border.
    m.ZoomLock_Click(true);
    QVERIFY(m.form1()->renderer.sw.ZoomLock);
    m.ZoomOut();
    QVERIFY(w.visiblew > 16000.0f);
    QVERIFY(w.ScaleLeft < 0.0f);
  }

  void theViewKeepsTheFieldsProportions() {
    Scene s(QSize(800, 300));
    // 16000 x 12000 in 800 x 300: 400 x 300, centred.
    QCOMPARE(s.f.fieldArea(), QRect(200, 0, 400, 300));
    QCOMPARE(s.f.renderer.image().size(), QSize(400, 300));
    const QPointF p = s.f.FieldPoint(QPointF(400, 150));
    QCOMPARE(p.x(), 8000.0);
    QCOMPARE(p.y(), 6000.0);
    s.f.resize(300, 900);
    QTRY_COMPARE(s.f.fieldArea(), QRect(0, 337, 300, 225));
    QCOMPARE(s.w.SimOpts.FieldWidth, 16000);  // resizing never changes the field
  }

  // A new frame repaints the field alone; the margins beside it are painted when the area
  // changes, and stay painted in between.
  void aFrameRepaintsTheFieldAndTheMarginsOnlyWithTheArea() {
    Scene s(QSize(800, 300));
    struct Paints : QObject {
      QRegion painted;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
      }
    } paints;
    s.f.installEventFilter(&paints);
    QTest::qWait(50);
    paints.painted = QRegion();
    s.f.Redraw();
    QTRY_VERIFY(!paints.painted.isEmpty());
    QTest::qWait(50);
    QCOMPARE(paints.painted, QRegion(s.f.fieldArea()));
    const QImage shown = s.f.grab().toImage();
    QCOMPARE(shown.pixelColor(10, 150), QColor(48, 48, 52));
    QCOMPARE(shown.pixelColor(790, 150), QColor(48, 48, 52));
    // A view of other proportions: a narrower area, and the margins painted anew.
    paints.painted = QRegion();
    s.View(0, 0, 8000, 12000);
    s.f.Redraw();
    QTRY_VERIFY(paints.painted.contains(QRect(0, 0, 800, 300)));
    QCOMPARE(s.f.grab().toImage().pixelColor(250, 150), QColor(48, 48, 52));
  }

  void theFieldWindowFillsTheMainWindow() {
    ui::MDIForm1 m;
    m.resize(700, 500);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QTRY_COMPARE(m.form1()->size(), m.mdiArea()->viewport()->size());
    m.resize(1000, 800);
    QTRY_COMPARE(m.form1()->size(), m.mdiArea()->viewport()->size());
    QVERIFY(m.form1()->width() > 900);
  }

  // Robots dragged during the yields inside cycles: the accelerated run keeps its index exact
  // and stays equal to the plain run.
  void aDragInsideACycleKeepsAcceleratedAndPlainRunsAlike() {
    struct Run {
      Scene s{QSize(800, 800)};
      int yields = 0;
    };
    Run fast;
    Run plain;
    for (Run* r : {&fast, &plain}) {
      model::World& w = r->s.w;
      scene::Build(w, 5, {300, 8000, 8000, false, 4, 30, 20});
      r->s.View(0, 0, 8000, 8000);
      r->s.f.Redraw();
      r->s.host.inYield = [r] {
        ++r->yields;
        model::World& w = r->s.w;
        // Every other yield of cycles 4 to 8 picks up a robot and drops it elsewhere.
        if (w.SimOpts.TotalCycles < 4 || w.SimOpts.TotalCycles > 8 || r->yields % 2 != 0) return;
        int16_t n = static_cast<int16_t>(1 + (r->yields * 37) % w.HighestRobotSlot);
        while (n <= w.HighestRobotSlot && w.RobotArray[n].exist == kFalse) ++n;
        if (n > w.HighestRobotSlot) return;
        const model::Robot& b = w.RobotArray[n];
        const QPoint from = r->s.Px(b.pos.x, b.pos.y);
        const QPoint to((from.x() * 7 + 300) % 800, (from.y() * 3 + 100) % 800);
        r->s.mouse.Drag(from, to);
      };
    }
    model::SetAccelerated(plain.s.w, false);
    fast.s.w.Spatial.checkCopies = true;
    scene::Rand gf(9);
    scene::Rand gp(9);
    for (int k = 0; k < 20; ++k) {
      scene::Step(fast.s.w, gf);
      scene::Step(plain.s.w, gp);
    }
    QVERIFY(fast.yields > 10);
    QCOMPARE(fast.yields, plain.yields);
    QCOMPARE(fast.s.w.Spatial.copyMismatches, int64_t(0));
    QCOMPARE(engine::WorldDigest(fast.s.w), engine::WorldDigest(plain.s.w));
  }
};

QTEST_MAIN(FieldMouseTest)
#include "field_mouse_test.moc"
