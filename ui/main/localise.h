// Localisation of windows: replaces the designed texts of a window and its controls by the
// string table's texts whose numbers the window carries.
//
// Where a window carries its numbers (every window that is localised follows this):
// - the window itself, and any label, button, check box, group box or other widget: the
//   dynamic property "Tag" holding the number as decimal text (SetTag);
// - a menu entry (a QAction in a QMenuBar or QMenu, a menu's title included): the number
//   stands in its text, e.g. addAction("20017");
// - a toolbar button (a QAction in a QToolBar): the number stands in its tooltip;
// - a tab of a QTabBar or QTabWidget: the tab's data (QTabBar::setTabData) holds the number of
//   its caption as decimal text (SetTabTag), and the number of its tooltip stands in the tooltip;
// - a column header of a QTreeWidget/QTableWidget (any QTreeView or QTableView): the header
//   data in role kHeaderTagRole holds the number as decimal text (SetHeaderTag).
//
// What each kind of control receives:
// - the window: its title, from its Tag;
// - QLabel: its text, from its Tag (a label's tooltip is left alone);
// - menu entries: their text, from the number in their text;
// - tabs: the caption from the tab's data and the tooltip from the number in the tooltip;
// - toolbar buttons: the tooltip from the number in their tooltip;
// - column headers: their text, from their header tag;
// - any other widget: its Tag goes to its caption (a button's text, a group box's title) when
//   that caption is not empty, else to its tooltip; a widget without a caption (a text box, a
//   list) gets nothing from its Tag; then a number in its tooltip is replaced by its text.
// A number is a 16-bit integer written as decimal text (model::ReadTextNumber); numbers above 0
// are looked up. Every step stands on its own: a missing Tag, a text that is not a number or a
// number without text changes nothing and the next step runs, so the designed text stays.
// Other windows inside the window (MDI child windows, dialogs parented to it) are not touched:
// each localises itself.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "model/string_table.h"

class QAbstractItemView;
class QTabBar;

namespace ui {

inline constexpr char kTagProperty[] = "Tag";
inline constexpr int kHeaderTagRole = Qt::UserRole + 0x7a6;

// Sets the "Tag" of a window or control to `number`.
void SetTag(QWidget& w, int number);
// Sets the number of tab `index`'s caption.
void SetTabTag(QTabBar& bar, int index, int number);
// Sets the number of column `column`'s header text.
void SetHeaderTag(QAbstractItemView& view, int column, int number);

// The text of `number` in the table for display; nothing when the table has none.
std::optional<QString> TableText(int number, const model::TextLookup& lookup = model::StringTableText);

// Replaces the texts of `form` and of its controls by the texts of the numbers they carry.
void LocaliseForm(QWidget& form, const model::TextLookup& lookup = model::StringTableText);

}  // namespace ui
