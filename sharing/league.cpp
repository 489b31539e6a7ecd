#include "sharing/league.h"

#include <string>
#include <utility>

#include "model/settings.h"
#include "model/world.h"
#include "sharing/contest.h"
#include "storage/league_file.h"

namespace sharing {

namespace {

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

bool ValidRank(int rank) { return rank >= 0 && rank < kLeagueEntries; }
bool ValidSlot(int slot) { return slot >= 0 && slot < kChallengerSlots; }

SpeciesRecord& Rank(World& w, int rank) { return w.league.League[static_cast<size_t>(rank)]; }
SpeciesRecord& Slot(World& w, int slot) { return w.league.Challengers[static_cast<size_t>(slot)]; }

// The list slot a negative challenger position names.
int ListSlot(int pos) { return -pos - 1; }

// A winner's contest name matches a stored species name when it is that name without its
// extension.
bool SameSpecies(const std::string& winner, const std::string& stored) {
  return !stored.empty() && LessExtension(stored) == winner;
}

void RefreshWindow(World& w) { w.Hooks().RefreshLeagueForm(); }

// The league has no further challenger: league and contest end, the simulation pauses, and
// the user may save the ladder.
void FinishLeague(World& w) {
  LeagueState& lg = w.league;
  lg.LeagueMode = kFalse;
  w.contest.ContestMode = kFalse;
  w.Active = kFalse;
  w.Hooks().StopSecTimer();
  if (w.Ask().Question("The league has finished running.  Simulation paused.  Save league file?",
                       platform::Buttons::YesNo, "League Finished.") == platform::Answer::Yes)
    storage::SaveLeague(w, lg.LeagueName);
  lg.LeagueForm.visible = false;
  w.contest.Contest_Form.visible = false;
  RefreshWindow(w);
  w.Hooks().RefreshContestForm();
}

// The next challenger begins from the head of the list against the bottom rank; the working
// settings follow the ones in force.
void RestartFromTheBottom(World& w) {
  w.league.ChallengerPos = -1;
  w.league.DefenderRank = kBottomRank;
  CopyLiveToWorking(w);
}

// Both species of a match get the same name in the working copy when it is empty.
void MarkEmptyName(World& w, int species) {
  const size_t k = static_cast<size_t>(species);
  if (!w.SimOpts.Specie[k].Name.empty()) return;
  w.SimOpts.Specie[k].Name = "EMPTY.TXT";
  w.TmpOtps.Specie[k].Name = "EMPTY.TXT";
}

void SetLeagueColours(World& w) {
  for (SimOptions* o : {&w.SimOpts, &w.TmpOtps}) {
    o->Specie[0].Color = kGreen;
    o->Specie[1].Color = kRed;
    o->Specie[2].Color = kBlue;
  }
}

void HighlightRow(World& w, int row) {
  if (row >= 0 && row < kLeagueRows) w.league.LeagueForm.rows[static_cast<size_t>(row)].highlighted = true;
}

void ShowCurrentChallenger(World& w) {
  LeagueState& lg = w.league;
  const int pos = lg.ChallengerPos;
  if (pos < 0) {
    const int slot = ListSlot(pos);
    if (!ValidSlot(slot)) return;
    if (Slot(w, slot).Name.empty()) Slot(w, slot).Name = "EMPTY.TXT";
    lg.LeagueForm.CurrentChallenger = LessExtension(Slot(w, slot).Name);
  } else if (ValidRank(pos)) {
    lg.LeagueForm.CurrentChallenger = LessExtension(Rank(w, pos).Name);
  }
}

// The thirty rows from the ladder or from the challengers list.
template <typename Entries>
void FillRows(World& w, const Entries& entries) {
  Erase_League_Highlights(w);
  for (int i = 0; i < kLeagueRows; ++i) {
    LeagueFormModel::Row& row = w.league.LeagueForm.rows[static_cast<size_t>(i)];
    const std::string& name = entries[static_cast<size_t>(i)].Name;
    row.visible = !EmptyForShow(name);
    if (row.visible) row.name = LessExtension(name);
  }
}

}  // namespace

void LoadChallengers(World& w) {
  SimOptions& o = w.SimOpts;
  const int count = o.SpeciesCount < kSpeciesSlots ? o.SpeciesCount : kSpeciesSlots;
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

void StartLeague(World& w) {
  LeagueState& lg = w.league;
  if (lg.LeagueMode != kFalse) {
    if (storage::LoadLeague(w, lg.LeagueName) == -1 &&
        w.Ask().Question("League file does not exist.  Make a new one?", platform::Buttons::YesNo,
                         "League Undetected") != platform::Answer::Yes)
      return;
    lg.LeagueForm.F1ChallengeOption = lg.LeagueName + " Challenge League";
  } else {
    lg.LeagueForm.visible = false;
  }
  RefreshWindow(w);
  lg.DefenderRank = kBottomRank;
  lg.ChallengerPos = -1;
  if (lg.RerunLeague != kFalse) {
    int entrants = 0;
    for (int k = 0; k <= kBottomRank; ++k)
      if (!EmptyForList(Rank(w, k).Name)) ++entrants;
    if (entrants <= 1) {
      w.Ask().Message("Can't rerun league.  Not enough league entrants.");
      lg.RerunLeague = kFalse;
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

void SetupLeagueMatch(World& w) {
  LeagueState& lg = w.league;
  SimOptions& o = w.SimOpts;
  o.SpeciesCount = 3;
  bool challengerFound = false;
  bool defenderFound = false;
  for (;;) {
    w.Hooks().Yield();
    if (!challengerFound) {
      const int pos = lg.ChallengerPos;
      if (pos < 0 && ValidSlot(ListSlot(pos))) o.Specie[1] = Slot(w, ListSlot(pos));
      else if (pos > 0 && ValidRank(pos)) o.Specie[1] = Rank(w, pos);
    }
    if (!defenderFound && ValidRank(lg.DefenderRank)) {
      o.Specie[2] = Rank(w, lg.DefenderRank);
      o.Specie[2].PosBottom = o.Specie[1].PosBottom;
      o.Specie[2].PosRight = o.Specie[1].PosRight;
    }
    MarkEmptyName(w, 1);
    MarkEmptyName(w, 2);
    if (!challengerFound) {
      const int pos = lg.ChallengerPos;
      const bool usable = pos < 0 ? ValidSlot(ListSlot(pos)) : pos <= kBottomRank;
      if (usable && !EmptyForMatch(o.Specie[1].Name)) {
        challengerFound = true;
      } else if (pos == -1 || !usable) {
        // The head of the list is empty: no challenger is left that a match could take, so
        // the league ends instead of searching the ladder for ever.
        FinishLeague(w);
        RestartFromTheBottom(w);
        return;
      } else if (pos < 0) {
        ++lg.ChallengerPos;  // towards the head of the list
      } else {
        --lg.ChallengerPos;  // one rank up; from rank 0 on to the head of the list
      }
    }
    if (!defenderFound) {
      if (!EmptyForMatch(o.Specie[2].Name)) {
        defenderFound = true;
      } else if (--lg.DefenderRank < 0) {
        lg.DefenderRank = 0;  // the top rank is empty
        defenderFound = true;
      }
    }
    if (challengerFound && defenderFound) {
      if (o.Specie[1].Name == o.Specie[2].Name &&
          w.Ask().Question("Challenger and Defender are the same bot.  Continue with this Challenger?",
                           platform::Buttons::YesNo, "Identical Riru") != platform::Answer::Yes) {
        // No: this challenger stops here, as one that lost, and the next one begins.
        lg.ChallengerPos = -1;
        lg.DefenderRank = kBottomRank;
        NextChallenger(w);
        if (lg.LeagueMode == kFalse) return;
        challengerFound = false;
        defenderFound = false;
        continue;
      }
      break;
    }
  }

  const int pos = lg.ChallengerPos;
  if (EmptyForTop(Rank(w, 0).Name)) {
    // The challenger takes the empty top without a match; one that was in the ladder leaves
    // its rank for it, and the next challenger comes from the head of the list.
    if (pos < 0) {
      Rank(w, 0) = Slot(w, ListSlot(pos));
    } else {
      if (pos > 0) std::swap(Rank(w, 0), Rank(w, pos));
      else Rank(w, 0) = o.Specie[1];
      lg.ChallengerPos = -1;
      lg.DefenderRank = kBottomRank;
    }
    NextChallenger(w);
    if (lg.LeagueMode != kFalse) SetupLeagueMatch(w);
  } else if (lg.DefenderRank != kBottomRank && pos < 0) {
    // The ranks below the defender are empty: the challenger moves into the nearest one.
    const int rank = lg.DefenderRank + 1;
    Rank(w, rank) = Slot(w, ListSlot(pos));
    Slot(w, ListSlot(pos)).Name.clear();
    lg.ChallengerPos = static_cast<int16_t>(rank);
  }
  SetLeagueColours(w);
}

void ApplyLeagueOutcome(World& w, const std::string& winner) {
  LeagueState& lg = w.league;
  const int pos = lg.ChallengerPos;
  const int defender = lg.DefenderRank;
  if (ValidRank(defender) && SameSpecies(winner, Rank(w, defender).Name)) {
    // The defender holds its rank; a challenger already in the ladder keeps its own.
    lg.ChallengerPos = -1;
    lg.DefenderRank = kBottomRank;
    NextChallenger(w);
  } else if (pos < 0 && ValidSlot(ListSlot(pos)) && ValidRank(defender) &&
             SameSpecies(winner, Slot(w, ListSlot(pos)).Name)) {
    // The challenger from the list takes the rank; the beaten defender waits in its slot.
    if (!EmptyForShow(Rank(w, defender).Name)) std::swap(Rank(w, defender), Slot(w, ListSlot(pos)));
    lg.ChallengerPos = static_cast<int16_t>(defender);
    --lg.DefenderRank;
  } else if (pos > 0 && ValidRank(pos) && ValidRank(defender) && SameSpecies(winner, Rank(w, pos).Name)) {
    std::swap(Rank(w, pos), Rank(w, defender));
    lg.ChallengerPos = static_cast<int16_t>(defender);
    --lg.DefenderRank;
  } else if (pos == 0) {
    w.Ask().Message("Unknown Winner.  Poor programmer to blame.", "Get a Real Job");
  }
  if (lg.DefenderRank == -1) {
    // The challenger holds the top. A beaten bottom entry waiting in the head slot is next.
    lg.ChallengerPos = -1;
    lg.DefenderRank = kBottomRank;
    if (Slot(w, 0).Name.empty()) NextChallenger(w);
  }
}

void FinishLeagueMatch(World& w) {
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

void NextChallenger(World& w) {
  const int next = -w.league.ChallengerPos;
  if (ValidSlot(next) && !EmptyForList(Slot(w, next).Name)) {
    for (int i = 0; i <= kLastListSlot; ++i) Slot(w, i) = Slot(w, i + 1);
    Slot(w, kLastListSlot).Name.clear();
  } else {
    FinishLeague(w);
  }
  RestartFromTheBottom(w);
}

void BeginLeague(World& w) {
  w.league.LeagueMode = kTrue;
  LoadChallengers(w);
  StartLeague(w);
  F1ChallengeOption_Click(w);
}

void ShowLeagueForm(World& w) {
  w.league.LeagueForm.visible = true;
  RefreshWindow(w);
}

void Erase_League_Highlights(World& w) {
  for (LeagueFormModel::Row& row : w.league.LeagueForm.rows) row.highlighted = false;
}

void F1ChallengeOption_Click(World& w) {
  LeagueState& lg = w.league;
  FillRows(w, lg.League);
  HighlightRow(w, lg.DefenderRank);
  if (lg.ChallengerPos >= -30 && lg.ChallengerPos <= 29) ShowCurrentChallenger(w);
  if (lg.ChallengerPos > 0) HighlightRow(w, lg.ChallengerPos);
  RefreshWindow(w);
}

void ChallengersOption_Click(World& w) {
  LeagueState& lg = w.league;
  FillRows(w, lg.Challengers);
  ShowCurrentChallenger(w);
  if (lg.ChallengerPos < 0) HighlightRow(w, ListSlot(lg.ChallengerPos));
  RefreshWindow(w);
}

void LeagueSave_Click(World& w) {
  if (storage::SaveLeague(w, w.league.LeagueName) != -1)
    w.Ask().Message("League file saved successfully.", "Saving league...");
}

bool LeagueReset_Click(World& w) {
  return w.Ask().Question("This will reload all league settings, losing current results.  Are you sure?",
                          platform::Buttons::YesNo, "Reset League") == platform::Answer::Yes;
}

}  // namespace sharing
