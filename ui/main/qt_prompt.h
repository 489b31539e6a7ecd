// Message boxes, questions and file dialogs of the core, answered with Qt dialogs.
#pragma once

#include <QWidget>
#include <string>
#include <string_view>

#include "platform/prompt.h"

namespace ui {

// The application's name: the title of every message box whose caller gives none, and the
// name Qt shows for the program.
inline constexpr const char* kApplicationName = "VozizIdur";

class QtPrompt : public platform::Prompt {
 public:
  explicit QtPrompt(QWidget* parent) : parent_(parent) {}
  void Message(const std::string& text, const std::string& title = "") override;
  platform::Answer Question(const std::string& text, platform::Buttons buttons,
                            const std::string& title = "") override;
  std::optional<std::string> OpenFile(const std::string& title, const std::string& initialDir,
                                      const std::string& filter) override;
  std::optional<std::string> SaveFile(const std::string& title, const std::string& initialDir,
                                      const std::string& filter, const std::string& defaultName) override;

 private:
  QWidget* parent_;
};

// "Simulation(*.sim)|*.sim" as a Qt file-dialog filter: "Simulation (*.sim)".
QString QtFilter(const std::string& filter);
// Text from the core (Windows-1252 bytes) for display.
QString FromBytes(std::string_view bytes);
// The same for text whose lines end in CR LF: each line end becomes a plain line break.
QString FromByteLines(std::string_view bytes);
// Text shown in a window back to the core's bytes (the inverse of FromBytes); a character no
// byte shows becomes "?".
std::string ToBytes(const QString& text);

}  // namespace ui
