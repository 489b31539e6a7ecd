#include "ui/inspect/info_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double kPi = 3.14159265358979;
const QColor kDarkBlue(0, 0, 128);
const QColor kLightBlue(192, 192, 255);

QFont SmallFont(int pixels, bool bold = false, bool fixed = false) {
  QFont f;
  f.setFamilies(fixed ? QStringList{"DejaVu Sans Mono", "Monospace"} : QStringList{"DejaVu Sans", "Sans Serif"});
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// A robot as the field shows one: a ring in its colour over a darker body, with an eye mark
// towards its heading (radians, counter-clockwise with y up).
void Robot(QPainter& p, QPointF c, double r, QColor color, double aim) {
  p.setPen(QPen(color, 2.0));
  p.setBrush(color.darker(260));
  p.drawEllipse(c, r, r);
  const QPointF eye(c.x() + std::cos(aim) * r * 0.55, c.y() - std::sin(aim) * r * 0.55);
  p.setPen(Qt::NoPen);
  p.setBrush(color.lighter(140));
  p.drawEllipse(eye, std::max(1.5, r * 0.18), std::max(1.5, r * 0.18));
}

// A tie between two robots, from rim to rim.
void Tie(QPainter& p, QPointF a, double ra, QPointF b, double rb, QColor color, double width) {
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  const double d = std::hypot(dx, dy);
  if (d <= ra + rb) return;
  const QPointF from(a.x() + dx / d * ra, a.y() + dy / d * ra);
  const QPointF to(b.x() - dx / d * rb, b.y() - dy / d * rb);
  p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
}

void Arrow(QPainter& p, QPointF from, QPointF to, bool bothEnds) {
  p.setPen(QPen(kLightBlue, 1.0));
  p.drawLine(from, to);
  const auto head = [&p](QPointF tip, QPointF back) {
    const double a = std::atan2(tip.y() - back.y(), tip.x() - back.x());
    QPolygonF h;
    h << tip << QPointF(tip.x() - 5 * std::cos(a - 0.45), tip.y() - 5 * std::sin(a - 0.45))
      << QPointF(tip.x() - 5 * std::cos(a + 0.45), tip.y() - 5 * std::sin(a + 0.45));
    p.setBrush(kLightBlue);
    p.drawPolygon(h);
  };
  head(to, from);
  if (bothEnds) head(from, to);
}

// Top left: a robot, the table of its memory cells and its DNA.
void RobotMemoryAndDna(QPainter& p) {
  const QColor green(90, 210, 120);
  Robot(p, {36, 46}, 19, green, 0.0);

  // The memory: offsets 1 to 1000 with their values.
  const QRectF table(78, 6, 84, 77);
  p.setPen(QPen(kLightBlue, 1.0));
  p.setBrush(QColor(0, 0, 80));
  p.drawRect(table);
  p.setFont(SmallFont(8, true));
  const double split = table.left() + 40;
  p.drawLine(QPointF(split, table.top()), QPointF(split, table.bottom()));
  p.drawText(QRectF(table.left(), table.top() + 1, 40, 10), Qt::AlignCenter, "offset");
  p.drawText(QRectF(split, table.top() + 1, 44, 10), Qt::AlignCenter, "value");
  p.drawLine(QPointF(table.left(), table.top() + 12), QPointF(table.right(), table.top() + 12));
  const char* rows[][2] = {{"1", "0"}, {"2", "120"}, {"3", "-5"}, {"4", "0"}, {"5", "37"}, {"...", "..."}, {"1000", "8"}};
  p.setFont(SmallFont(8));
  double y = table.top() + 13;
  for (const auto& row : rows) {
    p.drawText(QRectF(table.left(), y, 36, 9), Qt::AlignRight | Qt::AlignVCenter, row[0]);
    p.drawText(QRectF(split, y, 40, 9), Qt::AlignRight | Qt::AlignVCenter, row[1]);
    y += 9;
  }

  // The DNA that reads and writes the memory.
  const QRectF dna(182, 8, 88, 73);
  p.setPen(QPen(kLightBlue, 1.0));
  p.setBrush(QColor(0, 0, 80));
  p.drawRect(dna);
  p.setFont(SmallFont(8, true));
  p.drawText(QRectF(dna.left(), dna.top() + 1, dna.width(), 10), Qt::AlignCenter, "DNA");
  p.setFont(SmallFont(8, false, true));
  const char* lines[] = {"cond", " *.eye5 0 >", "start", " 10 .up store", "stop"};
  y = dna.top() + 13;
  for (const char* line : lines) {
    p.drawText(QRectF(dna.left() + 4, y, dna.width() - 6, 11), Qt::AlignLeft | Qt::AlignVCenter, line);
    y += 11;
  }

  Arrow(p, {57, 46}, {table.left() - 1, 46}, true);
  Arrow(p, {table.right() + 1, 46}, {dna.left() - 1, 46}, true);
}

// Left, below the top row: an orange robot shooting at a green one, which gives off white
// particles of energy that fly back to the shooter.
void Shooting(QPainter& p) {
  const QPointF orange(20, 122);
  const QPointF green(56, 174);
  const double aim = std::atan2(-(green.y() - orange.y()), green.x() - orange.x());
  Robot(p, orange, 13, QColor(255, 150, 30), aim);
  Robot(p, green, 13, QColor(60, 220, 90), aim + kPi);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 150, 30));
  for (double t : {0.36, 0.46, 0.56, 0.66}) {
    p.drawEllipse(QPointF(orange.x() + (green.x() - orange.x()) * t, orange.y() + (green.y() - orange.y()) * t), 1.6, 1.6);
  }
  p.setBrush(Qt::white);
  const QPointF energy[] = {{36, 168}, {40, 160}, {47, 156}, {33, 158}, {30, 148}, {42, 148}, {26, 140}};
  for (const QPointF& e : energy) p.drawEllipse(e, 1.4, 1.4);
}

// A robot that has just duplicated, joined to its child by a thick birth tie.
void Duplicating(QPainter& p) {
  const QColor blue(110, 150, 255);
  const QPointF parent(22, 236);
  const QPointF child(54, 280);
  Tie(p, parent, 15, child, 11, blue.lighter(125), 6.0);
  Robot(p, parent, 15, blue, -0.9);
  Robot(p, child, 11, blue, -0.9);
}

// A multicellular worm: four cells tied in a fixed shape.
void FourCells(QPainter& p) {
  const QColor purple(210, 110, 230);
  const QPointF cells[] = {{14, 324}, {38, 334}, {26, 356}, {52, 368}};
  for (int i = 0; i + 1 < 4; ++i) Tie(p, cells[i], 8, cells[i + 1], 8, purple.lighter(130), 1.0);
  Tie(p, cells[0], 8, cells[2], 8, purple.lighter(130), 1.0);
  Tie(p, cells[1], 8, cells[3], 8, purple.lighter(130), 1.0);
  for (const QPointF& c : cells) Robot(p, c, 8, purple, -0.4);
}

// Two worms of tied cells swimming by waving their bodies.
void Worms(QPainter& p) {
  const struct {
    double x, y, phase;
    QColor color;
  } worms[] = {{492, 262, 0.0, QColor(240, 220, 80)}, {522, 322, 1.6, QColor(90, 230, 220)}};
  for (const auto& w : worms) {
    QPointF cells[5];
    for (int i = 0; i < 5; ++i) cells[i] = QPointF(w.x + i * 19, w.y + 8 * std::sin(w.phase + i * 1.1));
    // The water they push back, behind the tail.
    p.setPen(QPen(QColor(120, 120, 220), 1.0));
    p.setBrush(Qt::NoBrush);
    for (int k = 1; k <= 3; ++k) p.drawArc(QRectF(cells[0].x() - 8 - 6 * k, cells[0].y() - 3 * k - 2, 6 * k, 6 * k + 4), 90 * 16, 180 * 16);
    for (int i = 0; i + 1 < 5; ++i) Tie(p, cells[i], 6.5, cells[i + 1], 6.5, w.color.lighter(120), 1.0);
    for (int i = 0; i < 5; ++i) Robot(p, cells[i], 6.5, w.color, 0.0);
  }
}

// Sight: a fan of nine sectors in front of a robot, over other robots, and below it the
// strip of the nine readings, brighter where the nearest object is closer.
void Vision(QPainter& p) {
  const QPointF eye(556, 190);
  const double reach = 88.0;
  const double left = kPi / 2 + 0.7;   // the fan spans 0.7 radians either side of the heading
  const double right = kPi / 2 - 0.7;
  const double sector = (left - right) / 9.0;
  struct Other {
    QPointF c;
    double r;
    QColor color;
  } others[] = {{{522, 132}, 9, QColor(255, 90, 90)}, {{578, 146}, 10, QColor(240, 220, 80)},
                {{602, 118}, 7, QColor(60, 220, 90)}, {{548, 112}, 6, QColor(110, 150, 255)}};

  // The fan.
  QPainterPath fan;
  fan.moveTo(eye);
  fan.arcTo(QRectF(eye.x() - reach, eye.y() - reach, 2 * reach, 2 * reach), right * 180 / kPi, (left - right) * 180 / kPi);
  fan.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 40, 170));
  p.drawPath(fan);
  for (const Other& o : others) Robot(p, o.c, o.r, o.color, -kPi / 2);
  p.setPen(QPen(kLightBlue, 1.0));
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i <= 9; ++i) {
    const double a = right + i * sector;
    p.drawLine(eye, QPointF(eye.x() + reach * std::cos(a), eye.y() - reach * std::sin(a)));
  }
  p.drawArc(QRectF(eye.x() - reach, eye.y() - reach, 2 * reach, 2 * reach), static_cast<int>(right * 180 / kPi * 16),
            static_cast<int>((left - right) * 180 / kPi * 16));
  Robot(p, eye, 10, QColor(255, 150, 30), kPi / 2);

  // The readings, from the leftmost sector to the rightmost.
  const double cellWidth = 15.0;
  const QPointF strip(eye.x() - 4.5 * cellWidth, 208);
  for (int i = 0; i < 9; ++i) {
    const double hi = left - i * sector;
    const double lo = hi - sector;
    double nearest = reach + 1;
    for (const Other& o : others) {
      const double dx = o.c.x() - eye.x();
      const double dy = eye.y() - o.c.y();
      const double d = std::hypot(dx, dy);
      const double at = std::atan2(dy, dx);
      const double half = std::asin(std::min(1.0, o.r / d));
      if (at + half >= lo && at - half <= hi) nearest = std::min(nearest, d - o.r);
    }
    const int v = nearest > reach ? 0 : static_cast<int>(255 * (1.0 - nearest / reach));
    p.setPen(QPen(kLightBlue, 1.0));
    p.setBrush(QColor(v, v, std::max(v, 60)));
    p.drawRect(QRectF(strip.x() + i * cellWidth, strip.y(), cellWidth, 13));
  }
}

}  // namespace

QImage GettingStartedPicture() {
  QImage img(640, 400, QImage::Format_RGB32);
  img.fill(kDarkBlue);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  RobotMemoryAndDna(p);
  Shooting(p);
  Duplicating(p);
  FourCells(p);
  Worms(p);
  Vision(p);
  return img;
}

QImage ButtonPicture(const QString& text, int width, int height) {
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(kDarkBlue);
  QPainter p(&img);
  const QRect r(0, 0, width - 1, height - 1);
  p.setPen(kLightBlue);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(QColor(0, 0, 48));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(kLightBlue);
  p.setFont(SmallFont(std::max(8, height / 2), true));
  p.drawText(r, Qt::AlignCenter, text);
  return img;
}

QIcon InfoWindowIcon() {
  QIcon icon;
  for (int size : {16, 32, 48}) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(kDarkBlue);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Robot(p, QPointF(size / 2.0, size / 2.0), size * 0.36, QColor(90, 210, 120), kPi / 4);
    p.end();
    icon.addPixmap(QPixmap::fromImage(img));
  }
  return icon;
}

}  // namespace ui
