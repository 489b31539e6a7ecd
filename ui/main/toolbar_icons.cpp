/*
 * Draws the toolbar's and the program's icons with QPainter, on one grid of units that is scaled
 * to each pixmap size. Drawing turns a key into a painting function, and IconOf runs such a
 * function once for each size and button state and gathers the pixmaps in a QIcon.
 * InternetButtonIcon skips the key lookup and passes IconOf its own function. Pictures are built
 * by painting over what is already there, so the order of calls decides what stays visible. The
 * helpers leave their pen and brush set on the painter, so whatever is drawn next must set its
 * own.
 */
#include "ui/main/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QtMath>
#include <functional>

namespace ui {

namespace {

// Every picture is drawn on a grid of 32 x 32 units, scaled to the size asked for.
constexpr int kGrid = 32;
// The sizes made for each icon; Qt picks or scales the nearest for the toolbar's icon size.
constexpr int kSizes[] = {16, 20, 22, 24, 32, 40, 48, 64};

// The palette shared by the pictures; kOutline is also used as a dark fill. A shade needed in one
// place is written out there instead.
const QColor kOutline(0x2b, 0x2b, 0x2b);
const QColor kGreen(0x3a, 0x9a, 0x2e);
const QColor kBlue(0x2f, 0x5f, 0xb0);
const QColor kRed(0xcc, 0x22, 0x22);
const QColor kYellow(0xf4, 0xc4, 0x1a);
const QColor kOrange(0xe8, 0x7a, 0x1c);
const QColor kGrey(0x8a, 0x8a, 0x8a);

using Painting = std::function<void(QPainter&)>;

// The width is in grid units and scales with the painter: 1.6 becomes 0.8 pixels in a 16 pixel
// icon and 3.2 pixels in a 64 pixel one.
QPen Outline(qreal width = 1.6) { return QPen(kOutline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Holds the points only; whether the shape is closed and filled depends on passing it to
// drawPolygon or to drawPolyline.
QPolygonF Polygon(std::initializer_list<QPointF> points) { return QPolygonF(QList<QPointF>(points)); }

// The "switched off" stroke. It must come last in a picture, or the shapes drawn after it would
// cover it.
void Slash(QPainter& p) {
  p.setPen(QPen(kRed, 3.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(5, 27), QPointF(27, 5));
}

// A filled disc with a white cross. Each arm reaches 0.55 of the radius, so with r = 7 it ends
// 3.85 units from the centre and stays well inside the rim.
void Plus(QPainter& p, QPointF c, qreal r, const QColor& fill) {
  p.setPen(Outline(1.2));
  p.setBrush(fill);
  p.drawEllipse(c, r, r);
  p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(c.x() - r * 0.55, c.y()), QPointF(c.x() + r * 0.55, c.y()));
  p.drawLine(QPointF(c.x(), c.y() - r * 0.55), QPointF(c.x(), c.y() + r * 0.55));
}

void Robot(QPainter& p, QPointF c, qreal r) {
  p.setPen(QPen(kBlue, 2.2));
  p.setBrush(QColor(0x20, 0x20, 0x48));
  p.drawEllipse(c, r, r);
  p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
  p.drawPoint(QPointF(c.x() + r * 0.55, c.y() - r * 0.55));  // the aim point
}

void Page(QPainter& p) {
  QPainterPath page;
  page.moveTo(7, 3);
  page.lineTo(19, 3);
  page.lineTo(25, 9);
  page.lineTo(25, 29);
  page.lineTo(7, 29);
  page.closeSubpath();
  p.setPen(Outline());
  p.setBrush(Qt::white);
  p.drawPath(page);
  // The folded corner. A polyline is not filled, so the white brush still set does not matter
  // here.
  p.drawPolyline(Polygon({{19, 3}, {19, 9}, {25, 9}}));
  p.setPen(QPen(kGrey, 1.2));
  for (qreal y : {13.0, 17.0}) p.drawLine(QPointF(10, y), QPointF(21, y));
}

void Folder(QPainter& p) {
  p.setPen(Outline());
  p.setBrush(QColor(0xc8, 0x8a, 0x14));
  p.drawPolygon(Polygon({{3, 8}, {11, 8}, {14, 11}, {27, 11}, {27, 26}, {3, 26}}));
  p.setBrush(kYellow);
  // The front flap shares the bottom edge of the back and leans to the right at the top, which
  // makes the folder look open. It has to be painted after the back, which it partly covers.
  p.drawPolygon(Polygon({{6, 15}, {30, 15}, {27, 26}, {3, 26}}));
}

// The handle goes first so that the lens hides its inner end: the rim crosses the diagonal at
// about 19.7, just beyond the handle's start at 19.5. The horizontal bar alone makes a minus; in
// adds the upright that turns it into a plus.
void Magnifier(QPainter& p, bool in) {
  p.setPen(QPen(kOutline, 4.0, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(19.5, 19.5), QPointF(28, 28));
  p.setPen(Outline(2.0));
  p.setBrush(QColor(0xd8, 0xec, 0xff));
  p.drawEllipse(QPointF(13, 13), 9.5, 9.5);
  p.setPen(QPen(kBlue, 2.8, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(8, 13), QPointF(18, 13));
  if (in) p.drawLine(QPointF(13, 8), QPointF(13, 18));
}

void Globe(QPainter& p) {
  const QPointF c(16, 16);
  p.setPen(Outline(1.6));
  p.setBrush(QColor(0x4a, 0x90, 0xd9));
  p.drawEllipse(c, 12.5, 12.5);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xe8, 0xf4, 0xff), 1.3));
  p.drawEllipse(c, 5.5, 12.5);
  p.drawLine(QPointF(3.5, 16), QPointF(28.5, 16));
  p.drawLine(QPointF(16, 3.5), QPointF(16, 28.5));
  // At 6.5 units above and below the centre the circle is about 10.7 units wide to each side, so
  // these lines of 10 units to each side end just inside the rim.
  p.drawLine(QPointF(6, 9.5), QPointF(26, 9.5));
  p.drawLine(QPointF(6, 22.5), QPointF(26, 22.5));
}

// Returns the painting for a key, or an empty function for an unknown one, which callers must test
// before calling it. Keys are compared with their case, so "Novideo" and "novideo" differ. Only
// "sun" and "zoomlock" look at on; they capture it by value because the painting runs after this
// function has returned.
Painting Drawing(const QString& key, bool on) {
  if (key == "newsim") return [](QPainter& p) {
    Page(p);
    // The badge overlaps the page's lower right corner, so it is painted after the page.
    Plus(p, QPointF(23, 23), 7, kGreen);
  };
  if (key == "loadsim") return [](QPainter& p) { Folder(p); };
  if (key == "savesim") return [](QPainter& p) {
    p.setPen(Outline());
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2.5, 2.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 4, 14, 10));
    p.setBrush(QColor(0xc8, 0xc8, 0xc8));
    p.drawRect(QRectF(9, 19, 14, 9));
    p.setBrush(kOutline);
    p.drawRect(QRectF(18, 6, 3, 6));
  };
  if (key == "play") return [](QPainter& p) {
    p.setPen(Outline());
    p.setBrush(kGreen);
    p.drawPolygon(Polygon({{9, 5}, {27, 16}, {9, 27}}));
  };
  if (key == "cycle") return [](QPainter& p) {
    p.setPen(Outline());
    p.setBrush(kGreen);
    p.drawPolygon(Polygon({{5, 6}, {20, 16}, {5, 26}}));
    p.setBrush(kBlue);
    p.drawRect(QRectF(21.5, 6, 5, 20));
  };
  if (key == "stop") return [](QPainter& p) {
    p.setPen(Outline());
    p.setBrush(kOrange);
    p.drawRoundedRect(QRectF(7, 5, 7, 22), 1.5, 1.5);
    p.drawRoundedRect(QRectF(18, 5, 7, 22), 1.5, 1.5);
  };
  if (key == "limit") return [](QPainter& p) {
    const QPointF c(16, 20);
    p.setPen(Outline(1.8));
    p.setBrush(Qt::white);
    // Qt takes arc angles in sixteenths of a degree, counter-clockwise from three o'clock, hence
    // the factor 16. This is the upper half of a circle of radius 14 about c.
    p.drawPie(QRectF(2, 6, 28, 28), 0, 180 * 16);
    // The limit: a red mark a third of the way round the dial, the needle held at it.
    p.setPen(QPen(kRed, 3.0, Qt::SolidLine, Qt::FlatCap));
    // This rectangle is also centred on c, with radius 11.5. The mark runs from 100 to 125
    // degrees, which puts the needle's 112 degrees near its middle.
    p.drawArc(QRectF(4.5, 8.5, 23, 23), 100 * 16, 25 * 16);
    p.setPen(QPen(kOutline, 1.2));
    for (int a = 0; a <= 180; a += 30) {
      const qreal r = qDegreesToRadians(static_cast<qreal>(a));
      // The sine is negated because y grows downwards. At 90 degrees the tick runs from (16, 9) to
      // (16, 7).
      p.drawLine(c + QPointF(11 * qCos(r), -11 * qSin(r)), c + QPointF(13 * qCos(r), -13 * qSin(r)));
    }
    p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
    const qreal n = qDegreesToRadians(112.0);
    p.drawLine(c, c + QPointF(10 * qCos(n), -10 * qSin(n)));
    p.setBrush(kOutline);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, 2.2, 2.2);
  };
  if (key == "fast") return [](QPainter& p) {
    p.setPen(Outline());
    p.setBrush(kBlue);
    p.drawPolygon(Polygon({{3, 7}, {16, 16}, {3, 25}}));
    // The second triangle starts at x = 15, one unit before the tip of the first, and covers that
    // tip.
    p.drawPolygon(Polygon({{15, 7}, {28, 16}, {15, 25}}));
  };
  if (key == "Flickermode") return [](QPainter& p) {
    p.setPen(Outline(1.4));
    p.setBrush(kYellow);
    p.drawPolygon(Polygon({{18, 2}, {7, 18}, {15, 18}, {12, 30}, {25, 12}, {17, 12}, {21, 2}}));
  };
  if (key == "noskin") return [](QPainter& p) {
    Robot(p, QPointF(16, 16), 10);
    p.setPen(QPen(kOrange, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(Polygon({{9, 21}, {14, 9}, {22, 12}, {24, 22}}));
  };
  if (key == "nopoff") return [](QPainter& p) {
    QPolygonF star;
    // Sixteen corners, 22.5 degrees apart, alternate between radius 13 and radius 6 and give eight
    // spikes: corner 0 is (29, 16) and corner 1 about (21.5, 18.3).
    for (int i = 0; i < 16; ++i) {
      const qreal a = i * M_PI / 8;
      const qreal r = (i % 2 == 0) ? 13 : 6;
      star << QPointF(16 + r * qCos(a), 16 + r * qSin(a));
    }
    p.setPen(Outline(1.2));
    p.setBrush(kOrange);
    p.drawPolygon(star);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(16, 16), 4, 4);
    Slash(p);
  };
  if (key == "Novideo") return [](QPainter& p) {
    p.setPen(Outline());
    p.setBrush(kOutline);
    p.drawRoundedRect(QRectF(3, 5, 26, 18), 2, 2);
    p.setBrush(QColor(0x00, 0x00, 0x40));
    p.drawRect(QRectF(5.5, 7.5, 21, 13));
    p.setBrush(kOutline);
    p.drawRect(QRectF(13, 23, 6, 3));
    p.drawRect(QRectF(9, 26, 14, 2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x60, 0xd0, 0x60));
    p.drawEllipse(QPointF(12, 14), 2.5, 2.5);
    p.setBrush(QColor(0xff, 0x90, 0x30));
    p.drawEllipse(QPointF(20, 12), 2, 2);
    Slash(p);
  };
  if (key == "insert") return [](QPainter& p) {
    Robot(p, QPointF(13, 14), 9);
    Plus(p, QPointF(23, 23), 7, kGreen);
  };
  if (key == "best") return [](QPainter& p) {
    p.setPen(Outline(1.4));
    p.setBrush(kYellow);
    QPainterPath cup;
    cup.moveTo(8, 4);
    cup.lineTo(24, 4);
    cup.cubicTo(24, 14, 20, 18, 16, 18);
    cup.cubicTo(12, 18, 8, 14, 8, 4);
    p.drawPath(cup);
    p.setBrush(Qt::NoBrush);
    // The handles are half circles. The first turns counter-clockwise from the top and forms the
    // left side; the second has a negative span, so it turns clockwise and forms the right side.
    p.drawArc(QRectF(3, 6, 8, 8), 90 * 16, 180 * 16);
    p.drawArc(QRectF(21, 6, 8, 8), 90 * 16, -180 * 16);
    p.setBrush(kYellow);
    p.drawRect(QRectF(14, 18, 4, 5));
    p.drawRoundedRect(QRectF(9, 23, 14, 5), 1.5, 1.5);
  };
  if (key == "graph") return [](QPainter& p) {
    p.setPen(Outline());
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 4, 26, 24));
    p.setPen(QPen(kGreen, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(Polygon({{5, 24}, {11, 17}, {16, 20}, {21, 10}, {27, 8}}));
    p.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(Polygon({{5, 14}, {11, 21}, {17, 23}, {22, 19}, {27, 21}}));
  };
  if (key == "snapshot") return [](QPainter& p) {
    p.setPen(Outline());
    p.setBrush(QColor(0x55, 0x57, 0x53));
    p.drawRoundedRect(QRectF(3, 9, 26, 18), 3, 3);
    p.drawRect(QRectF(11, 5, 10, 4));
    p.setBrush(QColor(0xb0, 0xd4, 0xf0));
    p.drawEllipse(QPointF(16, 18), 6.5, 6.5);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(16, 18), 3.2, 3.2);
    p.setBrush(kYellow);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(23, 12, 3, 2));
  };
  if (key == "smileymode") return [](QPainter& p) {
    p.setPen(Outline(1.6));
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(16, 16), 12.5, 12.5);
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(11.5, 12.5), 1.8, 2.4);
    p.drawEllipse(QPointF(20.5, 12.5), 1.8, 2.4);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kOutline, 2.0, Qt::SolidLine, Qt::RoundCap));
    // From 200 degrees over a span of 140 to 340 degrees, the arc passes through 270, the bottom
    // of the ellipse, and so curves as a smile.
    p.drawArc(QRectF(9, 10, 14, 12), 200 * 16, 140 * 16);
  };
  if (key == "Stealth") return [](QPainter& p) {
    // The window goes down into the notification area.
    p.setPen(Outline(1.4));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 3, 17, 13));
    p.setBrush(kBlue);
    p.drawRect(QRectF(4, 3, 17, 3.5));
    p.setBrush(QColor(0x55, 0x57, 0x53));
    p.drawRect(QRectF(2, 25, 28, 5));
    p.setBrush(kGreen);
    // The arrow starts inside the window, at y = 12, and its tip stops at y = 23, two units above
    // the bar at the bottom.
    p.drawPolygon(Polygon({{19, 12}, {27, 12}, {27, 16}, {30, 16}, {23, 23}, {16, 16}, {19, 16}}));
  };
  if (key == "Ignore") return [](QPainter& p) {
    p.setPen(Outline(1.6));
    p.setBrush(kYellow);
    p.drawPolygon(Polygon({{16, 3}, {30, 28}, {2, 28}}));
    p.setPen(QPen(kOutline, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 11), QPointF(16, 19));
    p.drawPoint(QPointF(16, 24));
  };
  if (key == "sun") return [on](QPainter& p) {
    if (!on) {
      p.setPen(QPen(kOrange, 2.2, Qt::SolidLine, Qt::RoundCap));
      for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        // Each ray runs from radius 10 to radius 14, clear of the disc of radius 7.5; the first
        // goes from (26, 16) to (30, 16).
        p.drawLine(QPointF(16 + 10 * qCos(a), 16 + 10 * qSin(a)), QPointF(16 + 14 * qCos(a), 16 + 14 * qSin(a)));
      }
      p.setPen(Outline(1.2));
      p.setBrush(kYellow);
      p.drawEllipse(QPointF(16, 16), 7.5, 7.5);
      return;
    }
    // Pressed: night.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1c, 0x23, 0x4a));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 4, 4);
    QPainterPath moon;
    moon.addEllipse(QPointF(15, 16), 10, 10);
    QPainterPath bite;
    bite.addEllipse(QPointF(20, 12), 8.5, 8.5);
    p.setBrush(QColor(0xf6, 0xe7, 0x9a));
    // The crescent is the part of the moon's disc that the second, shifted disc does not cover.
    // Subtracting the paths leaves the night background visible there without painting it again.
    p.drawPath(moon.subtracted(bite));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(25, 22), 1.2, 1.2);
    p.drawEllipse(QPointF(22, 6), 1.0, 1.0);
  };
  if (key == "internet") return [](QPainter& p) { Globe(p); };
  if (key == "zoomlock") return [on](QPainter& p) {
    p.setPen(QPen(kOutline, 3.0, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // The closed shackle is centred over the body at x = 16. The open one is moved 6 units right
    // and 2 up, so its left end hangs free.
    if (on) p.drawArc(QRectF(9, 3, 14, 16), 0, 180 * 16);
    else p.drawArc(QRectF(15, 1, 14, 16), 0, 180 * 16);
    if (on) {
      p.drawLine(QPointF(9, 11), QPointF(9, 15));
      p.drawLine(QPointF(23, 11), QPointF(23, 15));
    } else {
      p.drawLine(QPointF(29, 9), QPointF(29, 13));
    }
    p.setPen(Outline());
    p.setBrush(kYellow);
    // The body is painted after the shackle and hides the ends of the closed legs, which reach y =
    // 15 while the body begins at y = 14.
    p.drawRoundedRect(QRectF(5, 14, 22, 15), 2, 2);
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(16, 20.5), 2.2, 2.2);
    p.drawRect(QRectF(15, 21, 2, 5));
  };
  if (key == "app") return [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0x00, 0x40));
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 5, 5);
    p.setPen(QPen(QColor(0x3a, 0xc0, 0x3a), 1.8));
    p.setBrush(QColor(0x20, 0x60, 0x20));
    p.drawEllipse(QPointF(23, 23), 5, 5);
    p.setPen(QPen(QColor(0x6b, 0x9b, 0xf0), 2.4));
    p.setBrush(QColor(0x20, 0x20, 0x48));
    p.drawEllipse(QPointF(13, 13), 9, 9);
    p.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPoint(QPointF(19, 8));
  };
  if (key == "czin") return [](QPainter& p) { Magnifier(p, true); };
  if (key == "czo") return [](QPainter& p) { Magnifier(p, false); };
  if (key == "f1piccy") return [](QPainter& p) {
    p.setPen(QPen(kOutline, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 3), QPointF(5, 30));
    p.setPen(Outline(1.0));
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 5; ++col) {
        // Neighbouring squares differ in the parity of row + col, which gives the chequered
        // pattern. Five columns of 4.6 units and four rows of 4 make a flag of 23 by 16 units.
        p.setBrush(((row + col) % 2 == 0) ? Qt::white : kOutline);
        p.drawRect(QRectF(6 + col * 4.6, 4 + row * 4, 4.6, 4));
      }
  };
  // The empty function is how ToolbarIcon recognises an unknown key.
  return {};
}

// Calls paint at once and does not keep it. With twoStates the icon holds a released and a pressed
// pixmap for each size; without it only the released ones are made, and QIcon uses those for a
// pressed button too.
QIcon IconOf(const std::function<void(QPainter&, bool on)>& paint, bool twoStates) {
  QIcon icon;
  for (int size : kSizes) {
    for (int state = 0; state < (twoStates ? 2 : 1); ++state) {
      QPixmap pm(size, size);
      // A new pixmap's contents are undefined, so it has to be cleared before drawing; the
      // transparent ground lets the toolbar show through.
      pm.fill(Qt::transparent);
      QPainter p(&pm);
      p.setRenderHint(QPainter::Antialiasing);
      // The casts keep the division from being done in integers, where 16 / 32 would be 0 and
      // nothing would be drawn. For 48 pixels the factor is 1.5.
      p.scale(static_cast<qreal>(size) / kGrid, static_cast<qreal>(size) / kGrid);
      paint(p, state == 1);
      // Painting must be finished before the pixmap is handed to the icon.
      p.end();
      icon.addPixmap(pm, QIcon::Normal, state == 1 ? QIcon::On : QIcon::Off);
    }
  }
  return icon;
}

}  // namespace

QIcon ToolbarIcon(const QString& key) {
  // Without this test an unknown key would lead to a call of an empty std::function, which throws.
  if (!Drawing(key, false)) return QIcon();
  // A key whose painting depends on on must be listed here, or its pressed picture is never made.
  const bool twoStates = key == "sun" || key == "zoomlock";
  // Drawing is asked again for every pixmap, because the state is fixed when the painting is
  // created.
  return IconOf([key](QPainter& p, bool on) { Drawing(key, on)(p); }, twoStates);
}

QIcon InternetButtonIcon(model::InternetPicture picture) {
  return IconOf(
      [picture](QPainter& p, bool) {
        Globe(p);
        // The mark's centre: with radius 5.5 and half the outline's width it reaches to about
        // 31.1, just inside the 32 unit grid.
        const QPointF c(25, 25);
        using model::InternetPicture;
        // The marks differ in shape as well as colour: a plain disc, a cross, an exclamation mark
        // and a bar. A value that matches no case leaves the bare globe.
        switch (picture) {
          case InternetPicture::ServerGood:
            p.setPen(Outline(1.2));
            p.setBrush(QColor(0x4e, 0xc0, 0x3a));
            p.drawEllipse(c, 5.5, 5.5);
            return;
          case InternetPicture::ServerBad:
            p.setPen(Outline(1.2));
            p.setBrush(kRed);
            p.drawEllipse(c, 5.5, 5.5);
            p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(-2.5, -2.5), c + QPointF(2.5, 2.5));
            p.drawLine(c + QPointF(-2.5, 2.5), c + QPointF(2.5, -2.5));
            return;
          case InternetPicture::PopFileProblem:
            p.setPen(Outline(1.2));
            p.setBrush(kOrange);
            p.drawEllipse(c, 5.5, 5.5);
            p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(0, -3), c + QPointF(0, 0.8));
            p.drawPoint(c + QPointF(0, 3));
            return;
          case InternetPicture::BackPressure:
            p.setPen(Outline(1.2));
            p.setBrush(kYellow);
            p.drawEllipse(c, 5.5, 5.5);
            p.setPen(QPen(kOutline, 2.2, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
            return;
        }
      },
      false);
}

}  // namespace ui
