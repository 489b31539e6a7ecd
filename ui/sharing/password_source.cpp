#include "ui/sharing/password_source.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

#include "ui/main/qt_prompt.h"

namespace ui {

namespace {

// Runs a credential-store job to its end (the store answers asynchronously), at most a few
// seconds.
void RunJob(QKeychain::Job& job) {
  QEventLoop loop;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  job.start();
  loop.exec();
}

}  // namespace

std::optional<std::string> KeychainPasswordSource::Password(const std::string& host, const std::string& user) {
  const std::string account = user + "@" + host;
  if (auto it = known_.find(account); it != known_.end()) return it->second;

  const QString key = FromBytes(account);
  QKeychain::ReadPasswordJob read(QString::fromLatin1(kKeychainService));
  read.setAutoDelete(false);
  read.setInsecureFallback(false);  // never a file in the clear
  read.setKey(key);
  RunJob(read);
  if (read.error() == QKeychain::NoError) {
    known_[account] = read.textData().toStdString();
    return known_[account];
  }

  bool ok = false;
  // Placed as every prompt: above the windows that stay on top.
  const QString typed = AskText(
      parent_, QStringLiteral("VozizIdur"),
      QStringLiteral("Password of %1 on the sharing server %2:").arg(FromBytes(user), FromBytes(host)),
      QLineEdit::Password, QString(), &ok);
  if (!ok) {
    known_[account] = std::nullopt;
    return std::nullopt;
  }
  known_[account] = typed.toStdString();
  if (read.error() == QKeychain::EntryNotFound) {
    QKeychain::WritePasswordJob write(QString::fromLatin1(kKeychainService));
    write.setAutoDelete(false);
    write.setInsecureFallback(false);
    write.setKey(key);
    write.setTextData(typed);
    RunJob(write);
  }
  return known_[account];
}

}  // namespace ui
