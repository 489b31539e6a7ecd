/*
 * Reads the test variables from the environment and hooks their effects into the main window.
 * InstallTestSwitches sets the failing cycle, can replace the world's prompt with one that answers
 * from a list, and can hang a callback on the field window's afterPass. That callback compares the
 * cycles run with the limits and then closes the window, or saves, grabs and shuts down.
 */
#include "ui/main/test_switches.h"

#include <QFile>
#include <QStringList>
#include <cstdlib>
#include <string>

#include "storage/paths.h"
#include "storage/sim_file.h"
#include "ui/main/field_window.h"
#include "ui/main/main_window.h"

namespace ui {

namespace {

// Answers questions from a list and logs every text shown.
class LoggedPrompt : public platform::NullPrompt {
 public:
  LoggedPrompt(const QString& answers, const QString& log) : log_(log) {
    for (const QString& a : answers.split(',', Qt::SkipEmptyParts)) answers_ << a.trimmed();
  }
  void Message(const std::string& text, const std::string& title) override { Log("message", text, title); }
  platform::Answer Question(const std::string& text, platform::Buttons buttons, const std::string& title,
                            platform::Icon) override {
    Log("question", text, title);
    if (answers_.isEmpty()) return platform::NegativeAnswer(buttons);
    const QString a = answers_.takeFirst();
    if (a == "OK") return platform::Answer::OK;
    if (a == "Yes") return platform::Answer::Yes;
    if (a == "No") return platform::Answer::No;
    return platform::Answer::Cancel;
  }

 private:
  void Log(const char* kind, const std::string& text, const std::string& title) {
    if (log_.isEmpty()) return;
    QFile f(log_);
    if (!f.open(QIODevice::Append)) return;
    // A text may span several lines, so a record ends with a line holding only the character 0x1E,
    // not at the first line end.
    f.write(QByteArray(kind) + "\t" + QByteArray::fromStdString(title) + "\t" +
            QByteArray::fromStdString(text) + "\n\x1e\n");
  }
  QStringList answers_;
  QString log_;
};

// Gives 0 for an unset variable and for text without a leading number; the stop and close limits
// take 0 as off.
long long EnvNumber(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::atoll(v) : 0;
}
QString EnvText(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? QString::fromLocal8Bit(v) : QString();
}
}  // namespace

TestSwitches InstallTestSwitches(MDIForm1& w) {
  const long long stopAfter = EnvNumber("VZ_TEST_STOP_AFTER");
  const long long closeAfter = EnvNumber("VZ_TEST_CLOSE_AFTER");
  const QString savePath = EnvText("VZ_TEST_SAVE");
  const QString grabPath = EnvText("VZ_TEST_GRAB");
  w.switches.failAtCycle = EnvNumber("VZ_TEST_FAIL_AT");
  TestSwitches installed;
  if (std::getenv("VZ_TEST_ANSWERS") != nullptr) {
    installed.prompt = std::make_unique<LoggedPrompt>(EnvText("VZ_TEST_ANSWERS"), EnvText("VZ_TEST_PROMPT_LOG"));
    // The world gets a plain pointer; the returned struct owns the prompt, so the caller must keep
    // it while questions can still be asked.
    w.world().prompt = installed.prompt.get();
  }
  if (stopAfter > 0 || closeAfter > 0) {
    Form1* f = w.form1();
    // The flags closed and stopped live in the callback and keep their values from pass to pass,
    // hence mutable.
    f->afterPass = [&w, f, stopAfter, closeAfter, savePath, grabPath, closed = false,
                    stopped = false]() mutable {
      if (f->quitRequested()) return;
      // Close is tested before stop and ends the pass: with both limits at 100, the stop is left
      // to a later pass.
      if (!closed && closeAfter > 0 && f->cyclesRun() >= closeAfter) {
        closed = true;  // once: answered No, the window stays
        w.close();
        return;
      }
      if (stopped || stopAfter <= 0 || f->cyclesRun() < stopAfter) return;
      // Set before the work, so a further pass cannot save and grab again while the shut-down is
      // waiting.
      stopped = true;
      if (!savePath.isEmpty())
        storage::SaveSimulation(w.world(), storage::StoredPath(savePath.toLocal8Bit().toStdString()));
      if (!grabPath.isEmpty()) w.grab().save(grabPath);
      w.MDIForm_Unload();
    };
  }

  return installed;
}

}  // namespace ui
