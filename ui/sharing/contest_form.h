// The contest results window: the round, the first five species with their wins and
// populations, the result, and an InstaWin button per row that hands the current round to
// that species. It shows the model the contest code keeps (ServiceState::Contest_Form) and
// stays above the other windows; closing it only hides it, and the next round check shows it
// again.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

class QButtonGroup;
class QLabel;
class QPushButton;

namespace model {
struct World;
}

namespace ui {

class Contest_Form : public QWidget {
  Q_OBJECT
 public:
  explicit Contest_Form(model::World& w, QWidget* parent = nullptr);

  // Shows the model: visibility, texts, colours and buttons, painted at once.
  void Sync();

  QLabel* Contests() const { return contests_; }
  QLabel* Maxrounds() const { return maxrounds_; }
  QLabel* Winner1() const { return winner1_; }
  QLabel* Winner() const { return winner_; }
  QLabel* Robname(int k) const { return robname_[static_cast<size_t>(k)]; }
  QLabel* Wins(int k) const { return wins_[static_cast<size_t>(k)]; }
  QLabel* Pop(int k) const { return pop_[static_cast<size_t>(k)]; }
  // The InstaWin buttons 1 to 5; 0 is the one beyond the window's edge.
  QPushButton* Option1(int k) const { return option1_[static_cast<size_t>(k)]; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void Option1_Click(int index);

  model::World& w_;
  QLabel* contests_;
  QLabel* maxrounds_;
  QLabel* winner1_;
  QLabel* winner_;
  std::array<QLabel*, 6> robname_{};
  std::array<QLabel*, 6> wins_{};
  std::array<QLabel*, 6> pop_{};
  std::array<QPushButton*, 6> option1_{};
  QButtonGroup* group_;
};

}  // namespace ui
