/*
 * Pairs two auto-repeating arrow buttons with a whole number kept in a range. A click runs stepBy
 * first and emits stepped afterwards, so a listener to stepped finds the value and a tied box
 * already updated. Both stepBy and setValue go through Clamp, which holds value_ between min_ and
 * max_.
 */
#include "ui/options/up_down.h"

#include <QEvent>
#include <QVBoxLayout>
#include <utility>

#include "model/numeric.h"

namespace ui {

UpDown::UpDown(int min, int max, int step, int value, QWidget* parent)
    : QWidget(parent), min_(min), max_(max), step_(step), value_(value),
      up_(new QToolButton(this)), down_(new QToolButton(this)) {
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  for (QToolButton* b : {up_, down_}) {
    b->setAutoRepeat(true);
    b->setFixedSize(16, 11);
    b->setFocusPolicy(Qt::NoFocus);
    box->addWidget(b);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  up_->setObjectName("Up");
  down_->setObjectName("Down");
  for (const auto& [arrow, direction] : {std::pair{up_, 1}, std::pair{down_, -1}}) {
    connect(arrow, &QToolButton::clicked, this, [this, d = direction] {
      stepBy(d);
      emit stepped(d);
    });
  }
  value_ = Clamp(value);
}

int UpDown::Clamp(long long v) const {
  if (v < min_) return min_;
  if (v > max_) return max_;
  return static_cast<int>(v);
}

void UpDown::setValue(int v) {
  const int c = Clamp(v);
  if (c == value_) return;
  value_ = c;
  emit valueChanged(value_);
}

void UpDown::stepBy(int direction) {
  // A tied box holds the number the user sees; step from it.
  long long from = value_;
  if (buddy_ != nullptr) from = Clamp(model::RoundToInt32(model::ReadLenientNumber(buddy_->text().toStdString())));
  // The sum is formed in long long, so it cannot overflow int before Clamp cuts it: with range 0
  // to 10 and step 3, up from 9 gives 12, then 10.
  const int next = Clamp(from + static_cast<long long>(direction) * step_);
  setValue(next);
  // Written even when setValue found no change: 50 typed over a maximum of 10 becomes 10.
  if (buddy_ != nullptr) buddy_->setText(QString::number(next));
}

void UpDown::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) {
    up_->setEnabled(isEnabled());
    down_->setEnabled(isEnabled());
  }
}

}  // namespace ui
