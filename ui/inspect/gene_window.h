// The gene activations window: for the selected robot, a cell per gene that is green when the
// gene ran in the last DNA run and red when it did not, above it a bar per gene that rises
// while the gene keeps running and sinks while it rests, and the gene numbers below. Fed by
// the DNA execution after the selected robot's run while the window is visible. It is loaded
// at its first showing; closing hides it. Its data (inspect::GeneActivity) outlives it.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "inspect/gene_levels.h"

namespace ui {

class ActivForm : public QWidget {
  Q_OBJECT
 public:
  ActivForm(const inspect::GeneActivity& data, QWidget* parent);

  // The three boxes of the window, in logical pixels: the level strip (cornice2), the
  // active-gene strip (cornice) and the gene numbers (pbox).
  static QRectF LevelStrip();
  static QRectF ActiveStrip();
  static QRectF NumberBox();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  const inspect::GeneActivity& data_;
};

class GeneWindow {
 public:
  explicit GeneWindow(QWidget* owner) : owner_(owner) {}
  ~GeneWindow();
  GeneWindow(const GeneWindow&) = delete;
  GeneWindow& operator=(const GeneWindow&) = delete;

  inspect::GeneActivity& model() { return data_; }
  ActivForm* widget() const { return form_; }
  bool Visible() const { return form_ != nullptr && form_->isVisible(); }

  // Shows the window, modeless (loading it at its first showing).
  void Show();
  // One update from the robot's gene flags.
  void DrawGrid(const std::vector<int16_t>& ga);
  // The selection was cleared: both strips black until the next update.
  void NoFocus();

 private:
  QWidget* owner_;
  inspect::GeneActivity data_;
  QPointer<ActivForm> form_;
};

}  // namespace ui
