// Pictures of the getting-started and about windows, drawn by code.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace ui {

// The getting-started illustration, 640 x 400 pixels on dark blue: a robot with its memory and
// DNA, a robot shooting another, a robot duplicating, a chain of four tied cells, two swimming
// worms and the field of view of a robot with its nine readings.
QImage GettingStartedPicture();

// A small picture drawn like a button: light letters on dark blue.
QImage ButtonPicture(const QString& text, int width, int height);

// The icon of the information windows: a robot on dark blue.
QIcon InfoWindowIcon();

}  // namespace ui
