// The colour picker "Define colour...": a swatch and three sliders for the red, green and blue
// parts of a colour. Its public values follow the window's protocol: the caller puts the
// starting colour into `color` and clears `SelectColor`, shows it modally, and afterwards takes
// `color` when `SelectColor` is set ("Use This Color") and `OldColor` otherwise (the close box).
// PickColour wraps that protocol for callers that only want the colour.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <optional>

#include "options/colour.h"

class QLabel;
class QPushButton;
class QSlider;

namespace ui {

class ColorForm : public QDialog, public options::ColourPicker {
  Q_OBJECT
 public:
  explicit ColorForm(QWidget* parent = nullptr);

  // Takes the parts of col into the sliders and labels and composes them; the window stays
  // as it is (shown or hidden).
  void setcolor(int32_t col);

  QSlider* Slider(Part part) const { return sliders_[static_cast<size_t>(part)]; }
  QLabel* ValueLabel(Part part) const { return labels_[static_cast<size_t>(part)]; }
  QPushButton* UseColor() const { return useColor_; }
  QWidget* Swatch() const { return swatch_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void ShowParts();
  void ShowSwatch();

  QWidget* swatch_;
  std::array<QSlider*, 3> sliders_{};
  std::array<QLabel*, 3> labels_{};
  QPushButton* useColor_;
};

// Opens the picker modally on `current`; the colour taken with "Use This Color", or nothing
// when the window was closed without it.
std::optional<int32_t> PickColour(int32_t current, QWidget* parent);

}  // namespace ui
