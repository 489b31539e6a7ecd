/*
 * Shows an icon in the notification area while the main window is hidden, and turns Qt's
 * activations into mouse signals. Stealth_Click adds the icon and hides the window; t_MouseDown
 * reverses both. The stealthmode flag makes presses outside that mode do nothing.
 */
#include "ui/main/tray.h"

#include <QSystemTrayIcon>

#include "ui/main/main_window.h"

namespace ui {

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::Available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TrayIcon::Add() {
  if (icon_ == nullptr) {
    // Created and connected once, at the first Add; Remove only hides it, so a later Add reuses it
    // with the current Icon and Tooltip.
    icon_ = new QSystemTrayIcon(this);
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { Notified(static_cast<int>(reason)); });
  }
  icon_->setIcon(Icon);
  icon_->setToolTip(Tooltip);
  icon_->show();
}

void TrayIcon::Remove() {
  if (icon_ != nullptr) icon_->hide();
}

bool TrayIcon::added() const { return icon_ != nullptr && icon_->isVisible(); }

void TrayIcon::Notified(int reason) {
  // Guards against re-entry while a slot of the signals below is still running, for instance in a
  // nested event loop.
  if (busy_) return;
  busy_ = true;
  // Any action on the icon brings the window back, so each raises MouseDown first.
  switch (static_cast<QSystemTrayIcon::ActivationReason>(reason)) {
    case QSystemTrayIcon::Context:
      emit MouseDown(2);
      emit MouseUp(2);
      break;
    case QSystemTrayIcon::DoubleClick:
      emit MouseDown(1);
      emit MouseDblClick(1);
      break;
    case QSystemTrayIcon::MiddleClick:
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::Unknown:
    default:
      emit MouseDown(1);
      emit MouseUp(1);
      break;
  }
  busy_ = false;
}

// ---- stealth mode of the main window ----

void MDIForm1::Stealth_Click() {
  // Without a notification area the window could never come back.
  if (!TrayIcon::Available()) {
    world_.Ask().Message(
        "Stealth mode needs a notification area on the desktop to put its icon in, and this "
        "desktop has none. The window stays.");
    return;
  }
  // The icon goes up before the window is hidden, so there is always a way back.
  t().Add();
  stealthmode = true;
  hide();
}

void MDIForm1::t_MouseDown(int /*button*/) {
  if (!stealthmode) return;
  show();
  t().Remove();
  stealthmode = false;
}

}  // namespace ui
