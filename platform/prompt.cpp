/*
 * Answers the core's dialogs from queues filled beforehand. Each call first records what it was
 * shown, then takes the front of its queue; open and save dialogs share one queue, so their
 * answers must be queued in the order the dialogs appear. An empty queue gives the negative answer
 * or a cancelled dialog.
 */
#include "platform/prompt.h"

#include <cstdio>

namespace platform {

Answer NegativeAnswer(Buttons buttons) {
  switch (buttons) {
    case Buttons::OK: return Answer::OK;
    case Buttons::OKCancel: return Answer::Cancel;
    case Buttons::YesNo: return Answer::No;
    case Buttons::YesNoCancel: return Answer::Cancel;
    case Buttons::RetryCancel: return Answer::Cancel;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
  }
  // Reached only by a value outside the enumerators.
  return Answer::Cancel;
}

void ScriptedPrompt::Message(const std::string& text, const std::string& title) {
  shown.push_back({Shown::Message, text, title, Icon::None, Overwrite::Confirm});
}

Answer ScriptedPrompt::Question(const std::string& text, Buttons buttons, const std::string& title, Icon icon) {
  shown.push_back({Shown::Question, text, title, icon, Overwrite::Confirm});
  if (answers.empty()) return NegativeAnswer(buttons);
  // Handed back as queued, without a check that the buttons offer it.
  Answer a = answers.front();
  answers.pop_front();
  return a;
}

std::optional<std::string> ScriptedPrompt::OpenFile(const std::string& title, const std::string&,
                                                    const std::string&) {
  shown.push_back({Shown::OpenFile, title, title, Icon::None, Overwrite::Confirm});
  // A queued nullopt also cancels, which lets a script cancel one dialog and answer a later one.
  if (files.empty()) return std::nullopt;
  auto f = files.front();
  files.pop_front();
  return f;
}

std::optional<std::string> ScriptedPrompt::SaveFile(const std::string& title, const std::string&,
                                                    const std::string&, const std::string&, Overwrite overwrite) {
  shown.push_back({Shown::SaveFile, title, title, Icon::None, overwrite});
  if (files.empty()) return std::nullopt;
  auto f = files.front();
  files.pop_front();
  return f;
}

std::vector<std::string> ScriptedPrompt::Messages() const {
  std::vector<std::string> out;
  for (const auto& s : shown)
    if (s.kind == Shown::Message) out.push_back(s.text);
  return out;
}

void StderrPrompt::Message(const std::string& text, const std::string& title) {
  // Also kept in shown, so Messages still lists it.
  ScriptedPrompt::Message(text, title);
  std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace platform
