/*
 * Makes each window at the first refresh whose model asks for it, and from then on lets Sync
 * follow the model, hiding included; SetStartNew also reaches a league window that already exists.
 */
#include "ui/sharing/contest_windows.h"

#include "model/world.h"

namespace ui {

void ContestWindows::RefreshContestForm() {
  if (contest_ == nullptr) {
    if (!w_.contest.Contest_Form.visible) return;
    contest_ = new Contest_Form(w_, owner_);
  }
  contest_->Sync();
}

void ContestWindows::RefreshLeagueForm() {
  if (league_ == nullptr) {
    if (!w_.league.LeagueForm.visible) return;
    league_ = new LeagueForm(w_, owner_);
    league_->SetStartNew(startNew_);
  }
  league_->Sync();
}

void ContestWindows::SetStartNew(std::function<void()> startNew) {
  startNew_ = std::move(startNew);
  if (league_ != nullptr) league_->SetStartNew(startNew_);
}

}  // namespace ui
