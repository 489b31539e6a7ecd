/*
 * Keeps one map of passwords per account, which the three methods share. Password() fills it from
 * the credential store or a prompt; Accepted() and Refused() then act on that entry and return at
 * once if there is none. They therefore have an effect only after Password() has returned a value
 * for the same host and user.
 */
#include "ui/sharing/password_source.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

#include "ui/main/qt_prompt.h"

namespace ui {

namespace {

// Runs a credential-store job to its end (the store answers asynchronously), at most a few
// seconds.
void RunJob(QKeychain::Job& job) {
  QEventLoop loop;
  // Connected before start(), so a quick finish is not missed. The nested loop keeps handling
  // other events, so interface code can run during the wait.
  QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  job.start();
  loop.exec();
}

// Names both the map entry and the store entry; changing the format would orphan passwords already
// saved.
std::string AccountKey(const std::string& host, const std::string& user) { return user + "@" + host; }

void Wipe(std::string& s) {
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}

}  // namespace

std::optional<std::string> KeychainPasswordSource::Password(const std::string& host, const std::string& user) {
  const std::string account = AccountKey(host, user);
  if (auto it = known_.find(account); it != known_.end()) return it->second.password;

  const QString key = FromBytes(account);
  QKeychain::ReadPasswordJob read(QString::fromLatin1(kKeychainService));
  // The job lives on the stack and its error is read after it finishes, so it must not delete
  // itself.
  read.setAutoDelete(false);
  read.setInsecureFallback(false);  // never a file in the clear
  read.setKey(key);
  RunJob(read);
  if (read.error() == QKeychain::NoError) {
    known_[account] = Known{read.textData().toStdString(), true, true};
    return known_[account].password;
  }

  bool ok = false;
  // Placed as every prompt: above the windows that stay on top.
  const QString typed = AskText(
      parent_, QStringLiteral("VozizIdur"),
      QStringLiteral("Password of %1 on the sharing server %2:").arg(FromBytes(user), FromBytes(host)),
      QLineEdit::Password, QString(), &ok);
  // Cancelled: nothing is kept; whether to ask again is the client's decision.
  if (!ok) return std::nullopt;
  // Only a missing entry sets storeRuns. After another error, such as denied access, it stays
  // false and Accepted() writes nothing.
  known_[account] = Known{typed.toStdString(), false, read.error() == QKeychain::EntryNotFound};
  return known_[account].password;
}

void KeychainPasswordSource::Accepted(const std::string& host, const std::string& user) {
  const auto it = known_.find(AccountKey(host, user));
  if (it == known_.end() || it->second.inStore || !it->second.storeRuns) return;
  QKeychain::WritePasswordJob write(QString::fromLatin1(kKeychainService));
  write.setAutoDelete(false);
  write.setInsecureFallback(false);
  write.setKey(FromBytes(it->first));
  write.setTextData(QString::fromStdString(it->second.password));  // as typed: UTF-8
  RunJob(write);
  // A reported write error leaves inStore false, so the next Accepted() tries again.
  it->second.inStore = write.error() == QKeychain::NoError;
}

void KeychainPasswordSource::Refused(const std::string& host, const std::string& user) {
  const auto it = known_.find(AccountKey(host, user));
  if (it == known_.end()) return;
  if (it->second.inStore) {
    QKeychain::DeletePasswordJob remove(QString::fromLatin1(kKeychainService));
    remove.setAutoDelete(false);
    remove.setInsecureFallback(false);
    remove.setKey(FromBytes(it->first));
    RunJob(remove);
  }
  Wipe(it->second.password);
  known_.erase(it);
}

}  // namespace ui
