// The placement box of the species tab: a small picture of the whole field with the selected
// species' start rectangle in it. A left press on the box or the rectangle moves the rectangle,
// a press on one of the corner handles or edge bars shown after a drop sizes it; the frame
// follows the mouse while the box holds the mouse grab, and the left release
// drops it. The frame being dragged is drawn over the whole dialog, so it stays in sight when
// it passes the edge of the box. The geometry is options::PlacementEditor's, in twips.
#pragma once

#include <QPointer>
#include <QWidget>

#include "options/placement.h"

namespace ui {

class PlacementEditor : public QWidget {
  Q_OBJECT
 public:
  explicit PlacementEditor(QWidget* parent = nullptr);

  const options::PlacementEditor& Model() const { return model_; }

  void DragInit();
  void DragEnd();
  // Shows the rectangle of a placement (a species selected).
  void ShowPlacement(const options::PlacementFractions& f);
  // The rectangle over the whole box; returns the whole field's fractions.
  options::PlacementFractions Reset();

  // Where a point of the box given in twips is drawn, in pixels of this widget.
  static QPoint PixelOf(float xTwips, float yTwips);

 signals:
  // A drag was dropped; the rectangle's fractions of the box, limited to 0..1.
  void dropped(const options::PlacementFractions& f);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  static QRect PixelRect(const options::TwipBox& b);
  void ShowCursorFor(const QPoint& p);
  // The drag frame over the window: shown where the model's frame is while a drag is under
  // way, hidden otherwise.
  void ShowDragFrame();

  options::PlacementEditor model_;
  QPointer<QWidget> frameOverlay_;
};

}  // namespace ui
