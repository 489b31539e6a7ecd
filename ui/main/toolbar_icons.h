// The toolbar's pictures, drawn by code at every size the desktop asks for (nothing is read
// from files): one picture per button key of the main window's toolbar and its extra controls.
#pragma once

#include <QIcon>
#include <QString>

#include "model/hooks.h"

namespace ui {

// The picture of a toolbar button or control by its key ("newsim", "loadsim", ..., "sun",
// "internet", "zoomlock", "czin", "czo", "f1piccy"), and the program's own picture ("app"). The sun and internet buttons' pictures
// have a second state for the pressed button (night; internet mode on). An unknown key gives
// an empty icon.
QIcon ToolbarIcon(const QString& key);

// The pictures of the internet button that the sharing code shows: the globe with a mark.
QIcon InternetButtonIcon(model::InternetPicture picture);

}  // namespace ui
