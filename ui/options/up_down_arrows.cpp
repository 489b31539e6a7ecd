/*
 * Stacks two small auto-repeating arrow buttons and passes their clicks on as stepped(+1) or
 * stepped(-1); no number is kept here, so the receiver does the stepping, once per repeat while an
 * arrow is held down.
 */
#include "ui/options/up_down_arrows.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    b->setAutoRepeat(true);
    b->setFixedSize(16, 11);
    b->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(b);
  }
  connect(up_, &QToolButton::clicked, this, [this] { emit stepped(+1); });
  connect(down_, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

}  // namespace ui
