/*
 * Makes the inspection windows' fonts and labels; SansFont and SmallFont only choose families and
 * size and leave the rest to FormFont.
 */
#include "ui/inspect/form_parts.h"

namespace ui {

QFont FormFont(const QStringList& families, double points, bool bold) {
  QFont f;
  f.setFamilies(families);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

QFont SansFont(double points, bool bold) {
  return FormFont({"MS Sans Serif", "Arial", "Liberation Sans", "Nimbus Sans", "DejaVu Sans"}, points, bold);
}

QFont SmallFont() { return FormFont({"Small Fonts", "DejaVu Sans"}, 6.75); }

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, const QFont& font, QRect place,
                 Qt::Alignment align) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  // Without this, QLabel's automatic detection could show text that looks like markup as rich
  // text.
  l->setTextFormat(Qt::PlainText);
  l->setFont(font);
  l->setAlignment(align);
  l->setGeometry(place);
  return l;
}

}  // namespace ui
