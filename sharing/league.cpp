#include "sharing/league.h"

#include <string>
#include <utility>

#include "model/settings.h"
#include "model/world.h"
#include "sharing/contest.h"
#include "storage/league_file.h"

namespace sharing {

namespace {

using model::kFalse;
using model::kTrue;
using model::SpeciesRecord;

constexpr int kBottomRank = 29;
constexpr int kLastListSlot = 29;
constexpr int kMaxChallengers = 30;

constexpr int32_t kGreen = 65280;
constexpr int32_t kRed = 255;
constexpr int32_t kBlue = 16711680;

// The tests for an empty entry, each where it is used.
bool EmptyForMatch(const std::string& name) { return LessExtension(name) == "EMPTY"; }
bool EmptyForTop(const std::string& name) { return name.empty() || name.compare(0, 5, "EMPTY") == 0; }
bool EmptyForShow(const std::string& name) { return name.empty() || name == "EMPTY.TXT"; }
bool EmptyForList(const std::string& name) { return name.empty() || name == "EMPTY"; }

bool ValidRank(int rank) { return rank >= 0 && rank < model::kLeagueEntries; }
bool ValidSlot(int slot) { return slot >= 0 && slot < model::kChallengerSlots; }

SpeciesRecord& Rank(model::World& w, int rank) { return w.league.League[static_cast<size_t>(rank)]; }
SpeciesRecord& Slot(model::World& w, int slot) { return w.league.Challengers[static_cast<size_t>(slot)]; }

// The list slot a negative challenger position names.
int ListSlot(int pos) { return -pos - 1; }

// A winner's contest name matches a stored species name when it is that name without its
// extension.
bool SameSpecies(const std::string& winner, const std::string& stored) {
  return !stored.empty() && LessExtension(stored) == winner;
}

void RefreshWindow(model::World& w) { w.Hooks().RefreshLeagueForm(); }

// The league has no further challenger: league and contest end, the simulation pauses, and
// the user may save the ladder.
void FinishLeague(model::World& w) {
  w.league.LeagueMode = kFalse;
  w.contest.ContestMode = kFalse;
  w.Active = kFalse;
  w.Hooks().StopSecTimer();
  if (w.Ask().Question("The league has finished running.  Simulation paused.  Save league file?",
                       platform::Buttons::YesNo, "League Finished.") == platform::Answer::Yes)
    storage::SaveLeague(w, w.league.LeagueName);
  w.league.LeagueForm.visible = false;
  w.contest.Contest_Form.visible = false;
  RefreshWindow(w);
  w.Hooks().RefreshContestForm();
}

// Both species of a match get the same name in the working copy when it is empty.
void MarkEmptyName(model::World& w, int species) {
  const size_t k = static_cast<size_t>(species);
  if (!w.SimOpts.Specie[k].Name.empty()) return;
  w.SimOpts.Specie[k].Name = "EMPTY.TXT";
  w.TmpOtps.Specie[k].Name = "EMPTY.TXT";
}

void SetLeagueColours(model::World& w) {
  for (model::SimOptions* o : {&w.SimOpts, &w.TmpOtps}) {
    o->Specie[0].Color = kGreen;
    o->Specie[1].Color = kRed;
    o->Specie[2].Color = kBlue;
  }
}

void HighlightRow(model::World& w, int row) {
  if (row >= 0 && row < model::kLeagueRows) w.league.LeagueForm.rows[static_cast<size_t>(row)].highlighted = true;
}

void ShowCurrentChallenger(model::World& w) {
  const int pos = w.league.ChallengerPos;
  if (pos < 0) {
    const int slot = ListSlot(pos);
    if (!ValidSlot(slot)) return;
    if (Slot(w, slot).Name.empty()) Slot(w, slot).Name = "EMPTY.TXT";
    w.league.LeagueForm.CurrentChallenger = LessExtension(Slot(w, slot).Name);
  } else if (ValidRank(pos)) {
    w.league.LeagueForm.CurrentChallenger = LessExtension(Rank(w, pos).Name);
  }
}

// The thirty rows from the ladder or from the challengers list.
template <typename Entries>
void FillRows(model::World& w, const Entries& entries) {
  Erase_League_Highlights(w);
  for (int i = 0; i < model::kLeagueRows; ++i) {
    model::LeagueFormModel::Row& row = w.league.LeagueForm.rows[static_cast<size_t>(i)];
    const std::string& name = entries[static_cast<size_t>(i)].Name;
    row.visible = !EmptyForShow(name);
    if (row.visible) row.name = LessExtension(name);
  }
}

}  // namespace

void LoadChallengers(model::World& w) {
  model::SimOptions& o = w.SimOpts;
  const int count = o.SpeciesCount < model::kSpeciesSlots ? o.SpeciesCount : model::kSpeciesSlots;
  int c = 0;
  for (int k = 0; k < count; ++k) {
    SpeciesRecord& s = o.Specie[static_cast<size_t>(k)];
    if (s.Veg != kFalse) continue;
    Slot(w, c) = s;
    Slot(w, c).Mutables.MutEnabled = kFalse;
    if (k > 2) s = SpeciesRecord{};
    ++c;
    if (c == kMaxChallengers + 1) {
      w.Ask().Message("Not enough challenger slots to accomodate so many.  Only running the first 30 bots.",
                      "Too Many Challengers");
      break;
    }
  }
}

void StartLeague(model::World& w) {
  if (w.league.LeagueMode != kFalse) {
    if (storage::LoadLeague(w, w.league.LeagueName) == -1 &&
        w.Ask().Question("League file does not exist.  Make a new one?", platform::Buttons::YesNo,
                         "League Undetected") != platform::Answer::Yes)
      return;
    w.league.LeagueForm.F1ChallengeOption = w.league.LeagueName + " Challenge League";
  } else {
    w.league.LeagueForm.visible = false;
  }
  RefreshWindow(w);
  w.league.DefenderRank = kBottomRank;
  w.league.ChallengerPos = -1;
  if (w.league.RerunLeague != kFalse) {
    int entrants = 0;
    for (int k = 0; k <= kBottomRank; ++k)
      if (!EmptyForList(Rank(w, k).Name)) ++entrants;
    if (entrants <= 1) {
      w.Ask().Message("Can't rerun league.  Not enough league entrants.");
      w.league.RerunLeague = kFalse;
    } else {
      // The ladder starts empty; its former entrants, in rank order, are the challengers.
      for (int k = 0; k <= kBottomRank; ++k) {
        Slot(w, k) = Rank(w, k);
        Rank(w, k).Name.clear();
      }
    }
  }
  SetupLeagueMatch(w);
}

void SetupLeagueMatch(model::World& w) {
  model::SimOptions& o = w.SimOpts;
  o.SpeciesCount = 3;
  bool challengerFound = false;
  bool defenderFound = false;
  for (;;) {
    w.Hooks().Yield();
    if (!challengerFound) {
      const int pos = w.league.ChallengerPos;
      if (pos < 0 && ValidSlot(ListSlot(pos))) o.Specie[1] = Slot(w, ListSlot(pos));
      else if (pos > 0 && ValidRank(pos)) o.Specie[1] = Rank(w, pos);
    }
    if (!defenderFound && ValidRank(w.league.DefenderRank)) {
      o.Specie[2] = Rank(w, w.league.DefenderRank);
      o.Specie[2].PosBottom = o.Specie[1].PosBottom;
      o.Specie[2].PosRight = o.Specie[1].PosRight;
    }
    MarkEmptyName(w, 1);
    MarkEmptyName(w, 2);
    if (!challengerFound) {
      const int pos = w.league.ChallengerPos;
      const bool usable = pos < 0 ? ValidSlot(ListSlot(pos)) : pos <= kBottomRank;
      if (usable && !EmptyForMatch(o.Specie[1].Name)) {
        challengerFound = true;
      } else if (pos == -1 || !usable) {
        // The head of the list is empty: no challenger is left that a match could take, so
        // the league ends instead of searching the ladder for ever.
        FinishLeague(w);
        w.league.ChallengerPos = -1;
        w.league.DefenderRank = kBottomRank;
        model::CopyLiveToWorking(w);
        return;
      } else if (pos < 0) {
        ++w.league.ChallengerPos;  // towards the head of the list
      } else {
        --w.league.ChallengerPos;  // one rank up; from rank 0 on to the head of the list
      }
    }
    if (!defenderFound) {
      if (!EmptyForMatch(o.Specie[2].Name)) {
        defenderFound = true;
      } else if (--w.league.DefenderRank < 0) {
        w.league.DefenderRank = 0;  // the top rank is empty
        defenderFound = true;
      }
    }
    if (challengerFound && defenderFound) {
      if (o.Specie[1].Name == o.Specie[2].Name &&
          w.Ask().Question("Challenger and Defender are the same bot.  Continue with this Challenger?",
                           platform::Buttons::YesNo, "Identical Riru") != platform::Answer::Yes) {
        // No: this challenger stops here, as one that lost, and the next one begins.
        w.league.ChallengerPos = -1;
        w.league.DefenderRank = kBottomRank;
        NextChallenger(w);
        if (w.league.LeagueMode == kFalse) return;
        challengerFound = false;
        defenderFound = false;
        continue;
      }
      break;
    }
  }

  const int pos = w.league.ChallengerPos;
  if (EmptyForTop(Rank(w, 0).Name)) {
    // The challenger takes the empty top without a match; one that was in the ladder leaves
    // its rank for it, and the next challenger comes from the head of the list.
    if (pos < 0) {
      Rank(w, 0) = Slot(w, ListSlot(pos));
    } else {
      if (pos > 0) std::swap(Rank(w, 0), Rank(w, pos));
      else Rank(w, 0) = o.Specie[1];
      w.league.ChallengerPos = -1;
      w.league.DefenderRank = kBottomRank;
    }
    NextChallenger(w);
    if (w.league.LeagueMode != kFalse) SetupLeagueMatch(w);
  } else if (w.league.DefenderRank != kBottomRank && pos < 0) {
    // The ranks below the defender are empty: the challenger moves into the nearest one.
    const int rank = w.league.DefenderRank + 1;
    Rank(w, rank) = Slot(w, ListSlot(pos));
    Slot(w, ListSlot(pos)).Name.clear();
    w.league.ChallengerPos = static_cast<int16_t>(rank);
  }
  SetLeagueColours(w);
}

void ApplyLeagueOutcome(model::World& w, const std::string& winner) {
  const int pos = w.league.ChallengerPos;
  const int defender = w.league.DefenderRank;
  if (ValidRank(defender) && SameSpecies(winner, Rank(w, defender).Name)) {
    // The defender holds its rank; a challenger already in the ladder keeps its own.
    w.league.ChallengerPos = -1;
    w.league.DefenderRank = kBottomRank;
    NextChallenger(w);
  } else if (pos < 0 && ValidSlot(ListSlot(pos)) && ValidRank(defender) &&
             SameSpecies(winner, Slot(w, ListSlot(pos)).Name)) {
    // The challenger from the list takes the rank; the beaten defender waits in its slot.
    if (!EmptyForShow(Rank(w, defender).Name)) std::swap(Rank(w, defender), Slot(w, ListSlot(pos)));
    w.league.ChallengerPos = static_cast<int16_t>(defender);
    --w.league.DefenderRank;
  } else if (pos > 0 && ValidRank(pos) && ValidRank(defender) && SameSpecies(winner, Rank(w, pos).Name)) {
    std::swap(Rank(w, pos), Rank(w, defender));
    w.league.ChallengerPos = static_cast<int16_t>(defender);
    --w.league.DefenderRank;
  } else if (pos == 0) {
    w.Ask().Message("Unknown Winner.  Poor programmer to blame.", "Get a Real Job");
  }
  if (w.league.DefenderRank == -1) {
    // The challenger holds the top. A beaten bottom entry waiting in the head slot is next.
    w.league.ChallengerPos = -1;
    w.league.DefenderRank = kBottomRank;
    if (Slot(w, 0).Name.empty()) NextChallenger(w);
  }
}

void FinishLeagueMatch(model::World& w) {
  w.contest.ContestNumber = 0;
  w.restarts.RestartCount = 0;
  ResetContestTally(w);
  w.contest.ContestRounds = 5;
  Erase_League_Highlights(w);
  if (w.Active != kFalse) SetupLeagueMatch(w);
  if (w.league.LeagueForm.ladderShown) F1ChallengeOption_Click(w);
  else ChallengersOption_Click(w);
  // A paused simulation is not restarted and gets no new match.
  w.restarts.RestartRequest = w.Active;
}

void NextChallenger(model::World& w) {
  const int next = -w.league.ChallengerPos;
  if (ValidSlot(next) && !EmptyForList(Slot(w, next).Name)) {
    for (int i = 0; i <= kLastListSlot; ++i) Slot(w, i) = Slot(w, i + 1);
    Slot(w, kLastListSlot).Name.clear();
  } else {
    FinishLeague(w);
  }
  w.league.ChallengerPos = -1;
  w.league.DefenderRank = kBottomRank;
  model::CopyLiveToWorking(w);
}

void BeginLeague(model::World& w) {
  w.league.LeagueMode = kTrue;
  LoadChallengers(w);
  StartLeague(w);
  F1ChallengeOption_Click(w);
}

void ShowLeagueForm(model::World& w) {
  w.league.LeagueForm.visible = true;
  RefreshWindow(w);
}

void Erase_League_Highlights(model::World& w) {
  for (model::LeagueFormModel::Row& row : w.league.LeagueForm.rows) row.highlighted = false;
}

void F1ChallengeOption_Click(model::World& w) {
  FillRows(w, w.league.League);
  HighlightRow(w, w.league.DefenderRank);
  if (w.league.ChallengerPos >= -30 && w.league.ChallengerPos <= 29) ShowCurrentChallenger(w);
  if (w.league.ChallengerPos > 0) HighlightRow(w, w.league.ChallengerPos);
  RefreshWindow(w);
}

void ChallengersOption_Click(model::World& w) {
  FillRows(w, w.league.Challengers);
  ShowCurrentChallenger(w);
  if (w.league.ChallengerPos < 0) HighlightRow(w, ListSlot(w.league.ChallengerPos));
  RefreshWindow(w);
}

void LeagueSave_Click(model::World& w) {
  if (storage::SaveLeague(w, w.league.LeagueName) != -1)
    w.Ask().Message("League file saved successfully.", "Saving league...");
}

bool LeagueReset_Click(model::World& w) {
  return w.Ask().Question("This will reload all league settings, losing current results.  Are you sure?",
                          platform::Buttons::YesNo, "Reset League") == platform::Answer::Yes;
}

}  // namespace sharing
