/*
 * Builds the labels of the main window's status bar and fills them on request. The constructor
 * makes the panels and a hidden note, all children of the bar, which deletes them; Show and Report
 * afterwards only change texts, tooltips and the note's visibility.
 */
#include "ui/main/status_bar.h"

#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>

#include "ui/main/qt_prompt.h"

namespace ui {

MainStatusBar::MainStatusBar(QStatusBar& bar) : bar_(bar) {
  bar_.setObjectName("StatusBar1");
  for (int i = 0; i < control::kStatusPanels; ++i) {
    auto* label = new QLabel(&bar_);
    label->setObjectName(QString("Panel%1").arg(i + 1));
    // Plain text keeps a text that looks like markup from being rendered as such.
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMargin(1);
    bar_.addWidget(label);
    panels_[i] = label;
  }
  // A permanent widget: shown beside the panels, never in their place.
  note_ = new QLabel(&bar_);
  note_->setObjectName("StatusNote");
  note_->setTextFormat(Qt::PlainText);
  note_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  note_->setMargin(1);
  note_->setStyleSheet("QLabel { color: #b00000; font-weight: bold; }");
  note_->hide();
  bar_.addPermanentWidget(note_);
}

void MainStatusBar::Show(const control::StatusPanels& panels) {
  for (int i = 0; i < control::kStatusPanels; ++i) {
    panels_[i]->setText(FromBytes(panels[i].text));
    panels_[i]->setToolTip(FromBytes(panels[i].tooltip));
  }
}

void MainStatusBar::Report(const QString& text, const QString& details) {
  note_->setText(text);
  // Runs of line ends count as one, so "a\r\n\r\nb" gives the two tooltip lines a and b.
  note_->setToolTip(details.split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts).join("\n"));
  note_->setVisible(!text.isEmpty());
}

}  // namespace ui
