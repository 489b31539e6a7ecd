// What the core asks of the desktop: message boxes, questions and file dialogs. The GUI answers
// with real dialogs; tests and the headless runner answer from a script.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { OK, Cancel, Yes, No, Retry, Abort, Ignore };
// The picture a question shows beside its text.
enum class Icon { None, Question, Exclamation, Information, Critical };
// Whether a save dialog asks before an existing file is chosen; CallerAsks where the caller
// asks its own question about an existing file afterwards.
enum class Overwrite { Confirm, CallerAsks };

class Prompt {
 public:
  virtual ~Prompt() = default;
  // A message box with an OK button.
  virtual void Message(const std::string& text, const std::string& title = "") = 0;
  // A question; the answer is one of the buttons offered.
  virtual Answer Question(const std::string& text, Buttons buttons, const std::string& title = "",
                          Icon icon = Icon::Question) = 0;
  // File dialogs: the chosen path in stored form, or nothing when cancelled. A name typed
  // without an extension in a save dialog gets the one of the chosen filter.
  virtual std::optional<std::string> OpenFile(const std::string& title, const std::string& initialDir,
                                              const std::string& filter) = 0;
  virtual std::optional<std::string> SaveFile(const std::string& title, const std::string& initialDir,
                                              const std::string& filter, const std::string& defaultName,
                                              Overwrite overwrite = Overwrite::Confirm) = 0;
};

// The negative or cancel answer of a set of buttons (what a headless run gives).
Answer NegativeAnswer(Buttons buttons);

// Answers from a script and records every text it was shown. With an empty script each
// question gets its negative answer and each dialog is cancelled.
class ScriptedPrompt : public Prompt {
 public:
  struct Shown {
    enum Kind { Message, Question, OpenFile, SaveFile } kind;
    std::string text;
    std::string title;
    Icon icon;            // of a question
    Overwrite overwrite;  // of a save dialog
  };
  std::deque<Answer> answers;
  std::deque<std::optional<std::string>> files;
  std::vector<Shown> shown;

  void Message(const std::string& text, const std::string& title = "") override;
  Answer Question(const std::string& text, Buttons buttons, const std::string& title = "",
                  Icon icon = Icon::Question) override;
  std::optional<std::string> OpenFile(const std::string& title, const std::string& initialDir,
                                      const std::string& filter) override;
  std::optional<std::string> SaveFile(const std::string& title, const std::string& initialDir,
                                      const std::string& filter, const std::string& defaultName,
                                      Overwrite overwrite = Overwrite::Confirm) override;
  // The texts of the messages shown, in order.
  std::vector<std::string> Messages() const;
};

// Answers every question negatively, cancels every dialog and keeps nothing.
class NullPrompt : public Prompt {
 public:
  void Message(const std::string&, const std::string& = "") override {}
  Answer Question(const std::string&, Buttons buttons, const std::string& = "", Icon = Icon::Question) override {
    return NegativeAnswer(buttons);
  }
  std::optional<std::string> OpenFile(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveFile(const std::string&, const std::string&, const std::string&,
                                      const std::string&, Overwrite = Overwrite::Confirm) override {
    return std::nullopt;
  }
};

// Answers negatively and writes messages to standard error (the headless runner's prompt).
class StderrPrompt : public ScriptedPrompt {
 public:
  void Message(const std::string& text, const std::string& title = "") override;
};

}  // namespace platform
