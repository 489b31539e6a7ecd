// The DNA help window: a fixed reference text on the DNA language (its operators, comparisons
// and system variables), told from a robot's point of view. It opens modeless, beside the
// simulation and the other windows.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QTextEdit;
class QPushButton;

namespace ui {

// The reference text as the program carries it (a resource compiled in): 298 lines, each
// ended by CR LF.
QString DnaHelpText();

class DNA_Help : public QDialog {
  Q_OBJECT
 public:
  explicit DNA_Help(QWidget* parent = nullptr);

  // Shows the window. A window that is not shown is loaded afresh (captions and the whole
  // text, so what the user typed into the box is gone); one already shown only comes to the
  // front, its text and scroll position as they were.
  void Open();

  QLabel* lblTitle() const { return lblTitle_; }
  QLabel* picIcon() const { return picIcon_; }
  QTextEdit* Help() const { return help_; }
  QPushButton* cmdOK() const { return cmdOK_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();

  QLabel* lblTitle_;
  QLabel* picIcon_;
  QTextEdit* help_;
  QPushButton* cmdOK_;
};

// The Help menu's "DNA Help": opens the owner's help window, made on first use and kept,
// hidden, after it is closed. Without an owner the window is a new one, gone when closed.
DNA_Help* ShowDnaHelp(QWidget* owner);

inline constexpr const char* kDnaHelpCaption = "VozizIdur V2.32beta DNA Help";

}  // namespace ui
