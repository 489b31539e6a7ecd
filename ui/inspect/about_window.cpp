/*
 * Builds the program's about box and hands out one per owner window. ShowAboutBox finds an
 * existing box among the owner's children by its object name, or constructs one, and then brings
 * it to the front. The object name is therefore the shared state: hiding leaves it in place so the
 * box is found again, while closing clears it. The constructor lays out the labels, text and
 * button, and fills in the licence text last.
 */
#include "ui/inspect/about_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/inspect/form_parts.h"
#include "ui/inspect/info_pictures.h"
#include "ui/main/localise.h"
#include "ui/main/twips.h"

namespace ui {

namespace {

QFont Arial(double points, bool bold = false) { return FormFont({"Arial", "Liberation Sans", "DejaVu Sans"}, points, bold); }

}  // namespace

// Adjacent literals without a comma merge into one entry, so the list holds five blocks, and the
// join puts an empty line between them. The version here is separate from the one in Label6, so
// change both together.
QString AboutText() {
  const QStringList blocks = {
      "VozizIdur v2.43r",
      "Written by the VozizIdur developers: the simulation engine, the DNA language and its mutations, the "
      "files, the windows and graphs, contests, leagues and internet sharing.",
      "Copyright (C) the VozizIdur developers.",
      "This program is free software; you can redistribute it and/or modify it under the terms of the GNU "
      "General Public License as published by the Free Software Foundation; either version 2 of the License, "
      "or (at your option) any later version.",
      "This program is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; without even "
      "the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. See the GNU General Public "
      "License for more details.",
  };
  return blocks.join("\n\n");
}

frmAbout::frmAbout(QWidget* owner, const model::TextLookup& lookup)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint) {
  setObjectName("frmAbout");
  // Applies to close() only; hide() leaves the object alive, which is why the button and Esc use
  // hide().
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle("Le informazioni di cui non potete fare a meno!");
  SetTag(*this, 12001);
  setWindowIcon(InfoWindowIcon());
  setFixedSize(408, 297);

  QLabel* title = AddLabel(this, "lblTitle", "VozizIdur", Arial(24, true), TwipRect(1560, 120, 3015, 660));
  QPalette black = title->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  title->setPalette(black);
  auto* line = new QFrame(this);
  line->setObjectName("Line1");
  line->setFrameStyle(QFrame::HLine | QFrame::Plain);
  // A QRect built from two points includes both, so equal y values give a height of 1 pixel; the
  // adjustment makes it 2.
  line->setGeometry(QRect(TwipPoint(1935, 705), TwipPoint(3885, 705)).adjusted(0, 0, 0, 1));
  SetTag(*AddLabel(this, "Label1", "Macchine genetiche!", Arial(8.25), TwipRect(2880, 735, 1485, 255)), 12002);
  AddLabel(this, "Label6", "Version 2.43r - Nov 2007", Arial(8.25, true), TwipRect(120, 960, 2265, 225),
           Qt::AlignHCenter | Qt::AlignTop);
  AddLabel(this, "lblDescription", "by the VozizIdur developers", Arial(8.25, true), TwipRect(3240, 960, 2775, 210))
      ->setPalette(black);
  AddLabel(this, "Label3", "Engine and DNA: the VozizIdur team", Arial(8.25, true),
           TwipRect(1320, 1200, 4575, 255), Qt::AlignRight | Qt::AlignTop);
  AddLabel(this, "Label4", "Windows and sharing: the VozizIdur team", Arial(8.25, true),
           TwipRect(1080, 1440, 4815, 255), Qt::AlignRight | Qt::AlignTop);

  text1_ = new QPlainTextEdit(this);
  text1_->setObjectName("Text1");
  text1_->setReadOnly(true);
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text1_->setGeometry(TwipRect(120, 1920, 5775, 1455));
  QPalette scrollColour = text1_->palette();
  // Base is the fill behind the text; taking the dialog's Button colour makes the read-only field
  // look like part of the form.
  scrollColour.setColor(QPalette::Base, palette().color(QPalette::Button));
  text1_->setPalette(scrollColour);

  QLabel* invite = AddLabel(this, "Label2",
                            "Se volete segnalare errori, o semplicemente commentare questo programma: conoscete la "
                            "mia email!",
                            SmallFont(), TwipRect(120, 3480, 3060, 540));
  invite->setWordWrap(true);
  SetTag(*invite, 12006);

  auto* ok = new QPushButton("Mi sento meglio", this);
  ok->setObjectName("cmdOK");
  ok->setFont(Arial(8.25));
  ok->setGeometry(TwipRect(4320, 3960, 1500, 345));
  ok->setDefault(true);
  SetTag(*ok, 12008);
  connect(ok, &QPushButton::clicked, this, &QWidget::hide);

  AddLabel(this, "Label8", "(C) the VozizIdur developers", SmallFont(), TwipRect(120, 4080, 2370, 225));

  // Runs once the labels, button and tags exist. The text field is filled afterwards, so AboutText
  // is what it ends up showing.
  LocaliseForm(*this, lookup);
  text1_->clear();
  text1_->setPlainText(AboutText());
}

// QDialog's own reject() goes through done(), which honours WA_DeleteOnClose and would destroy the
// box.
void frmAbout::reject() { hide(); }

void frmAbout::closeEvent(QCloseEvent* e) {
  setObjectName(QString());  // closed: the next opening makes a new box, even before this one is gone
  e->accept();
}

frmAbout* ShowAboutBox(QWidget* owner) {
  // A dialog is a window of its own but still a QObject child of its owner, so the search finds
  // it. Without an owner there is nothing to search, and each call makes another box.
  frmAbout* box = owner != nullptr ? owner->findChild<frmAbout*>("frmAbout", Qt::FindDirectChildrenOnly) : nullptr;
  if (box == nullptr) box = new frmAbout(owner);
  box->show();
  box->raise();
  box->activateWindow();
  return box;
}

}  // namespace ui
