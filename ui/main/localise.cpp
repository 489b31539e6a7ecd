/*
 * Replaces the text numbers carried by a form's widgets with texts from a lookup table. SetTag,
 * SetTabTag and SetHeaderTag attach a number beside the visible text; menu entries and tooltips
 * carry it as their text. LocaliseForm then walks the widget tree with one Localiser, which picks
 * the step that fits the kind of control. Attached numbers survive, so a later call with another
 * table can change those texts again, while menu texts and tooltips are overwritten and keep no
 * number.
 */
#include "ui/main/localise.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVariant>

#include "ui/main/qt_prompt.h"

namespace ui {

void SetTag(QWidget& w, int number) { w.setProperty(kTagProperty, QString::number(number)); }

void SetTabTag(QTabBar& bar, int index, int number) { bar.setTabData(index, QString::number(number)); }

// The number goes under kHeaderTagRole, beside the title, so the header looks the same until
// Headers() runs. In a QTableWidget, column 2 without an item gets one reading "3", as the view
// showed by default.
void SetHeaderTag(QAbstractItemView& view, int column, int number) {
  if (auto* table = qobject_cast<QTableWidget*>(&view)) {
    // A table keeps header data only in a header item; make one that shows what it showed.
    if (column >= 0 && column < table->columnCount() && table->horizontalHeaderItem(column) == nullptr)
      table->setHorizontalHeaderItem(column, new QTableWidgetItem(QString::number(column + 1)));
  }
  if (view.model() != nullptr)
    view.model()->setHeaderData(column, Qt::Horizontal, QString::number(number), kHeaderTagRole);
}

// An empty result means the table lacks the number, and callers then leave the old text in place.
std::optional<QString> TableText(int number, const model::TextLookup& lookup) {
  std::optional<std::string_view> t = lookup(number);
  if (!t) return std::nullopt;
  return FromBytes(std::string(*t));
}

namespace {

// The two sets remember finished menus and entries. One menu can be reached both as a child widget
// and through its action, and a second visit would take a table text such as "12" for a number
// again.
class Localiser {
 public:
  explicit Localiser(const model::TextLookup& lookup) : lookup_(lookup) {}

  // Only the form's own title is set here, since Walk starts at its children.
  void Form(QWidget& form) {
    if (std::optional<QString> t = TextOfTag(form)) form.setWindowTitle(*t);
    Walk(form);
  }

 private:
  // The table text of a number written in `s`; nothing unless it is a number above 0 that the
  // table has.
  std::optional<QString> TextOfNumberIn(const QString& s) const {
    std::optional<int16_t> n = model::ReadTextNumber(s.toStdString());
    if (!n || *n <= 0) return std::nullopt;
    return TableText(*n, lookup_);
  }
  std::optional<QString> TextOfTag(const QObject& o) const {
    const QVariant tag = o.property(kTagProperty);
    if (!tag.isValid()) return std::nullopt;
    return TextOfNumberIn(tag.toString());
  }

  void Walk(QWidget& parent) {
    const bool inToolbar = qobject_cast<QToolBar*>(&parent) != nullptr;
    // A copy of the list, so the loop holds even if setting a text changes the children.
    const QObjectList children = parent.children();
    for (QObject* o : children) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w == nullptr) continue;
      // Menus are tested first because a QMenu is itself a window and would be skipped below.
      if (auto* menu = qobject_cast<QMenu*>(w)) {
        Menu(*menu);
        continue;
      }
      if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w) != nullptr) continue;  // localises itself
      // A toolbar's buttons stand for its actions, which the toolbar step has done.
      if (inToolbar) {
        auto* button = qobject_cast<QToolButton*>(w);
        if (button != nullptr && button->defaultAction() != nullptr) continue;
      }
      Control(*w);
      Walk(*w);
    }
  }

  void Control(QWidget& w) {
    if (auto* label = qobject_cast<QLabel*>(&w)) {
      if (std::optional<QString> t = TextOfTag(*label)) label->setText(*t);
    } else if (auto* bar = qobject_cast<QMenuBar*>(&w)) {
      for (QAction* a : bar->actions()) MenuEntry(*a);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(&w)) {
      Tabs(*tabs->tabBar());
    } else if (auto* tabBar = qobject_cast<QTabBar*>(&w)) {
      // The bar inside a QTabWidget is done through its owner; a second pass would look for
      // numbers in tooltips already replaced.
      if (qobject_cast<QTabWidget*>(tabBar->parentWidget()) == nullptr) Tabs(*tabBar);
    } else if (auto* toolbar = qobject_cast<QToolBar*>(&w)) {
      Toolbar(*toolbar);
    } else if (qobject_cast<QTreeView*>(&w) != nullptr || qobject_cast<QTableView*>(&w) != nullptr) {
      Headers(static_cast<QAbstractItemView&>(w));
    } else {
      Other(w);
    }
  }

  void Menu(QMenu& menu) {
    if (menus_.contains(&menu)) return;
    // Marked before its entries are visited, since MenuEntry comes back here through a.menu() and
    // the mark ends that recursion.
    menus_.insert(&menu);
    MenuEntry(*menu.menuAction());
    for (QAction* a : menu.actions()) MenuEntry(*a);
  }

  void MenuEntry(QAction& a) {
    if (menuEntries_.contains(&a)) return;
    menuEntries_.insert(&a);
    if (std::optional<QString> t = TextOfNumberIn(a.text())) a.setText(*t);
    if (a.menu() != nullptr) Menu(*a.menu());
  }

  void Tabs(QTabBar& bar) {
    for (int i = 0; i < bar.count(); ++i) {
      if (std::optional<QString> t = TextOfNumberIn(bar.tabData(i).toString())) bar.setTabText(i, *t);
      if (std::optional<QString> t = TextOfNumberIn(bar.tabToolTip(i))) bar.setTabToolTip(i, *t);
    }
  }

  void Toolbar(QToolBar& toolbar) {
    for (QAction* a : toolbar.actions()) {
      // QAction::toolTip() falls back to the action's text when no tooltip was set, so a number
      // there counts too.
      if (std::optional<QString> t = TextOfNumberIn(a->toolTip())) a->setToolTip(*t);
    }
  }

  void Headers(QAbstractItemView& view) {
    QAbstractItemModel* model = view.model();
    if (model == nullptr) return;
    for (int c = 0; c < model->columnCount(); ++c) {
      const QVariant tag = model->headerData(c, Qt::Horizontal, kHeaderTagRole);
      if (!tag.isValid()) continue;
      if (std::optional<QString> t = TextOfNumberIn(tag.toString()))
        model->setHeaderData(c, Qt::Horizontal, *t, Qt::DisplayRole);
    }
  }

  // Any other control: its Tag to its caption, or to its tooltip when the caption is empty;
  // then a number in its tooltip.
  void Other(QWidget& w) {
    if (std::optional<QString> t = TextOfTag(w)) {
      // A button with tag 105 and no caption, such as one with just an icon, gets text 105 as its
      // tooltip.
      if (auto* button = qobject_cast<QAbstractButton*>(&w)) {
        if (!button->text().isEmpty()) button->setText(*t);
        else button->setToolTip(*t);
      } else if (auto* group = qobject_cast<QGroupBox*>(&w)) {
        if (!group->title().isEmpty()) group->setTitle(*t);
        else group->setToolTip(*t);
      }
    }
    if (std::optional<QString> t = TextOfNumberIn(w.toolTip())) w.setToolTip(*t);
  }

  const model::TextLookup& lookup_;
  QSet<QMenu*> menus_;
  QSet<QAction*> menuEntries_;
};

}  // namespace

void LocaliseForm(QWidget& form, const model::TextLookup& lookup) { Localiser(lookup).Form(form); }

}  // namespace ui
