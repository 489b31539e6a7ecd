#include "ui/main/status_bar.h"

#include <QLabel>
#include <QStatusBar>

#include "ui/main/qt_prompt.h"

namespace ui {

namespace {
constexpr int kReportMilliseconds = 15000;
}  // namespace

MainStatusBar::MainStatusBar(QStatusBar& bar) : bar_(bar) {
  bar_.setObjectName("StatusBar1");
  for (int i = 0; i < control::kStatusPanels; ++i) {
    auto* label = new QLabel(&bar_);
    label->setObjectName(QString("Panel%1").arg(i + 1));
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMargin(1);
    bar_.addWidget(label);
    panels_[i] = label;
  }
}

void MainStatusBar::Show(const control::StatusPanels& panels) {
  for (int i = 0; i < control::kStatusPanels; ++i) {
    panels_[i]->setText(FromBytes(panels[i].text));
    panels_[i]->setToolTip(FromBytes(panels[i].tooltip));
  }
}

void MainStatusBar::Report(const QString& text) { bar_.showMessage(text, kReportMilliseconds); }

}  // namespace ui
