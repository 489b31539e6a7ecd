// The contest results window and the league table window of one world, each made when its
// model first asks to be shown, and what the hooks of the contest code route to them.
#pragma once

#include <QPointer>
#include <functional>

#include "ui/sharing/contest_form.h"
#include "ui/sharing/league_form.h"

namespace model {
struct World;
}

namespace ui {

class ContestWindows {
 public:
  // The windows belong to `owner` (the league window stands in its middle).
  ContestWindows(model::World& w, QWidget* owner) : w_(w), owner_(owner) {}

  // The windows follow their models (EngineHooks::RefreshContestForm, RefreshLeagueForm).
  void RefreshContestForm();
  void RefreshLeagueForm();

  // What the league window's "Reset" runs: the options dialog's "Start new".
  void SetStartNew(std::function<void()> startNew);

  // The windows, once made (else null).
  Contest_Form* contestForm() const { return contest_; }
  LeagueForm* leagueForm() const { return league_; }

 private:
  model::World& w_;
  QWidget* owner_;
  QPointer<Contest_Form> contest_;
  QPointer<LeagueForm> league_;
  std::function<void()> startNew_;
};

}  // namespace ui
