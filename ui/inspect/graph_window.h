// The graph windows: `grafico` paints one graph's data (inspect::GraphData) onto a backing
// pixmap; `GraphWindows` is the field window's table of the thirteen graphs, which opens,
// closes, resets and feeds them. A graph's data outlives its window: closing hides the window
// and the feeding goes on.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "inspect/graph_data.h"
#include "inspect/graph_feed.h"

class QPushButton;

namespace model {
struct World;
}

namespace ui {

class grafico : public QWidget {
  Q_OBJECT
 public:
  // The window shows `data`, which must outlive it; its geometry comes from the data.
  grafico(model::World& w, inspect::GraphData& data, QWidget* parent = nullptr);

  inspect::GraphData& data() { return data_; }

  // Redraws the graph: the data side (scale, order, sums, pruning) and then the picture.
  void RedrawGraph();
  // Paints the picture again from the data as the last redraw left it.
  void Repaint();
  // The picture as it was last painted.
  const QPixmap& surface() const { return surface_; }
  // The plot frame in logical pixels.
  QRectF plotFrame() const { return frame_; }
  // Where the value v is drawn, in logical pixels (at the last redraw's scale).
  double ValueY(float v) const;
  // Where the point k (2 = oldest closed point .. 1001 = newest) is drawn.
  double PointX(int k) const;
  // The top of legend row i.
  int LegendRowTop(int i) const;
  int LegendRowHeight() const { return rowHeight_; }
  QPushButton* updateNowButton() const { return updateNow_; }

  // Called by "Update Now" with the graph number of the caption (0 when it is none of them).
  std::function<void(int16_t)> onUpdateNow;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void Layout();
  void KeepGeometry();
  void PaintSurface();

  model::World& w_;
  inspect::GraphData& data_;
  QPixmap surface_;
  QRectF frame_;
  QPushButton* updateNow_;
  int legendLeft_ = 0;
  int rowHeight_ = 14;
  int valueWidth_ = 40;
  bool applyingGeometry_ = false;
};

class GraphWindows {
 public:
  // Graph windows are top-level windows owned by `owner` (may be null).
  GraphWindows(model::World& w, QWidget* owner);
  ~GraphWindows();
  GraphWindows(const GraphWindows&) = delete;
  GraphWindows& operator=(const GraphWindows&) = delete;

  inspect::GraphTable& table() { return table_; }
  // Whether graph n has been opened during the run (shown or closed).
  bool GraphFilled(int16_t n) const { return table_.Filled(n); }
  // The window of graph n, or nullptr while it was never opened.
  grafico* Window(int16_t n) const;

  // Opens graph n (1..13) with the caption YLab: a new graph starts reset; the window is
  // shown and records a point at once.
  void NewGraph(int16_t n, const std::string& YLab);
  // NewGraph with the graph's own caption ("Populations", ...): what the graph menu calls.
  void OpenGraph(int16_t n);
  // Hides the window of graph n; its data stays and goes on being fed.
  void CloseGraph(int16_t n);
  // Erases the data of every graph opened during the run.
  void ResetGraphs();
  // One point for graph n (1..13), or for every graph when n is 0.
  void FeedGraph(int16_t n);
  // The feed at the graph interval: every graph opened during the run, closed ones too.
  void FeedFilledGraphs();
  // The graph menu's reset entry: asks "Are you sure you want to reset graphs?" and on OK
  // resets every graph and feeds them all.
  void ResetGraphsCommand();

 private:
  // Repaints the shown windows of graphs first..last from their data.
  void Repaint(int16_t first, int16_t last);

  model::World& w_;
  QWidget* owner_;
  inspect::GraphTable table_;
  std::array<QPointer<grafico>, inspect::kStatColumns> windows_;
};

}  // namespace ui
