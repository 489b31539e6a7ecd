#include "ui/inspect/gene_window.h"

#include <QPainter>

#include "ui/inspect/form_parts.h"
#include "ui/main/twips.h"

namespace ui {

namespace {

constexpr double kTwips = kTwipsPerPixel;
constexpr int kWidth = 5715;
// Tall enough for the gene numbers' box (810 + 240 twips).
constexpr int kHeight = 1050;

const QColor kGreen(0, 255, 0), kRed(255, 0, 0), kBlue(0, 0, 255), kCyan(0, 255, 255), kBlack(0, 0, 0);

QRectF Twips(double left, double top, double width, double height) {
  return QRectF(left / kTwips, top / kTwips, width / kTwips, height / kTwips);
}

// A box outlined in the fore colour and filled.
void Box(QPainter& p, const QRectF& r, const QColor& fill) {
  p.setPen(QPen(kBlack, 0));
  p.setBrush(fill);
  p.drawRect(r);
}

// Paints a strip that shows no cells (its frame alone, or one black box); true when it has
// cells, which the caller paints.
bool StripHasCells(QPainter& p, inspect::StripState state, const QRectF& strip) {
  if (state == inspect::StripState::Cells) return true;
  if (state == inspect::StripState::Black) {
    Box(p, strip, kBlack);
  } else {
    p.setPen(QPen(kBlack, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(strip);
  }
  return false;
}

}  // namespace

ActivForm::ActivForm(const inspect::GeneActivity& data, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      data_(data) {
  setObjectName("ActivForm");
  setWindowTitle("Genes Activations");
  setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(kHeight));
}

QRectF ActivForm::LevelStrip() { return Twips(0, 0, kWidth, 570); }
QRectF ActivForm::ActiveStrip() { return Twips(0, 555, kWidth, 240); }
QRectF ActivForm::NumberBox() { return Twips(0, 810, kWidth, 240); }

void ActivForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  const QRectF levels = LevelStrip();
  const QRectF active = ActiveStrip();

  // The level strip: per gene, the level in cyan from the bottom and the rest in blue.
  if (StripHasCells(p, data_.levelState, levels)) {
    const double w = levels.width() / static_cast<double>(data_.levelCells.size());
    const double H = levels.height();
    for (size_t i = 0; i < data_.levelCells.size(); ++i) {
      const double h = data_.levelCells[i] / 100.0 * H;
      const double x = levels.left() + static_cast<double>(i) * w;
      Box(p, QRectF(QPointF(x, levels.top()), QPointF(x + w, levels.top() + H - h)), kBlue);
      Box(p, QRectF(QPointF(x, levels.top() + H - h), QPointF(x + w, levels.top() + H)), kCyan);
    }
  }

  // The active-gene strip: green for a gene that ran, red for one that did not.
  if (StripHasCells(p, data_.activeState, active)) {
    const double w = active.width() / static_cast<double>(data_.activeCells.size());
    for (size_t i = 0; i < data_.activeCells.size(); ++i) {
      const double x = active.left() + static_cast<double>(i) * w;
      Box(p, QRectF(QPointF(x, active.top()), QPointF(x + w, active.bottom())), data_.activeCells[i] ? kGreen : kRed);
    }
  }

  // The gene numbers.
  if (!data_.numbersDrawn) return;
  const QRectF box = NumberBox();
  const inspect::GeneNumberRow row = inspect::GeneNumbers(data_.numbersFor, kWidth);
  p.setFont(SmallFont());
  p.setPen(palette().color(QPalette::WindowText));
  const QFontMetricsF fm(p.font());
  for (const auto& label : row.labels) {
    p.drawText(QPointF(box.left() + label.x / kTwips, box.top() + fm.ascent()), QString::number(label.number));
  }
  p.setPen(QPen(kBlack, 0));
  for (double x : row.ticks) {
    p.drawLine(QPointF(box.left() + x / kTwips, box.top()), QPointF(box.left() + x / kTwips, box.top() + box.height() / 2));
  }
}

GeneWindow::~GeneWindow() { delete form_.data(); }

void GeneWindow::Show() {
  if (form_ == nullptr) form_ = new ActivForm(data_, owner_);
  form_->show();
  form_->raise();
}

void GeneWindow::DrawGrid(const std::vector<int16_t>& ga) {
  data_.DrawGrid(ga);
  if (form_ != nullptr) form_->update();
}

void GeneWindow::NoFocus() {
  data_.NoFocus();
  if (form_ != nullptr) form_->update();
}

}  // namespace ui
