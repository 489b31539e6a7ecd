// The league table window: thirty rows that show either the ladder or the challengers list,
// the current challenger, and a File menu with "Save" and "Reset". It shows the model the
// league code keeps (ServiceState::LeagueForm).
#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QPushButton;

namespace model {
struct World;
}

namespace ui {

class LeagueForm : public QWidget {
  Q_OBJECT
 public:
  explicit LeagueForm(model::World& w, QWidget* owner = nullptr);

  // Shows the model: visibility, captions, rows and highlights, painted at once.
  void Sync();

  // What "Reset" runs once the user has agreed: the options dialog's "Start new".
  void SetStartNew(std::function<void()> startNew) { startNew_ = std::move(startNew); }

  QPushButton* F1ChallengeOption() const { return f1Challenge_; }
  QPushButton* ChallengersOption() const { return challengers_; }
  // Name labels 0 to 29 of the rows, 30 the current challenger.
  QLabel* Robname1(int i) const { return robname_[static_cast<size_t>(i)]; }
  QLabel* Label2(int i) const { return rank_[static_cast<size_t>(i)]; }
  QAction* SaveAction() const { return save_; }
  QAction* ResetAction() const { return reset_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // Runs a command of the window; nothing thrown leaves it.
  void Guarded(const std::function<void()>& command);

  model::World& w_;
  QWidget* owner_;
  QPushButton* f1Challenge_;
  QPushButton* challengers_;
  std::array<QLabel*, 31> robname_{};
  std::array<QLabel*, 30> rank_{};
  QAction* save_;
  QAction* reset_;
  std::function<void()> startNew_;
  bool placed_ = false;
};

}  // namespace ui
