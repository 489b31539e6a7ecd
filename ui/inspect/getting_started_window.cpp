/*
 * Shows an introductory window: a picture painted as the background, text labels placed over it
 * and lines that join the two. The constructor sizes the window to the picture and fills it from
 * the tables below, then has the texts localised. ShowGettingStarted finds an open window by its
 * object name among the owner's direct children and reuses it, or else makes one. closeEvent takes
 * part in that search by clearing the name.
 */
#include "ui/inspect/getting_started_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include "ui/inspect/info_pictures.h"
#include "ui/main/localise.h"
#include "ui/main/twips.h"

namespace ui {

namespace {

const QColor kLightBlue(192, 192, 255);

// One text block of the picture. The number becomes the label's tag, and the designed text is what
// the label holds until LocaliseForm runs.
struct LabelPlace {
  const char* name;
  int number;
  const char* designed;
  int left, top, width, height;  // twips
};

// The texts beside the picture, with the Italian texts they were designed with.
const LabelPlace kLabels[] = {
    {"Label1", 16001,
     "I cerchi che si vedono in queste immagini sono robot. Cioe' sono macchine guidate da programmi. Ogni "
     "macchina ha dei sensi che raccolgono informazioni dal mondo, e puo' muoversi e compiere azioni nel mondo. "
     "Possono anche duplicarsi.",
     4200, 15, 2550, 1320},
    {"Label7", 16002,
     "Ogni robot e' collegato attraverso la memoria ad un computer che esegue un programma, detto DNA. Cosi' i "
     "dati provenienti dai sensi vengono elaborati, e le risposte, immesse nella memoria, possono far compiere "
     "al robot delle azioni.",
     6945, 15, 2730, 1320},
    {"Label2", 16003,
     "Ogni robot ha bisogno di energia, per muoversi e alimentare il computer che lo controlla. I robot cercano "
     "di rubare energia ad altri robot. Qui si vede un robot arancione che ruba energia a un robot verde, "
     "colpendolo con un getto di particelle arancioni (che possono portare informazioni o, come in questo caso, "
     "forzare ad emettere energia) e assorbendo le particelle di energia bianche che escono dalla preda.",
     1230, 1485, 3435, 1650},
    {"Label3", 16004,
     "Un robot si e' duplicato e per qualche istante uno spesso legame unisce il figlio al genitore. In questa "
     "operazione solo il dna viene copiato dal genitore al figlio, non la memoria. Il dna puo' aver subito delle "
     "mutazioni casuali durante la copiatura.",
     1230, 3270, 2730, 1335},
    {"Label4", 16005,
     "Esistono altri legami, sottili, elastici e permanenti che possono unire dei robot: qui si vede un verme "
     "costituito da quattro cellule unite da legami permanenti.",
     1305, 4830, 2520, 1110},
    {"Label5", 16006, "Attraverso i legami permanenti si possono spedire informazioni ed energia. ", 4770, 3210, 2205,
     885},
    {"Label6", 16007,
     "Qui e' schematizzato il funzionamento della vista: si vede la dimensione effettiva del campo visivo e la "
     "rappresentazione fornita dai nove recettori della retina.",
     4845, 1500, 2175, 1275},
};

// The light-blue lines that lead from the texts to the picture, in twips.
const int kLines[][4] = {{45, 1380, 8280, 1380}, {1065, 5895, 2385, 5895}, {5685, 2730, 7065, 2730},
                         {4830, 4155, 6030, 4155}, {510, 3975, 1185, 3975}, {540, 2820, 1200, 2820}};

// Qt tries the families in order, so the later names matter only where the earlier ones are not
// installed.
QFont TextFont() {
  QFont f;
  f.setFamilies({"Small Fonts", "DejaVu Sans", "Sans Serif"});
  f.setPointSizeF(6.75);
  f.setBold(true);
  return f;
}

}  // namespace

// Qt::Window keeps this a separate window although it has a parent; the parent still owns it and
// lets ShowGettingStarted find it. The picture is loaded in the initialiser list because its size
// fixes the window's size below.
InfoForm::InfoForm(QWidget* owner, const model::TextLookup& lookup)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint),
      picture_(GettingStartedPicture()) {
  setObjectName("InfoForm");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Vozizidur");
  SetTag(*this, 16000);
  setWindowIcon(InfoWindowIcon());
  setFixedSize(picture_.size());
  // The child labels inherit the light-blue text colour from this palette, so the loop below sets
  // no colours.
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0, 0, 128));
  pal.setColor(QPalette::WindowText, kLightBlue);
  setPalette(pal);
  setAutoFillBackground(true);

  for (const LabelPlace& l : kLabels) {
    auto* label = new QLabel(QString::fromLatin1(l.designed), this);
    label->setObjectName(l.name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(TextFont());
    // Label2, for example, covers 1230 to 4665 twips across and 1485 to 3135 down. The window
    // cannot be resized, so the places stay aligned with the picture.
    label->setGeometry(TwipRect(l.left, l.top, l.width, l.height));
    SetTag(*label, l.number);
  }

  // Built apart from kLabels because it has its own frame, background and font size, and it gets
  // no tag.
  auto* tips = new QLabel(
      "Tips: click on a robot to drag it, double click to display its properties, right click for more options. "
      "Click and drag to move around zoomed screens.",
      this);
  tips->setObjectName("Label8");
  tips->setTextFormat(Qt::PlainText);
  tips->setWordWrap(true);
  tips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  tips->setFrameStyle(QFrame::Box | QFrame::Plain);
  tips->setMargin(1);
  QPalette tipsPal = tips->palette();
  tipsPal.setColor(QPalette::Window, QColor(0, 0, 48));
  tipsPal.setColor(QPalette::WindowText, kLightBlue);
  tips->setPalette(tipsPal);
  // A label normally lets its parent show through; filling is what makes the darker Window colour
  // visible behind the tips.
  tips->setAutoFillBackground(true);
  QFont tipsFont = tips->font();
  tipsFont.setPointSizeF(7.0);
  tips->setFont(tipsFont);
  tips->setGeometry(TwipRect(5070, 4785, 2295, 1035));

  // A picture drawn like a button; it does nothing when clicked.
  auto* image = new QLabel(this);
  image->setObjectName("Image1");
  // The picture is 75 by 23 pixels, which matches the label's 1125 by 345 twips at 15 twips to the
  // pixel.
  image->setPixmap(QPixmap::fromImage(ButtonPicture("Sparisci!", 75, 23)));
  image->setGeometry(TwipRect(8025, 5520, 1125, 345));

  // Comes last so that the labels already exist and the tagged ones carry their numbers.
  LocaliseForm(*this, lookup);
}

// WA_DeleteOnClose deletes the window later, from the event loop, so until then it is still a
// child of its owner. With its name cleared, findChild no longer matches it.
void InfoForm::closeEvent(QCloseEvent* e) {
  setObjectName(QString());  // closed: the next opening makes a new window, even before this one is gone
  e->accept();
}

// The picture goes first because it would cover the lines; the labels, being child widgets, appear
// above both. Picture and window have the same size, so nothing is scaled.
void InfoForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, picture_);
  p.setPen(QPen(kLightBlue, 1));
  for (const auto& l : kLines) p.drawLine(TwipPoint(l[0], l[1]), TwipPoint(l[2], l[3]));
}

// Without an owner there is nothing to search, so such a call makes a new window each time.
InfoForm* ShowGettingStarted(QWidget* owner) {
  InfoForm* form = owner != nullptr ? owner->findChild<InfoForm*>("InfoForm", Qt::FindDirectChildrenOnly) : nullptr;
  if (form == nullptr) {
    form = new InfoForm(owner);
    // A new window is centred on the owner's screen, within the area left free by the desktop's
    // bars. A reused one skips this and stays where the user moved it.
    QScreen* screen = owner != nullptr ? owner->screen() : form->screen();
    if (screen != nullptr) {
      QRect r = form->frameGeometry();
      r.moveCenter(screen->availableGeometry().center());
      form->move(r.topLeft());
    }
  }
  form->show();
  // Matters for a reused window, which may lie behind others when it is asked for again.
  form->raise();
  form->activateWindow();
  return form;
}

}  // namespace ui
