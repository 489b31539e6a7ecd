#include "sharing/league.h"

#include <string>
#include <utility>

#include "engine/settings.h"
#include "engine/world.h"
#include "sharing/contest.h"
#include "storage/league_file.h"

namespace sharing {

namespace {

using engine::kFalse;
using engine::kTrue;
using engine::SpeciesRecord;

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

bool ValidRank(int rank) { return rank >= 0 && rank < engine::kLeagueEntries; }
bool ValidSlot(int slot) { return slot >= 0 && slot < engine::kChallengerSlots; }

SpeciesRecord& Rank(engine::World& w, int rank) { return w.svc.League[static_cast<size_t>(rank)]; }
SpeciesRecord& Slot(engine::World& w, int slot) { return w.svc.Challengers[static_cast<size_t>(slot)]; }

// The list slot a negative challenger position names.
int ListSlot(int pos) { return -pos - 1; }

// A winner's contest name matches a stored species name when it is that name without its
// extension.
bool SameSpecies(const std::string& winner, const std::string& stored) {
  return !stored.empty() && LessExtension(stored) == winner;
}

void RefreshWindow(engine::World& w) { w.Hooks().RefreshLeagueForm(); }

// The league has no further challenger: league and contest end, the simulation pauses, and
// the user may save the ladder.
void FinishLeague(engine::World& w) {
  engine::ServiceState& svc = w.svc;
  svc.LeagueMode = kFalse;
  svc.ContestMode = kFalse;
  w.Active = kFalse;
  w.Hooks().StopSecTimer();
  if (w.Ask().Question("The league has finished running.  Simulation paused.  Save league file?",
                       platform::Buttons::YesNo, "League Finished.") == platform::Answer::Yes)
    storage::SaveLeague(w, svc.LeagueName);
  svc.LeagueForm.visible = false;
  svc.Contest_Form.visible = false;
  RefreshWindow(w);
  w.Hooks().RefreshContestForm();
}

// Both species of a match get the same name in the working copy when it is empty.
void MarkEmptyName(engine::World& w, int species) {
  const size_t k = static_cast<size_t>(species);
  if (!w.SimOpts.Specie[k].Name.empty()) return;
  w.SimOpts.Specie[k].Name = "EMPTY.TXT";
  w.TmpOtps.Specie[k].Name = "EMPTY.TXT";
}

void SetLeagueColours(engine::World& w) {
  for (engine::SimOptions* o : {&w.SimOpts, &w.TmpOtps}) {
    o->Specie[0].Color = kGreen;
    o->Specie[1].Color = kRed;
    o->Specie[2].Color = kBlue;
  }
}

void HighlightRow(engine::World& w, int row) {
  if (row >= 0 && row < engine::kLeagueRows) w.svc.LeagueForm.rows[static_cast<size_t>(row)].highlighted = true;
}

void ShowCurrentChallenger(engine::World& w) {
  engine::ServiceState& svc = w.svc;
  const int pos = svc.ChallengerPos;
  if (pos < 0) {
    const int slot = ListSlot(pos);
    if (!ValidSlot(slot)) return;
    if (Slot(w, slot).Name.empty()) Slot(w, slot).Name = "EMPTY.TXT";
    svc.LeagueForm.CurrentChallenger = LessExtension(Slot(w, slot).Name);
  } else if (ValidRank(pos)) {
    svc.LeagueForm.CurrentChallenger = LessExtension(Rank(w, pos).Name);
  }
}

// The thirty rows from the ladder or from the challengers list.
template <typename Entries>
void FillRows(engine::World& w, const Entries& entries) {
  Erase_League_Highlights(w);
  for (int i = 0; i < engine::kLeagueRows; ++i) {
    engine::LeagueFormModel::Row& row = w.svc.LeagueForm.rows[static_cast<size_t>(i)];
    const std::string& name = entries[static_cast<size_t>(i)].Name;
    row.visible = !EmptyForShow(name);
    if (row.visible) row.name = LessExtension(name);
  }
}

}  // namespace

void LoadChallengers(engine::World& w) {
  engine::SimOptions& o = w.SimOpts;
  const int count = o.SpeciesCount < engine::kSpeciesSlots ? o.SpeciesCount : engine::kSpeciesSlots;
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

void StartLeague(engine::World& w) {
  engine::ServiceState& svc = w.svc;
  if (svc.LeagueMode != kFalse) {
    if (storage::LoadLeague(w, svc.LeagueName) == -1 &&
        w.Ask().Question("League file does not exist.  Make a new one?", platform::Buttons::YesNo,
                         "League Undetected") != platform::Answer::Yes)
      return;
    svc.LeagueForm.F1ChallengeOption = svc.LeagueName + " Challenge League";
  } else {
    svc.LeagueForm.visible = false;
  }
  RefreshWindow(w);
  svc.DefenderRank = kBottomRank;
  svc.ChallengerPos = -1;
  if (svc.RerunLeague != kFalse) {
    int entrants = 0;
    for (int k = 0; k <= kBottomRank; ++k)
      if (!EmptyForList(Rank(w, k).Name)) ++entrants;
    if (entrants <= 1) {
      w.Ask().Message("Can't rerun league.  Not enough league entrants.");
      svc.RerunLeague = kFalse;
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

void SetupLeagueMatch(engine::World& w) {
  engine::ServiceState& svc = w.svc;
  engine::SimOptions& o = w.SimOpts;
  o.SpeciesCount = 3;
  bool challengerFound = false;
  bool defenderFound = false;
  for (;;) {
    w.Hooks().Yield();
    if (!challengerFound) {
      const int pos = svc.ChallengerPos;
      if (pos < 0 && ValidSlot(ListSlot(pos))) o.Specie[1] = Slot(w, ListSlot(pos));
      else if (pos > 0 && ValidRank(pos)) o.Specie[1] = Rank(w, pos);
    }
    if (!defenderFound && ValidRank(svc.DefenderRank)) {
      o.Specie[2] = Rank(w, svc.DefenderRank);
      o.Specie[2].PosBottom = o.Specie[1].PosBottom;
      o.Specie[2].PosRight = o.Specie[1].PosRight;
    }
    MarkEmptyName(w, 1);
    MarkEmptyName(w, 2);
    if (!challengerFound) {
      const int pos = svc.ChallengerPos;
      const bool usable = pos < 0 ? ValidSlot(ListSlot(pos)) : pos <= kBottomRank;
      if (usable && !EmptyForMatch(o.Specie[1].Name)) {
        challengerFound = true;
      } else if (pos == -1 || !usable) {
        // The head of the list is empty: no challenger is left that a match could take, so
        // the league ends instead of searching the ladder for ever.
        FinishLeague(w);
        svc.ChallengerPos = -1;
        svc.DefenderRank = kBottomRank;
        engine::CopyLiveToWorking(w);
        return;
      } else if (pos < 0) {
        ++svc.ChallengerPos;  // towards the head of the list
      } else {
        --svc.ChallengerPos;  // one rank up; from rank 0 on to the head of the list
      }
    }
    if (!defenderFound) {
      if (!EmptyForMatch(o.Specie[2].Name)) {
        defenderFound = true;
      } else if (--svc.DefenderRank < 0) {
        svc.DefenderRank = 0;  // the top rank is empty
        defenderFound = true;
      }
    }
    if (challengerFound && defenderFound) {
      if (o.Specie[1].Name == o.Specie[2].Name &&
          w.Ask().Question("Challenger and Defender are the same bot.  Continue with this Challenger?",
                           platform::Buttons::YesNo, "Identical Riru") != platform::Answer::Yes) {
        // No: this challenger stops here, as one that lost, and the next one begins.
        svc.ChallengerPos = -1;
        svc.DefenderRank = kBottomRank;
        NextChallenger(w);
        if (svc.LeagueMode == kFalse) return;
        challengerFound = false;
        defenderFound = false;
        continue;
      }
      break;
    }
  }

  const int pos = svc.ChallengerPos;
  if (EmptyForTop(Rank(w, 0).Name)) {
    // The challenger takes the empty top without a match; one that was in the ladder leaves
    // its rank for it, and the next challenger comes from the head of the list.
    if (pos < 0) {
      Rank(w, 0) = Slot(w, ListSlot(pos));
    } else {
      if (pos > 0) std::swap(Rank(w, 0), Rank(w, pos));
      else Rank(w, 0) = o.Specie[1];
      svc.ChallengerPos = -1;
      svc.DefenderRank = kBottomRank;
    }
    NextChallenger(w);
    if (svc.LeagueMode != kFalse) SetupLeagueMatch(w);
  } else if (svc.DefenderRank != kBottomRank && pos < 0) {
    // The ranks below the defender are empty: the challenger moves into the nearest one.
    const int rank = svc.DefenderRank + 1;
    Rank(w, rank) = Slot(w, ListSlot(pos));
    Slot(w, ListSlot(pos)).Name.clear();
    svc.ChallengerPos = static_cast<int16_t>(rank);
  }
  SetLeagueColours(w);
}

void ApplyLeagueOutcome(engine::World& w, const std::string& winner) {
  engine::ServiceState& svc = w.svc;
  const int pos = svc.ChallengerPos;
  const int defender = svc.DefenderRank;
  if (ValidRank(defender) && SameSpecies(winner, Rank(w, defender).Name)) {
    // The defender holds its rank; a challenger already in the ladder keeps its own.
    svc.ChallengerPos = -1;
    svc.DefenderRank = kBottomRank;
    NextChallenger(w);
  } else if (pos < 0 && ValidSlot(ListSlot(pos)) && ValidRank(defender) &&
             SameSpecies(winner, Slot(w, ListSlot(pos)).Name)) {
    // The challenger from the list takes the rank; the beaten defender waits in its slot.
    if (!EmptyForShow(Rank(w, defender).Name)) std::swap(Rank(w, defender), Slot(w, ListSlot(pos)));
    svc.ChallengerPos = static_cast<int16_t>(defender);
    --svc.DefenderRank;
  } else if (pos > 0 && ValidRank(pos) && ValidRank(defender) && SameSpecies(winner, Rank(w, pos).Name)) {
    std::swap(Rank(w, pos), Rank(w, defender));
    svc.ChallengerPos = static_cast<int16_t>(defender);
    --svc.DefenderRank;
  } else if (pos == 0) {
    w.Ask().Message("Unknown Winner.  Poor programmer to blame.", "Get a Real Job");
  }
  if (svc.DefenderRank == -1) {
    // The challenger holds the top. A beaten bottom entry waiting in the head slot is next.
    svc.ChallengerPos = -1;
    svc.DefenderRank = kBottomRank;
    if (Slot(w, 0).Name.empty()) NextChallenger(w);
  }
}

void FinishLeagueMatch(engine::World& w) {
  engine::ServiceState& svc = w.svc;
  svc.ContestNumber = 0;
  svc.RestartCount = 0;
  ResetContestTally(w);
  svc.ContestRounds = 5;
  Erase_League_Highlights(w);
  if (w.Active != kFalse) SetupLeagueMatch(w);
  if (svc.LeagueForm.ladderShown) F1ChallengeOption_Click(w);
  else ChallengersOption_Click(w);
  // A paused simulation is not restarted and gets no new match.
  svc.RestartRequest = w.Active;
}

void NextChallenger(engine::World& w) {
  engine::ServiceState& svc = w.svc;
  const int next = -svc.ChallengerPos;
  if (ValidSlot(next) && !EmptyForList(Slot(w, next).Name)) {
    for (int i = 0; i <= kLastListSlot; ++i) Slot(w, i) = Slot(w, i + 1);
    Slot(w, kLastListSlot).Name.clear();
  } else {
    FinishLeague(w);
  }
  svc.ChallengerPos = -1;
  svc.DefenderRank = kBottomRank;
  engine::CopyLiveToWorking(w);
}

void BeginLeague(engine::World& w) {
  w.svc.LeagueMode = kTrue;
  LoadChallengers(w);
  StartLeague(w);
  F1ChallengeOption_Click(w);
}

void ShowLeagueForm(engine::World& w) {
  w.svc.LeagueForm.visible = true;
  RefreshWindow(w);
}

void Erase_League_Highlights(engine::World& w) {
  for (engine::LeagueFormModel::Row& row : w.svc.LeagueForm.rows) row.highlighted = false;
}

void F1ChallengeOption_Click(engine::World& w) {
  engine::ServiceState& svc = w.svc;
  FillRows(w, svc.League);
  HighlightRow(w, svc.DefenderRank);
  if (svc.ChallengerPos >= -30 && svc.ChallengerPos <= 29) ShowCurrentChallenger(w);
  if (svc.ChallengerPos > 0) HighlightRow(w, svc.ChallengerPos);
  RefreshWindow(w);
}

void ChallengersOption_Click(engine::World& w) {
  engine::ServiceState& svc = w.svc;
  FillRows(w, svc.Challengers);
  ShowCurrentChallenger(w);
  if (svc.ChallengerPos < 0) HighlightRow(w, ListSlot(svc.ChallengerPos));
  RefreshWindow(w);
}

void LeagueSave_Click(engine::World& w) {
  if (storage::SaveLeague(w, w.svc.LeagueName) != -1)
    w.Ask().Message("League file saved successfully.", "Saving league...");
}

bool LeagueReset_Click(engine::World& w) {
  return w.Ask().Question("This will reload all league settings, losing current results.  Are you sure?",
                          platform::Buttons::YesNo, "Reset League") == platform::Answer::Yes;
}

}  // namespace sharing
