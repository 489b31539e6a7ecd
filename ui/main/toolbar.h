// The main window's toolbar: twenty-five positions of buttons (plain, check buttons and
// buttons whose pressed state the command sets), separators, the species box and the graph
// button's drop-down menu, then the extra controls: the sun and internet buttons, the zoom lock,
// the two zoom buttons and the contest picture. A button's click runs
// MDIForm1::Toolbar1_ButtonClick with its key; a graph menu entry runs
// MDIForm1::Toolbar1_ButtonMenuClick with its key.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "model/hooks.h"
#include "ui/main/toolbar_icons.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace ui {

class MDIForm1;

class MainToolbar {
 public:
  MainToolbar(MDIForm1& main, QToolBar& bar);

  QToolBar& bar() { return bar_; }
  // The button of a key ("newsim", ..., "Ignore"); nullptr for none.
  QAction* button(const QString& key) const;
  // The keys of the twenty-five positions in order; "" for a separator, "Combo1" for the
  // species box's place.
  static const QStringList& Positions();
  // Shows a button pressed or released without running its command.
  void SetPressed(const QString& key, bool pressed);
  bool Pressed(const QString& key) const;

  // The graph button's drop-down and its entries by key ("pop", ..., "resgraph").
  QMenu* graphMenu() const { return graphMenu_; }
  QAction* graphEntry(const QString& key) const { return graphEntries_.value(key, nullptr); }

  // The extra controls.
  QToolButton* SunButton = nullptr;         // pressed means night
  QToolButton* F1InternetButton = nullptr;  // the internet mode
  QToolButton* ZoomLock = nullptr;          // the view may leave the field
  QToolButton* czin = nullptr;
  QToolButton* czo = nullptr;
  QComboBox* Combo1 = nullptr;              // the species for robot insertion
  QLabel* F1Piccy = nullptr;                // the contest indicator

  // The contest indicator is shown while a contest runs (hidden at start).
  void SetContestPictureVisible(bool visible);
  bool ContestPictureVisible() const;
  // The picture of the internet button (the sharing code shows the server's state on it).
  void SetInternetPicture(model::InternetPicture picture);

 private:
  MDIForm1& main_;
  QToolBar& bar_;
  QHash<QString, QAction*> buttons_;
  QMenu* graphMenu_ = nullptr;
  QAction* piccyAction_ = nullptr;
  QHash<QString, QAction*> graphEntries_;
};

}  // namespace ui
