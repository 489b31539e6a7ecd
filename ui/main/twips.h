// Window layouts are given in twips; on screen a twip is a fifteenth of a logical pixel.
#pragma once

#include <QPoint>
#include <QRect>

namespace ui {

constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips) { return twips / kTwipsPerPixel; }

// A rectangle given as left, top, width and height in twips.
inline QRect TwipRect(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

inline QPoint TwipPoint(int x, int y) { return QPoint(TwipsToPixels(x), TwipsToPixels(y)); }

}  // namespace ui
