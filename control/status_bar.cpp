/*
 * Turns the world's counters into the texts of the status bar, without changing the world. A
 * StatusCounts is filled first, either from the stored totals or by a fresh count of the robots,
 * and infos then formats it into panels. The later panels (mutation, restarts, shots, energy,
 * costs) are read from the world directly, so they are the same whichever way the counts were
 * made.
 */
#include "control/status_bar.h"

#include <cmath>

#include "model/numeric.h"
#include "model/settings.h"
#include "model/world.h"

namespace control {

StatusCounts CycCaptionCounts(const World& w, float cyc) {
  StatusCounts c;
  c.cyc = cyc;
  c.tot = w.LastTotalRobots;
  c.tnv = w.LastBotCount;
  c.tv = w.LastVegCount;
  c.brn = w.SimOpts.TotalBorn;
  c.totcyc = w.SimOpts.TotalCycles;
  c.tottim = w.SimOpts.TimeRunning;
  return c;
}

StatusCounts CountsOfTheWorld(const World& w, float cyc) {
  StatusCounts c = CycCaptionCounts(w, cyc);
  int32_t all = 0, bots = 0, vegs = 0;
  // Slot 0 is not counted, and the second bound keeps the loop inside the array should the highest
  // slot lie beyond it.
  for (int t = 1; t <= w.HighestRobotSlot && t < static_cast<int>(w.RobotArray.size()); ++t) {
    const Robot& r = w.RobotArray[static_cast<size_t>(t)];
    if (r.exist == kFalse) continue;
    // A corpse that is not a vegetable is counted only here, so the total can exceed the sum of
    // the other two.
    ++all;
    // As the robot update counts: vegetables, then robots that are not corpses.
    if (r.veg != kFalse) ++vegs;
    else if (r.corpse == kFalse) ++bots;
  }
  c.tot = ClampToInt16(all);
  c.tnv = ClampToInt16(bots);
  c.tv = ClampToInt16(vegs);
  return c;
}

std::string RoundedNumberForm(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // With 3 decimals, 0.0625 scales to 62.5, rounds to the even 62 and comes back as 0.062.
  const double r = RoundHalfEven(v * scale) / scale;
  return NumberFormReal(r == 0.0 ? 0.0 : r);  // never " -0"
}

int64_t EnergyDelta(const World& w) {
  const int i = w.EnergyHistoryIndex;
  int64_t a = 0;
  for (int k = 99; k >= 90; --k) {
    // Walks back from the slot before the index, wrapping round the 100 entries: index 5 visits 4
    // down to 0, then 99 down to 95.
    const int slot = ((k + i) % 100 + 100) % 100;
    // Rounding at every step can lose fractions: ten entries of 104 add 10.4 each time but end at
    // 100, and ten entries of 4 end at 0, which makes the result 0.
    a = static_cast<int64_t>(RoundHalfEven(w.EnergyHistory[slot] * 0.1 + static_cast<double>(a)));
  }
  return a != 0 ? static_cast<int64_t>(w.LastTotalEnergy) - a : 0;
}

std::string TimeRunningText(int32_t tottim) {
  const int32_t seconds = tottim % 60;
  const int32_t minutes = (tottim / 60) % 60;
  // Hours are not folded into days. 3725 seconds give 62 whole minutes, hence 1 hour, 2 minutes
  // and 5 seconds.
  const int32_t hours = (tottim / 60) / 60;
  return NumberForm(hours) + "h" + NumberForm(minutes) + "m" + NumberForm(seconds) + "s  ";
}

std::optional<StatusPanels> infos(const World& w, const StatusCounts& c) {
  if (c.tot == 0) return std::nullopt;
  StatusPanels p;
  p[0].text = w.ResText.Text(14001) + RoundedNumberForm(c.cyc, 3) + " ";
  p[1].text = "Tot " + NumberForm(c.tot) + " ";
  p[2].text = "Riru " + NumberForm(c.tnv) + " ";
  p[3].text = "Vegs " + NumberForm(c.tv) + " ";
  p[4].text = w.ResText.Text(14005) + NumberForm(c.brn) + " ";
  p[5].text = "Cycles" + NumberForm(c.totcyc) + " ";
  p[6].text = TimeRunningText(c.tottim);
  p[7].text = "Mut " + NumberFormSingle(w.SimOpts.MutMultiplier) + "x ";
  p[8].text = "Restarts " + NumberForm(w.restarts.RestartCount) + " ";
  p[9].text = "Shots " + NumberForm(w.LastShotCount) + " ";
  p[9].tooltip = "The number of shots in the sim this cycle";
  p[10].text = "Nrg " + NumberForm(w.LastTotalEnergy) + " ";
  p[10].tooltip = "The total energy present in the simulation";
  p[11].text = "Delta " + NumberForm(EnergyDelta(w)) + " ";
  p[11].tooltip = "The ratio of the energy this cycle to the average";
  p[12].text = "CostX " + RoundedNumberForm(w.SimOpts.Costs[CostX], 5) + " ";
  p[12].tooltip = "The multiple by which costs are multipled when using autocosting";
  return p;
}

}  // namespace control
