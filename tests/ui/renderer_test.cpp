// Frames of small known worlds: robots where they are, pen widths, gauges, ties and their
// one-shot flags, arrows, sprites, shots, obstacles and vision sectors.
#include <QtTest>
#include <cmath>

#include "engine/obstacles.h"
#include "model/world.h"
#include "ui/main/renderer.h"
#include "ui/main/sprites.h"

using model::kFalse;
using model::kTrue;
using ui::BgrColor;
using ui::FieldRenderer;

namespace {

constexpr float kPi = 3.1415927f;

// A field of 1600 x 1200 units shown on 800 x 600 pixels: half a pixel per unit.
struct Scene {
  model::World w;  // with the default hooks: no field window anywhere
  FieldRenderer r{w};
  Scene(float scaleWidth = 1600.0f, float scaleHeight = 1200.0f) {
    w.SimOpts.FieldWidth = 1600;
    w.SimOpts.FieldHeight = 1200;
    r.Resize(800, 600);
    r.scale = {0.0f, 0.0f, scaleWidth, scaleHeight};
    r.visiblew = 16000.0f;  // one-pixel robot pens
  }
  model::Robot& Add(int16_t n, float x, float y, float radius, int32_t color, float aim = 0.0f) {
    model::Robot& b = w.RobotArray[n];
    b.exist = kTrue;
    b.pos = model::Vector{x, y, 0};
    b.radius = radius;
    b.color = color;
    b.aim = aim;
    b.aimVector = model::Vector{std::cos(aim), std::sin(aim), 0};
    if (n > w.HighestRobotSlot) w.HighestRobotSlot = n;
    return b;
  }
  // A shape of 400 x 400 units at (ox, oy) and a robot of radius 60 at (rx, ry), drawn as a
  // disc only (no gauges, no skin); false when the shape could not be added.
  bool ShapeAndBody(float ox, float oy, int32_t shapeColor, float rx, float ry, int32_t bodyColor) {
    const int16_t o = engine::AddObstacle(w, ox, oy, 400, 400);
    if (o <= 0) return false;
    w.ObstacleArray[o].color = shapeColor;
    Add(1, rx, ry, 60, bodyColor);
    r.sw.displayResourceGuagesToggle = false;
    r.sw.dispskin = false;
    return true;
  }
  QColor At(int x, int y) { return r.image().pixelColor(x, y); }
  QColor AtField(float x, float y) {
    return At(static_cast<int>(x * r.GetTwipWidth()), static_cast<int>(y * r.GetTwipHeight()));
  }
  // Whether any pixel within `d` of (x, y) has the colour.
  bool Near(int x, int y, QColor c, int d = 1) {
    for (int dy = -d; dy <= d; ++dy)
      for (int dx = -d; dx <= d; ++dx)
        if (r.image().valid(x + dx, y + dy) && At(x + dx, y + dy) == c) return true;
    return false;
  }
  // Pixels of the colour in column x between rows y0 and y1.
  int RunInColumn(int x, int y0, int y1, QColor c) {
    int n = 0;
    for (int y = y0; y <= y1; ++y) n += At(x, y) == c ? 1 : 0;
    return n;
  }
};

const QColor kBack = BgrColor(ui::kBackColor);
const QColor kRedQ = BgrColor(0x0000FF);
const QColor kGreenQ = BgrColor(0x00FF00);
const QColor kWhiteQ = BgrColor(0xFFFFFF);
const QColor kYellowQ = BgrColor(0x00FFFF);
const QColor kCyanQ = BgrColor(0xFFFF00);

}  // namespace

class RendererTest : public QObject {
  Q_OBJECT
 private slots:
  void penWidths() {
    QCOMPARE(ui::RobotPenWidth(16000.0f), 1);
    QCOMPARE(2 * ui::RobotPenWidth(16000.0f), 2);
    QCOMPARE(ui::RobotPenWidth(1000.0f), 4);
    QCOMPARE(2 * ui::RobotPenWidth(1000.0f), 8);
    QCOMPARE(ui::ShotPenWidth(16000.0f), 1);
    QCOMPARE(ui::ShotPenWidth(1000.0f), 2);
    QCOMPARE(ui::ShotPenWidth(10.0f), 2);
    // A zero-sized view gives a bounded width instead of an overflow.
    QVERIFY(ui::RobotPenWidth(0.0f) > 0);
    struct Case { int w; bool birth; int pen; };
    const Case cases[] = {{100, false, 25}, {100, true, 50}, {1, false, 1}, {1, true, 1},
                          {0, false, 1},    {0, true, 1},    {6, false, 2}, {10, false, 2}};
    for (const Case& c : cases) QCOMPARE(ui::TiePenWidth(c.w, c.birth), c.pen);
  }

  void spriteFrames() {
    struct Case { float aim; int frame; };
    const Case cases[] = {{0.0f, 2},          {kPi / 2, 0},       {kPi, 6},
                          {-kPi / 2, 4},      {3 * kPi / 2, 4},   {-3 * kPi / 2, 0},
                          {2 * kPi, 2},       {kPi / 4, 1},       {-7 * kPi / 4, 1}};
    for (const Case& c : cases) QCOMPARE(ui::SpriteFrame(c.aim), c.frame);
  }

  void robotsWhereTheyAre() {
    Scene s;
    s.Add(1, 400, 400, 60, 0x0000FF);
    s.Add(2, 1200, 800, 60, 0x00FF00);
    s.r.sw.displayResourceGuagesToggle = false;
    s.r.sw.dispskin = false;  // a skin of zeros would mark the centre
    s.r.Redraw();
    // Outlines at the robots' radius: 30 pixels around (200, 200) and (600, 400).
    QVERIFY(s.Near(200 - 30, 200, kRedQ));
    QVERIFY(s.Near(200, 200 + 30, kRedQ));
    QVERIFY(s.Near(600 + 30, 400, kGreenQ));
    QVERIFY(s.Near(600, 400 - 30, kGreenQ));
    QCOMPARE(s.At(200, 200), kBack);
    QCOMPARE(s.At(100, 500), kBack);
    // A robot outside the view is not drawn; one half outside on the left still is.
    s.w.RobotArray[2].pos = model::Vector{-30, 300, 0};  // its right half in view
    s.w.RobotArray[1].pos = model::Vector{-70, 800, 0};  // wholly outside
    s.r.Redraw();
    QVERIFY(s.Near(15, 150, kGreenQ));
    QCOMPARE(s.RunInColumn(0, 350, 450, kRedQ), 0);
  }

  void tiesHiddenBeneathBodiesFromTheSecondFrame() {
    Scene s;
    model::Robot& a = s.Add(1, 400, 400, 100, 0x0000FF);
    s.Add(2, 1200, 400, 100, 0x00FF00);
    s.r.sw.displayResourceGuagesToggle = false;
    a.ties[1].partner = 2;
    s.w.RobotArray[2].ties[1].partner = 1;
    s.w.RobotArray[2].ties[1].passive = kTrue;
    // The fill style is transparent until the first shot pass: the tie shows through.
    s.r.Redraw();
    QCOMPARE(s.At(215, 200), kRedQ);
    s.r.Redraw();
    QCOMPARE(s.At(215, 200), kBack);
    // Diameter 100 pixels: a normal tie is 25 pixels wide, a birth tie 50.
    QVERIFY(std::abs(s.RunInColumn(400, 100, 300, kRedQ) - 25) <= 1);
    a.ties[1].countdown = 5;
    s.r.Redraw();
    QVERIFY(std::abs(s.RunInColumn(400, 100, 300, kRedQ) - 50) <= 1);
  }

  // A slanted tie covers the band of its pen's width around the line between the two robots:
  // pixels well inside the band have its colour, pixels beyond it stay background.
  void slantedTieCoversItsBand() {
    for (const bool birth : {false, true}) {
      Scene s;
      model::Robot& a = s.Add(1, 200, 300, 40, 0x0000FF);  // 40 px across at (100, 150)
      s.Add(2, 1400, 900, 40, 0x00FF00);                   // at (700, 450)
      s.r.sw.displayResourceGuagesToggle = false;
      s.r.sw.dispskin = false;
      a.ties[1].partner = 2;
      a.ties[1].countdown = birth ? 5 : 0;
      s.w.RobotArray[2].ties[1].partner = 1;
      s.w.RobotArray[2].ties[1].passive = kTrue;
      s.r.Redraw();
      const double half = (birth ? 20 : 10) / 2.0;
      const double ax = 100, ay = 150, bx = 700, by = 450;
      const double len = std::hypot(bx - ax, by - ay);
      int inside = 0;
      for (int y = 100; y < 500; ++y) {
        for (int x = 50; x < 750; ++x) {
          const double px = x + 0.5, py = y + 0.5;
          if (std::hypot(px - ax, py - ay) < 24 || std::hypot(px - bx, py - by) < 24) continue;
          const double t = ((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / (len * len);
          if (t < 0 || t > 1) continue;
          const double d = std::fabs((px - ax) * (by - ay) - (py - ay) * (bx - ax)) / len;
          if (d < half - 0.5) {
            QCOMPARE(s.At(x, y), kRedQ);
            ++inside;
          } else if (d > half + 0.5) {
            QCOMPARE(s.At(x, y), kBack);
          }
        }
      }
      QVERIFY(inside > 500);
    }
  }

  void tieFlagsColourOneFrame() {
    Scene s;
    model::Robot& a = s.Add(1, 400, 400, 100, 0x0000FF);
    s.Add(2, 1200, 400, 100, 0x00FF00);
    a.ties[1].partner = 2;
    s.w.RobotArray[2].ties[1].partner = 1;
    s.w.RobotArray[2].ties[1].passive = kTrue;
    a.ties[1].memoryflag = kTrue;
    a.ties[1].shareflag = kTrue;
    s.r.Redraw();
    QCOMPARE(s.At(400, 200), kYellowQ);
    QCOMPARE(a.ties[1].memoryflag, kFalse);
    QCOMPARE(a.ties[1].shareflag, kFalse);
    s.r.Redraw();
    QCOMPARE(s.At(400, 200), kRedQ);
    a.ties[1].transferflag = kTrue;
    s.r.Redraw();
    QCOMPARE(s.At(400, 200), kRedQ);
    QCOMPARE(a.ties[1].transferflag, kFalse);
    a.ties[1].memoryflag = kTrue;
    s.r.Redraw();
    QCOMPARE(s.At(400, 200), kWhiteQ);
  }

  void gaugesAndVirusTimer() {
    Scene s;
    model::Robot& b = s.Add(1, 800, 600, 200, 0x0000FF, kPi);  // 100 px radius, aim left
    const int cx = 400, cy = 300;
    auto onArc = [&](float k, float angle, QColor c) {
      const float rp = k * 100.0f;
      return s.Near(cx + static_cast<int>(std::lround(rp * std::cos(angle))),
                    cy - static_cast<int>(std::lround(rp * std::sin(angle))), c);
    };
    s.r.Redraw();
    QVERIFY(!onArc(0.95f, kPi / 2, kWhiteQ));
    b.nrg = 40000.0f;
    b.vtimer = 50;
    s.r.Redraw();
    QVERIFY(onArc(0.95f, kPi / 2, kWhiteQ));
    QVERIFY(onArc(0.95f, 2 * kPi * 0.97f, kWhiteQ));
    QVERIFY(!onArc(0.95f, 2 * kPi * 0.997f, kWhiteQ));
    QVERIFY(onArc(0.65f, kPi / 2, kCyanQ));
    QVERIFY(!onArc(0.65f, 3 * kPi / 2, kCyanQ));
    b.vtimer = 0;
    b.body = 16000.0f;  // half a circle of magenta at 0.9r
    s.r.Redraw();
    QVERIFY(!onArc(0.65f, kPi / 2, kCyanQ));
    QVERIFY(onArc(0.9f, kPi / 2, BgrColor(0xFF00FF)));
    QVERIFY(!onArc(0.9f, 3 * kPi / 2, BgrColor(0xFF00FF)));
  }

  void ringsOfSelectedAndHighlighted() {
    Scene s;
    model::Robot& b = s.Add(1, 400, 400, 100, 0x0000FF);
    s.r.sw.displayResourceGuagesToggle = false;
    s.r.sw.showVisionGridToggle = false;
    b.highlight = kTrue;
    s.r.Redraw();
    QVERIFY(s.Near(200, 200 - 60, kYellowQ));
    s.w.SelectedRobot = 1;
    s.r.Redraw();
    QVERIFY(s.Near(200, 200 - 60, kWhiteQ));
    QVERIFY(!s.Near(200, 200 - 60, kYellowQ));
  }

  void arrowsAimPointAndClamping() {
    Scene s;
    model::Robot& b = s.Add(1, 400, 800, 100, 0x0000FF);  // heading right
    s.r.sw.displayResourceGuagesToggle = false;
    s.r.Redraw();
    // The aim point is white at the front of the body.
    QVERIFY(s.Near(250, 400, kWhiteQ));
    b.lastSx = 300;     // left of a robot heading right: up on the screen
    b.lastUp = 5000;    // clamped to 1000
    s.r.Redraw();
    QCOMPARE(b.lastUp, int16_t{1000});
    QCOMPARE(b.lastSx, int16_t{300});
    // The left arrow runs from 100 units above the centre to 400 above it.
    QCOMPARE(s.AtField(400, 800 - 250), kRedQ);
    QCOMPARE(s.AtField(400, 800 - 390), kRedQ);
    QCOMPARE(s.AtField(400, 800 + 250), kBack);
    // The up arrow starts at the aim point and runs 1000 units ahead.
    QCOMPARE(s.AtField(400 + 100 + 900, 800), kRedQ);
    // A corpse keeps its circle but has no aim point or arrows, and nothing is clamped.
    b.corpse = kTrue;
    b.lastUp = 3000;
    s.r.Redraw();
    QCOMPARE(b.lastUp, int16_t{3000});
    QVERIFY(!s.Near(250, 400, kWhiteQ));
    QCOMPARE(s.AtField(400, 800 - 250), kBack);
    QVERIFY(s.Near(200, 400 - 50, kRedQ));
  }

  void skinCacheFollowsTheHeading() {
    Scene s;
    model::Robot& b = s.Add(1, 400, 400, 60, 0x0000FF, 0.0f);
    for (int k = 0; k < 4; ++k) {
      b.skin[2 * k] = 30;
      b.skin[2 * k + 1] = static_cast<int16_t>(k * 157);
    }
    b.skinCacheAim = 1.0f;
    s.r.Redraw();
    QCOMPARE(b.skinCacheAim, 0.0f);
    QCOMPARE(b.skinCache[0], int16_t{30});
    QCOMPARE(b.skinCache[1], int16_t{0});
    // The cache is kept while the heading stays, even if the skin changes.
    b.skin[0] = 60;
    s.r.Redraw();
    QCOMPARE(b.skinCache[0], int16_t{30});
  }

  void spritesThroughMasks() {
    Scene s;
    s.r.sw.Smileys = true;
    s.w.ObstacleCount = 0;
    int16_t slot = engine::AddObstacle(s.w, 0, 0, 1600, 1200);
    QVERIFY(slot > 0);
    s.w.ObstacleArray[slot].color = 0x808080;
    model::Robot& v = s.Add(1, 400, 400, 96, 0x0000FF);  // a 96-pixel square
    v.veg = kTrue;
    s.Add(2, 1200, 400, 96, 0x0000FF, 0.0f);
    s.r.Redraw();
    const ui::Sprites& sp = ui::Sprites::Get();
    // The plant's centre comes from the picture; around it the grey loses its green.
    QCOMPARE(s.At(200, 200), sp.plant.pixelColor(24, 24));
    QCOMPARE(s.At(200 - 46, 200 - 46), QColor(0x80, 0, 0x80));
    QCOMPARE(s.At(200 - 60, 200 - 60), QColor(0x80, 0x80, 0x80));
    // The robot heading right uses frame 2: sample its pixels through the 2x scaling.
    int same = 0, total = 0;
    for (int y = 0; y < 48; y += 3)
      for (int x = 0; x < 48; x += 3) {
        const QColor src = sp.robot.pixelColor(x, 2 * 48 + y);
        if (src == QColor(255, 0, 255)) continue;
        ++total;
        same += s.At(600 - 48 + 2 * x, 200 - 48 + 2 * y) == src ? 1 : 0;
      }
    QVERIFY(total > 20);
    QCOMPARE(same, total);
  }

  void teleporterFramesFromTheStrip() {
    Scene s;
    const ui::Sprites& sp = ui::Sprites::Get();
    QCOMPARE(sp.teleporter.height(), 96);
    // Frame f starts 1.134 frame widths (48 px) into the strip; drawn onto 48 x 96 pixels it
    // is copied pixel for pixel where the picture is not magenta.
    for (int16_t f : {int16_t{0}, int16_t{5}, int16_t{15}}) {
      s.r.Redraw();
      s.r.TeleporterFrame(200, 200, 96, 192, f);
      const int left = static_cast<int>(std::lround(f * 1.134 * 48));
      int same = 0, total = 0;
      for (int y = 0; y < 96; y += 4)
        for (int x = 0; x < 48; x += 4) {
          const QColor src = sp.teleporter.pixelColor(left + x, y);
          if (src == QColor(255, 0, 255)) continue;
          ++total;
          same += s.At(100 + x, 100 + y) == src ? 1 : 0;
        }
      QVERIFY(total > 50);
      QCOMPARE(same, total);
    }
  }

  void teleportersAfterRobots() {
    Scene s;
    model::Teleporter& t = s.w.TeleporterArray[1];
    t.exists = kTrue;
    t.position = model::Vector{800, 600, 0};
    t.width = 200;
    t.height = 300;
    t.inbound = kTrue;
    t.highlight = kTrue;
    s.w.TeleporterCount = 1;
    s.w.SelectedTeleporter = 1;
    s.Add(1, 900, 750, 60, 0x0000FF);
    s.r.sw.displayResourceGuagesToggle = false;
    s.r.sw.dispskin = false;
    s.r.Redraw();
    // The kind ring (0.6 w) and the selection ring (0.7 w) around (x + w/2, y + h/3), as
    // outlines: the inside shows the animation, drawn over the robot beneath it.
    QVERIFY(s.Near(450 + 60, 350, kGreenQ));
    QVERIFY(s.Near(450 + 70, 350, kWhiteQ));
    // Frame 0 stretched onto 100 x 150 pixels, drawn over the robot's body beneath it.
    const QColor centre = ui::Sprites::Get().teleporter.pixelColor(24, 48);
    QCOMPARE(s.At(450, 375), centre);
    QCOMPARE(s.At(450 + 5, 375), ui::Sprites::Get().teleporter.pixelColor(26, 48));
  }

  void shotsAndImpacts() {
    Scene s;
    s.w.ShotColors[9] = 0x0000FF;
    model::Shot& hit = s.w.ShotArray[1];
    hit.flash = kTrue;
    hit.kind = -1;
    hit.prevposition = model::Vector{400, 400, 0};
    model::Shot& odd = s.w.ShotArray[2];
    odd.flash = kTrue;
    odd.kind = 5;
    odd.prevposition = model::Vector{800, 400, 0};
    model::Shot& live = s.w.ShotArray[3];
    live.exists = kTrue;
    live.kind = -2;
    live.color = 0x00FF00;
    live.position = model::Vector{1200, 400, 0};
    model::Shot& stored = s.w.ShotArray[4];
    stored.exists = kTrue;
    stored.stored = kTrue;
    stored.color = 0x00FF00;
    stored.position = model::Vector{1200, 800, 0};
    s.r.Redraw();
    QCOMPARE(s.At(200, 200), kRedQ);      // a disc of radius 20 units (10 px)
    QCOMPARE(s.At(207, 200), kRedQ);
    QCOMPARE(s.At(213, 200), kBack);
    QCOMPARE(s.At(400, 200), QColor(0, 0, 0));
    QVERIFY(s.Near(600, 200, kGreenQ));
    QVERIFY(!s.Near(600, 400, kGreenQ, 2));
    QCOMPARE(s.r.fillColor(), ui::kBackColor);
    QVERIFY(s.r.fillSolid());
    // Without the impact display the flashing shot is not drawn at all.
    s.r.sw.displayShotImpactsToggle = false;
    s.r.Redraw();
    QCOMPARE(s.At(200, 200), kBack);
  }

  // Circles, dots and shots whose pixels are set without the painter come out as the painter
  // itself draws them: circles on whole pixels (filled or not, cut at the image's edges) and
  // one-pixel points at any fractional position.
  void pixelsSetDirectlyMatchThePainter() {
    struct Case { float x, y, r; bool filled; };
    const Case cases[] = {{400, 300, 1.2f, true},  {400.6f, 300.3f, 4.5f, true},
                          {401.3f, 299.7f, 9.4f, false}, {10.2f, 5.1f, 30.0f, true},
                          {1598.0f, 1195.0f, 17.3f, true}, {800, 600, 120.5f, false},
                          {-20.0f, 600.0f, 41.0f, true}};
    for (const Case& c : cases) {
      Scene s;
      if (c.filled) s.r.EndTransparentPass(); else s.r.BeginTransparentPass();
      s.r.FieldCircle(c.x, c.y, c.r, 0x0000FF);
      QImage want(800, 600, QImage::Format_RGB32);
      want.fill(kBack);
      {
        QPainter p(&want);
        p.setPen(QPen(kRedQ, 1));
        if (c.filled) p.setBrush(BgrColor(s.r.fillColor()));
        const double rp = c.r * 0.5, cx = c.x * 0.5, cy = c.y * 0.5;
        p.drawEllipse(QRectF(std::floor(cx - rp), std::floor(cy - rp), std::floor(2 * rp + 0.5),
                             std::floor(2 * rp + 0.5)));
      }
      QVERIFY2(s.r.image() == want, qPrintable(QString("circle at %1, %2 radius %3").arg(c.x).arg(c.y).arg(c.r)));
    }
    // Shots (one-pixel points at this scale) in two colours at fractional positions, some off
    // the image.
    Scene s(16000.0f, 12000.0f);
    QImage want(800, 600, QImage::Format_RGB32);
    want.fill(kBack);
    QPainter p(&want);
    const float xs[] = {2.0f, 10.0f, 13.0f, 30.0f, 1007.0f, 8011.0f, 15992.0f, 16000.0f, -9.0f};
    int i = 1;
    for (float x : xs) {
      for (float y : {4.0f, 11.0f, 777.0f, 11994.0f, 9.99f}) {
        model::Shot& sh = s.w.ShotArray[i];
        sh.exists = kTrue;
        sh.kind = -2;
        sh.color = (i % 3 == 0) ? 0x00FF00 : 0x0000FF;
        sh.position = model::Vector{x, y, 0};
        p.setPen(QPen(BgrColor(sh.color), 1));
        p.drawPoint(QPointF(x * 0.05f, y * 0.05f));
        ++i;
      }
    }
    p.end();
    s.w.ShotArrayBound = i - 1;
    s.r.DrawShots();
    QVERIFY(s.r.image() == want);
  }

  // One-pixel lines (skins) whose pixels are set without the painter come out as the painter
  // draws them with the renderer's pen: lines of every slope and length at fractional ends,
  // short and axis-parallel ones, and lines that reach the image's edges or beyond (which the
  // painter still draws).
  void thinLinesSetDirectlyMatchThePainter() {
    Scene s;
    QImage want(800, 600, QImage::Format_RGB32);
    want.fill(kBack);
    QPainter p(&want);
    uint32_t seed = 12345;
    const auto next = [&seed](float lo, float hi) {
      seed = seed * 1664525u + 1013904223u;
      return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    const int32_t colors[] = {0x0000FF, 0x00FF00, 0xFFFFFF, 0x123456};
    for (int i = 0; i < 3000; ++i) {
      float x1 = next(-20.0f, 1620.0f), y1 = next(-20.0f, 1220.0f);
      const float reach = i % 3 == 0 ? 600.0f : 30.0f;
      float x2 = x1 + next(-reach, reach), y2 = y1 + next(-reach, reach);
      if (i % 7 == 1) y2 = y1;                           // level
      if (i % 7 == 2) x2 = x1;                           // upright
      if (i % 7 == 3) x2 = x1 + next(-2.0f, 2.0f);       // shorter than a pixel or two
      if (i % 7 == 4) {                                  // on whole pixels
        x1 = std::round(x1 / 2) * 2, y1 = std::round(y1 / 2) * 2;
        x2 = std::round(x2 / 2) * 2, y2 = std::round(y2 / 2) * 2;
      }
      if (i % 7 == 5) x2 = x1, y2 = y1;                  // no length
      const int32_t color = colors[i % 4];
      s.r.FieldLine(x1, y1, x2, y2, color);
      QPen pen(BgrColor(color));
      pen.setWidth(1);
      pen.setCapStyle(Qt::RoundCap);
      pen.setJoinStyle(Qt::RoundJoin);
      p.setPen(pen);
      p.drawLine(QPointF(x1 * 0.5, y1 * 0.5), QPointF(x2 * 0.5, y2 * 0.5));
    }
    p.end();
    int differ = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) differ += s.r.image().pixel(x, y) != want.pixel(x, y) ? 1 : 0;
    QCOMPARE(differ, 0);
  }

  // Pen, brush and mode carry over between primitives and shots are drawn in runs: what is
  // drawn is still each primitive's own, in table order.
  void stateCarriedBetweenPrimitives() {
    Scene s;
    // Shots on one spot in alternating colours: the last in the table shows.
    const int32_t colours[] = {0x00FF00, 0x0000FF, 0x00FF00, 0x0000FF, 0x00FF00};
    for (int i = 0; i < 5; ++i) {
      model::Shot& sh = s.w.ShotArray[i + 1];
      sh.exists = kTrue;
      sh.kind = -2;
      sh.color = colours[i];
      sh.position = model::Vector{1200, 400, 0};
    }
    // A filled shape and, over it, a robot of the shape's colour: its disc is not filled with it.
    QVERIFY(s.ShapeAndBody(100, 700, 0x00FF00, 300, 900, 0x00FF00));
    s.r.Redraw();
    QCOMPARE(s.At(600, 200), kGreenQ);
    QCOMPARE(s.At(150, 450), kBack);
    QCOMPARE(s.At(100, 400), kGreenQ);  // the shape beside the disc
    s.w.ShotArray[5].exists = kFalse;
    s.r.Redraw();
    QCOMPARE(s.At(600, 200), kRedQ);
  }

  void obstaclesBeneathRobots() {
    Scene s;
    QVERIFY(s.ShapeAndBody(200, 200, 0x00FF00, 400, 400, 0x0000FF));
    s.r.Redraw();
    QCOMPARE(s.At(150, 150), kGreenQ);
    QVERIFY(s.Near(200 + 30, 200, kRedQ));
    // The body disc hides the obstacle from the first frame on: the obstacle pass leaves the
    // fill style solid.
    QCOMPARE(s.At(200, 200), kBack);
  }

  void visionSectors() {
    Scene s(3200.0f, 2400.0f);  // a quarter pixel per unit
    model::Robot& b = s.Add(1, 800, 1200, 60, 0x0000FF, 0.0f);  // at (200, 300) px
    s.r.sw.displayResourceGuagesToggle = false;
    s.w.SelectedRobot = 1;
    s.r.Redraw();
    // Eye 5 looks straight ahead with radius 1440 (360 px); focus eye 0 marks it red.
    QVERIFY(s.Near(200 + 360, 300, kRedQ));
    // Eye 1 is centred 40 degrees to the left, in cyan.
    const float a1 = 40.0f * kPi / 180.0f;
    QVERIFY(s.Near(200 + static_cast<int>(360 * std::cos(a1)), 300 - static_cast<int>(360 * std::sin(a1)),
                   kCyanQ));
    // Focus eye 4 marks eye 9 (40 degrees to the right) instead.
    b.mem[511] = 4;
    s.r.Redraw();
    QVERIFY(s.Near(200 + static_cast<int>(360 * std::cos(a1)), 300 + static_cast<int>(360 * std::sin(a1)),
                   kRedQ));
    QVERIFY(!s.Near(200 + 360, 300, kRedQ));
    // An eye that sees something at value 100 draws its sector at 12000/100 - 120 + 2r + 1.
    b.mem[511] = 0;
    b.mem[505] = 100;
    s.r.Redraw();
    const int rp = static_cast<int>((12000.0f / 100 - 120 + 120 + 1) * 0.25f);
    QVERIFY(!s.Near(200 + 360, 300, kRedQ));
    QVERIFY(s.RunInColumn(200 + rp, 295, 305, kBack) < 11);
  }
};

QTEST_MAIN(RendererTest)
#include "renderer_test.moc"
