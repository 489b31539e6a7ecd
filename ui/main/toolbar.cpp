/*
 * Builds the main window's toolbar from a table and passes its clicks on to the main window. The
 * constructor walks kRows in order, making separators, actions, the graph menu and the place of
 * the species box, then appends the control buttons and the contest picture. A row's key serves as
 * object name, icon name, command name and index into buttons_, so changing it in the table alone
 * breaks the others. Later calls look actions up in buttons_ to read or set their pressed state.
 */
#include "ui/main/toolbar.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

#include "ui/main/main_window.h"

namespace ui {

namespace {

// Check and State both make a button checkable; Plain ones only trigger.
enum class Style { Plain, Check, State };

struct ButtonRow {
  const char* key;
  Style style;
  const char* tooltip;
};

// The twenty-five positions; a null key is a separator, "Combo1" the species box's place.
// Buttons without a tooltip of their own show their text.
constexpr ButtonRow kRows[] = {
    {"newsim", Style::Plain, "Start a new simulation"},
    {"loadsim", Style::Plain, "Load a previously saved simulation"},
    {"savesim", Style::Plain, "Save the current simulation"},
    {nullptr, Style::Plain, nullptr},
    {"play", Style::Plain, "Play simulation"},
    {"cycle", Style::Plain, "Calculate a single cycle"},
    {"stop", Style::Plain, "Pause simulation"},
    {nullptr, Style::Plain, nullptr},
    {"limit", Style::State, "Limits speed to 15 cycles/sec"},
    {"fast", Style::Check, "Toggle fast mode"},
    {"Flickermode", Style::State, "Toggle Flickermode. Faster but flickery."},
    {"noskin", Style::Check, nullptr},
    {"nopoff", Style::Check, "Turns off bot explosion poffs"},
    {"Novideo", Style::State, "Turns off graphical display for the utmost speed."},
    {nullptr, Style::Plain, nullptr},
    {"insert", Style::Check, "Toggle robot insertion mode"},
    {"Combo1", Style::Plain, nullptr},
    {"best", Style::Plain, "Find the most successful robot"},
    {"graph", Style::Plain, "Select graph to display"},
    {nullptr, Style::Plain, nullptr},
    {"snapshot", Style::Plain, "capture data on all living robots"},
    {"smileymode", Style::Plain, "SmileyMode"},
    {nullptr, Style::Plain, nullptr},
    {"Stealth", Style::Plain, nullptr},
    {"Ignore", Style::State, "The program will attempt to ignore errors"},
};

// The texts of the buttons (shown as the tooltip where a button has none).
QString ButtonText(const QString& key) {
  // A QAction without a tooltip of its own shows its text, so the two rows with a null tooltip
  // that become actions get a readable text here; for the others the key is enough.
  if (key == "noskin") return "Toggle skins";
  if (key == "Stealth") return "Stealth mode: hide the window in the notification area";
  return key;
}

// The key becomes the entry's object name and the argument of Toolbar1_ButtonMenuClick; a null key
// makes a separator.
struct GraphRow {
  const char* key;
  const char* text;
};
constexpr GraphRow kGraphRows[] = {
    {"pop", "Population graph"},
    {"avgmut", "Average mutations"},
    {"avgmutlen", "Average mutations/DNA len"},
    {"avgage", "Average Age"},
    {"avgsons", "Average Descendents"},
    {"avgnrg", "Average Energy"},
    {"avglen", "Average DNA length"},
    {"avgcond", "Average DNA conditions"},
    {"simnrg", "Total Energy"},
    {"autocost", "Dynamic Cost Stats"},
    {"speciesdiversity", "Species Diversity"},
    {nullptr, nullptr},
    {"internetpopulation", "Internet Species Populations"},
    {"internetsimpopulations", "Internet Sim Populations"},
    {nullptr, nullptr},
    {"resgraph", "Reset all graphs"},
};

// Makes a real tool button rather than an action, because the zoom buttons need the pressed and
// released signals, which QAction does not have. The bar is the parent and deletes it.
QToolButton* ControlButton(QToolBar& bar, const char* name, const QIcon& icon, const char* tooltip,
                           bool checkable) {
  auto* b = new QToolButton(&bar);
  b->setObjectName(QString::fromLatin1(name));
  b->setIcon(icon);
  b->setToolTip(QString::fromLatin1(tooltip));
  b->setCheckable(checkable);
  b->setAutoRaise(true);
  b->setIconSize(bar.iconSize());
  bar.addWidget(b);
  return b;
}

}  // namespace

const QStringList& MainToolbar::Positions() {
  // Separators are kept as empty strings, so an index into the list equals the position in kRows.
  static const QStringList positions = [] {
    QStringList p;
    for (const ButtonRow& r : kRows) p << (r.key != nullptr ? QString::fromLatin1(r.key) : QString());
    return p;
  }();
  return positions;
}

MainToolbar::MainToolbar(MDIForm1& main, QToolBar& bar) : main_(main), bar_(bar) {
  bar_.setObjectName("Toolbar1");
  bar_.setMovable(false);
  for (const ButtonRow& r : kRows) {
    if (r.key == nullptr) {
      bar_.addSeparator();
      continue;
    }
    const QString key = QString::fromLatin1(r.key);
    if (key == "Combo1") {
      // The main window's species box.
      Combo1 = main_.Combo1;
      Combo1->setObjectName("Combo1");
      Combo1->setToolTip("Select the species for robot insertion");
      // At 15 twips to the pixel, 1500 / 15 = 100.
      Combo1->setFixedWidth(100);  // 1500 twips
      bar_.addWidget(Combo1);
      continue;
    }
    QAction* a = new QAction(ToolbarIcon(key), ButtonText(key), &bar_);
    a->setObjectName(key);
    if (r.tooltip != nullptr) a->setToolTip(QString::fromLatin1(r.tooltip));
    a->setCheckable(r.style != Style::Plain);
    if (key == "graph") {
      graphMenu_ = new QMenu(&bar_);
      graphMenu_->setObjectName("graphMenu");
      for (const GraphRow& g : kGraphRows) {
        if (g.key == nullptr) {
          graphMenu_->addSeparator();
          continue;
        }
        QAction* e = graphMenu_->addAction(QString::fromLatin1(g.text));
        const QString gkey = QString::fromLatin1(g.key);
        e->setObjectName(gkey);
        graphEntries_[gkey] = e;
        // The key is captured by value, since the loop's copy is gone by the time the entry is
        // chosen. With main_ as context, the connection ends when the main window is destroyed.
        QObject::connect(e, &QAction::triggered, &main_, [this, gkey] { main_.Toolbar1_ButtonMenuClick(gkey); });
      }
      a->setMenu(graphMenu_);
      bar_.addAction(a);
      // The bar creates the tool button for an action inside addAction, so it can only be fetched
      // after that call. With InstantPopup a press opens the menu and does not trigger the action,
      // which is why this branch connects no click for "graph" itself.
      if (auto* tb = qobject_cast<QToolButton*>(bar_.widgetForAction(a)))
        tb->setPopupMode(QToolButton::InstantPopup);
    } else {
      bar_.addAction(a);
      QObject::connect(a, &QAction::triggered, &main_, [this, key] { main_.Toolbar1_ButtonClick(key); });
    }
    buttons_[key] = a;
  }

  bar_.addSeparator();
  // From here on the buttons are reached through their own members and are not entered in
  // buttons_, so SetPressed("SunButton", true) does nothing and Pressed("SunButton") is false.
  SunButton = ControlButton(bar_, "SunButton", ToolbarIcon("sun"), "Toggles the Sun", true);
  F1InternetButton =
      ControlButton(bar_, "F1InternetButton", ToolbarIcon("internet"), "Toggles Internet Mode", true);
  ZoomLock = ControlButton(bar_, "ZoomLock", ToolbarIcon("zoomlock"),
                           "Locks and unlocks being able to lock at areas outside of the arena.", true);
  czin = ControlButton(bar_, "czin", ToolbarIcon("czin"), "Zoom in", false);
  czo = ControlButton(bar_, "czo", ToolbarIcon("czo"), "Zoom out", false);
  F1Piccy = new QLabel(&bar_);
  F1Piccy->setObjectName("F1Piccy");
  F1Piccy->setPixmap(ToolbarIcon("f1piccy").pixmap(bar_.iconSize()));
  F1Piccy->setToolTip("Contest running");
  // A widget in a toolbar is shown and hidden through the action addWidget returns; calling
  // setVisible on the label itself would not work reliably, so the action is kept.
  piccyAction_ = bar_.addWidget(F1Piccy);
  piccyAction_->setVisible(false);

  // The clicked signal comes from the user and from click() in code, as the first start does with
  // F1InternetButton, but not from setChecked; setting the checked state therefore runs no
  // command.
  QObject::connect(SunButton, &QToolButton::clicked, &main_, [this] { main_.Toolbar1_ButtonClick("SunButton"); });
  QObject::connect(F1InternetButton, &QToolButton::clicked, &main_,
                   [this] { main_.Toolbar1_ButtonClick("F1InternetButton"); });
  // The zoom buttons zoom while held: their loop yields, so the release that ends it comes
  // straight to them, never queued behind a cycle.
  QObject::connect(ZoomLock, &QToolButton::clicked, &main_, [this](bool checked) { main_.ZoomLock_Click(checked); });
  QObject::connect(czin, &QToolButton::pressed, &main_, [this] { main_.czin_MouseDown(); });
  QObject::connect(czin, &QToolButton::released, &main_, [this] { main_.czin_MouseUp(); });
  QObject::connect(czo, &QToolButton::pressed, &main_, [this] { main_.czo_MouseDown(); });
  QObject::connect(czo, &QToolButton::released, &main_, [this] { main_.czo_MouseUp(); });
}

// Null for an unknown key, for a separator's empty string and for the control buttons; callers
// must test the result.
QAction* MainToolbar::button(const QString& key) const { return buttons_.value(key, nullptr); }

void MainToolbar::SetPressed(const QString& key, bool pressed) {
  if (QAction* a = button(key)) {
    // Changes the look without telling listeners: toggled and changed are held back until the
    // block goes out of scope, and setChecked does not emit triggered, so the button's command
    // does not run.
    const QSignalBlocker block(a);
    a->setChecked(pressed);
  }
}

bool MainToolbar::Pressed(const QString& key) const {
  QAction* a = button(key);
  // An unknown key reads as not pressed, the same as a button that cannot be checked.
  return a != nullptr && a->isChecked();
}

void MainToolbar::SetContestPictureVisible(bool visible) { piccyAction_->setVisible(visible); }

// Reads the action's own flag, so the answer does not depend on whether the window is on screen.
bool MainToolbar::ContestPictureVisible() const { return piccyAction_->isVisible(); }

// Changes only the icon; the button's checked state stays as it was.
void MainToolbar::SetInternetPicture(model::InternetPicture picture) {
  F1InternetButton->setIcon(InternetButtonIcon(picture));
  F1InternetButton->update();
}

}  // namespace ui
