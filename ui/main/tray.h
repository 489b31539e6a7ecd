// The notification-area icon of stealth mode: while the main window is hidden only this icon
// shows, and any mouse action on it brings the window back.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;

namespace ui {

class TrayIcon : public QObject {
  Q_OBJECT
 public:
  explicit TrayIcon(QObject* parent = nullptr);
  ~TrayIcon() override;

  QObject* OwnerForm = nullptr;  // the window whose handler receives the icon's presses
  QIcon Icon;
  QString Tooltip;

  // Puts the icon into the notification area, or takes it out.
  void Add();
  void Remove();
  bool added() const;
  // Whether the desktop has a notification area to put the icon in.
  static bool Available();

 signals:
  // Button: 1 left, 2 right. Every mouse action on the icon raises MouseDown first.
  void MouseDown(int button);
  void MouseUp(int button);
  void MouseDblClick(int button);

 private:
  // An activation of the icon, turned into the events above; one that arrives while the
  // previous one is handled is dropped.
  void Notified(int reason);

  QSystemTrayIcon* icon_ = nullptr;
  bool busy_ = false;
};

}  // namespace ui
