// Small pieces the inspection windows are built from: their fonts and plain-text labels placed
// in twips.
#pragma once

#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QStringList>

namespace ui {

// A font of the first family the system has, at a size in points.
QFont FormFont(const QStringList& families, double points, bool bold = false);
// The windows' usual font (a sans serif at 8.25 points).
QFont SansFont(double points = 8.25, bool bold = false);
// "Small Fonts" at 6.75 points, or the nearest the system has.
QFont SmallFont();

// A plain-text label named `name` at `place` (logical pixels).
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, const QFont& font, QRect place,
                 Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);

}  // namespace ui
