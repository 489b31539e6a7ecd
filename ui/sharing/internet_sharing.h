// What the program needs for the internet sharing, in one place the host owns: the log with
// its windows, the password source and the sharing server's client. The host routes the
// core's internet requests here.
#pragma once

#include <QWidget>
#include <memory>

#include "platform/clock.h"
#include "sharing/curl_ftp_client.h"
#include "ui/sharing/log_window.h"
#include "ui/sharing/password_source.h"

namespace ui {

class InternetSharing {
 public:
  // `dialogParent` is the window the password question belongs to.
  InternetSharing(platform::Clock& clock, QWidget* dialogParent)
      : logs(clock), passwords(dialogParent), client(&passwords) {}

  InternetLogWindows logs;
  KeychainPasswordSource passwords;
  sharing::CurlFtpClient client;
};

}  // namespace ui
