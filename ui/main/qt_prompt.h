// Message boxes, questions and file dialogs of the core, answered with Qt dialogs.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QWidget>
#include <string>
#include <string_view>

#include "platform/prompt.h"

namespace ui {

// The application's name: the title of every message box whose caller gives none, and the
// name Qt shows for the program.
inline constexpr const char* kApplicationName = "VozizIdur";

// Every prompt of the program (message, question, input box, file dialog) and every modal
// dialog opens above every window of the program, those that stay on top included: a modal box
// hidden under the getting-started window or a graph window would make the program look hung.
// A prompt belongs to the modal dialog the user works in, else to the whole program rather than
// to one of its windows (PromptParent). While a window of the program that stays on top is
// shown, a prompt or dialog stays on top as well and, for the window manager, belongs to the
// whole program, keeping its parent and place in the program (PlaceAboveEveryWindow, called
// just before it shows; ExecAboveEveryWindow places a modal dialog so and runs it).
QWidget* PromptParent();
void PlaceAboveEveryWindow(QWidget& window);
int ExecAboveEveryWindow(QDialog& dialog);
// An input box placed as every prompt, with QInputDialog::getText's arguments and answer;
// `owner`, the window it is asked for, lends it its icon.
QString AskText(QWidget* owner, const QString& title, const QString& label, QLineEdit::EchoMode echo,
                const QString& text, bool* ok);

class QtPrompt : public platform::Prompt {
 public:
  explicit QtPrompt(QWidget* parent) : parent_(parent) {}
  void Message(const std::string& text, const std::string& title = "") override;
  platform::Answer Question(const std::string& text, platform::Buttons buttons, const std::string& title = "",
                            platform::Icon icon = platform::Icon::Question) override;
  std::optional<std::string> OpenFile(const std::string& title, const std::string& initialDir,
                                      const std::string& filter) override;
  std::optional<std::string> SaveFile(const std::string& title, const std::string& initialDir,
                                      const std::string& filter, const std::string& defaultName,
                                      platform::Overwrite overwrite = platform::Overwrite::Confirm) override;

 private:
  QWidget* parent_;
};

// "Simulation(*.sim)|*.sim" as a Qt file-dialog filter: "Simulation (*.sim)".
QString QtFilter(const std::string& filter);
// The extension a save dialog adds for one of QtFilter's filters: "sim" for "Simulation
// (*.sim)"; empty where the filter names no single extension ("Pictures (*.bmp *.jpg)", "*.*").
QString FilterExtension(const QString& qtFilter);
// Text from the core (Windows-1252 bytes) for display.
QString FromBytes(std::string_view bytes);
// The same for text whose lines end in CR LF: each line end becomes a plain line break.
QString FromByteLines(std::string_view bytes);
// Text shown in a window back to the core's bytes (the inverse of FromBytes); a character no
// byte shows becomes "?".
std::string ToBytes(const QString& text);

}  // namespace ui
