/*
 * Turns one robot's record into the texts of the information window and switches the window
 * between its panes. The free functions only read the world and return strings; the InfoModel
 * methods store those strings with the flags and widths, then raise revision. infoupdate works
 * from the slot it is given, while the pane methods and CountDescendants read w.SelectedRobot, so
 * the labels and the pane can describe different robots.
 */
#include "inspect/info_format.h"

#include <cmath>
#include <utility>

#include "dna/tokenizer.h"
#include "inspect/lineage.h"
#include "model/numeric.h"
#include "model/world.h"

namespace inspect {

namespace {

bool ValidSlot(const World& w, int16_t n) {
  return n >= 0 && static_cast<size_t>(n) < w.RobotArray.size();
}

// The bounds test must come first, since exist is read from the slot.
bool HoldsRobot(const World& w, int16_t n) {
  return ValidSlot(w, n) && w.RobotArray[static_cast<size_t>(n)].exist != kFalse;
}

}  // namespace

// Sign, whole part and fraction all come from one integer count of hundredths: 3.456 becomes 346
// and gives " 3.46", while -0.004 becomes 0 and gives " 0" without a minus.
std::string RoundedNumberForm(double v) {
  // Hundredths, halves to even; far beyond any robot value the text saturates.
  double hundredths = RoundHalfEven(v * 100.0);
  // NaN would pass both limits below and reach the integer cast, which is undefined for it; it
  // shows as " 0".
  if (std::isnan(hundredths)) hundredths = 0.0;
  if (hundredths > 9.0e17) hundredths = 9.0e17;
  if (hundredths < -9.0e17) hundredths = -9.0e17;
  const int64_t q = static_cast<int64_t>(hundredths);
  const uint64_t a = static_cast<uint64_t>(q < 0 ? -q : q);
  const uint64_t whole = a / 100;
  const uint64_t frac = a % 100;
  std::string s = q < 0 ? "-" : " ";
  // A zero whole part is written only when no fraction follows, so zero itself still gets a digit.
  if (whole != 0 || frac == 0) s += std::to_string(whole);
  if (frac != 0) {
    s += '.';
    // The tenths digit is written even when it is 0: 7 hundredths give ".07", 50 give ".5".
    s += static_cast<char>('0' + frac / 10);
    if (frac % 10 != 0) s += static_cast<char>('0' + frac % 10);
  }
  return s;
}

InfoValues InfoValuesOf(const World& w, int16_t n) {
  InfoValues v;
  // Only the bounds are tested, so a dead robot's slot still yields its values.
  if (!ValidSlot(w, n)) return v;
  const Robot& r = w.RobotArray[static_cast<size_t>(n)];
  auto set = [&v](InfoField f, std::string text) { v[static_cast<size_t>(f)] = std::move(text); };
  set(InfoField::robfname, r.FName);
  set(InfoField::LastOwnLab, r.lastown.empty() ? std::string("Self") : r.lastown);
  set(InfoField::robnum, NumberForm(n));
  set(InfoField::UniqueBotID, NumberForm(r.uniqueId));
  set(InfoField::robparent, NumberForm(r.par));
  set(InfoField::robage, NumberForm(r.age));
  set(InfoField::robgener, NumberForm(r.gennum));
  set(InfoField::robson, NumberForm(r.son));
  set(InfoField::robnrg, RoundedNumberForm(r.nrg));
  set(InfoField::robbody, RoundedNumberForm(r.body));
  set(InfoField::robmass, RoundedNumberForm(r.mass));
  set(InfoField::RadiusLabel, RoundedNumberForm(r.radius));
  // The length of the velocity, measured on a copy: the vector's cached length is saved with
  // the robot, and looking at a robot must not change what is saved.
  Vector vel = r.vel;
  set(InfoField::VelocityLabel, RoundedNumberForm(VectorMagnitude(vel)));
  set(InfoField::wasteval, RoundedNumberForm(r.waste));
  set(InfoField::robvenom, RoundedNumberForm(r.venom));
  set(InfoField::robshell, RoundedNumberForm(r.shell));
  set(InfoField::robslime, RoundedNumberForm(r.slime));
  set(InfoField::PoisonLabel, RoundedNumberForm(r.poison));
  set(InfoField::VTimerLabel, NumberForm(r.vtimer));
  set(InfoField::robmutations, NumberForm(r.mo));
  set(InfoField::robover, NumberForm(r.mut));
  set(InfoField::totlenlab, NumberForm(r.DnaLen));
  set(InfoField::robgene, NumberForm(r.gn));
  return v;
}

std::string GetRobMemoryString(const World& w, int16_t n) {
  if (!HoldsRobot(w, n)) return std::string(kDeadMemoryText);
  const Robot& r = w.RobotArray[static_cast<size_t>(n)];
  std::string text;
  text.reserve(100 * 80);
  for (int i = 1; i <= 100; ++i) {
    // Line i covers cells 10i-9 to 10i: 1 to 10 first, 991 to 1000 last. Cell 0 is not shown.
    text += NumberForm(10 * i - 9);
    text += ':';
    for (int c = 10 * i - 9; c <= 10 * i; ++c) {
      text += '\t';
      text += NumberForm(r.mem[static_cast<size_t>(c)]);
    }
    text += "\r\n";
  }
  return text;
}

std::string GetMutationLog(const World& w, int16_t n) {
  if (!ValidSlot(w, n)) return "No mutations";
  const std::string& log = w.RobotArray[static_cast<size_t>(n)].mutDetails;
  return log.empty() ? std::string("No mutations") : log;
}

std::string DnaListing(const World& w, int16_t n) { return dna::DetokenizeDNA(w, n, false); }

void InfoModel::infoupdate(const World& w, int16_t n) {
  robot = n;
  values = InfoValuesOf(w, n);
  // Both flags are needed: a DNA or mutation text must survive the periodic label update.
  if (enlarged != kFalse && showingMemory != kFalse) paneText = GetRobMemoryString(w, n);
  ++revision;
}

namespace {

std::string DnaOrDead(const World& w) {
  return HoldsRobot(w, w.SelectedRobot) ? DnaListing(w, w.SelectedRobot) : std::string(kDeadRobotText);
}

}  // namespace

// Callers build the text beforehand; revision rises last, once the whole state is consistent.
void InfoModel::OpenWide(Pane p, std::string text) {
  windowWidth = kWideWidth;
  dnatextWidth = kWidePaneWidth;
  frame2Width = kWideFrameWidth;
  memoryCheckVisible = p == Pane::Memory;
  enlarged = kTrue;
  showingMemory = p == Pane::Memory ? kTrue : kFalse;
  pane = p;
  paneText = std::move(text);
  ++revision;
}

void InfoModel::OpenDnaPane(const World& w) { OpenWide(Pane::Dna, DnaOrDead(w)); }

void InfoModel::OpenMemoryPane(const World& w) {
  // Testing here selects the pane's own text for a dead robot; a later infoupdate on such a slot
  // replaces it with kDeadMemoryText.
  OpenWide(Pane::Memory, HoldsRobot(w, w.SelectedRobot) ? GetRobMemoryString(w, w.SelectedRobot)
                                                        : std::string(kDeadRobotText));
}

void InfoModel::OpenMutationsPane(const World& w) { OpenWide(Pane::Mutations, GetMutationLog(w, w.SelectedRobot)); }

void InfoModel::CloseDetails() {
  windowWidth = kNarrowWidth;
  enlarged = kFalse;
  showingMemory = kFalse;
  pane = Pane::None;
  mutDetailsCaption = std::string(kMutDetailsClosedCaption);
  ++revision;
}

void InfoModel::ShowDna(const World& w) {
  windowWidth = kDnaWidth;
  memoryCheckVisible = false;
  enlarged = kTrue;
  // Cleared so that infoupdate does not overwrite the DNA with memory text.
  showingMemory = kFalse;
  pane = Pane::Dna;
  paneText = DnaOrDead(w);
  ++revision;
}

void InfoModel::RefreshDna(const World& w) {
  // showingMemory is left alone, so after the memory pane was opened the next infoupdate brings
  // the memory text back.
  if (enlarged == kFalse) return;
  // The slot is not tested: a dead robot's DNA stays in its slot and is shown.
  paneText = DnaListing(w, w.SelectedRobot);
  ++revision;
}

void InfoModel::CountDescendants(const World& w) {
  // discendenti continues from this count and stops going deeper at 1000, so each query starts
  // from zero.
  int16_t visits = 0;
  descendants = NumberForm(discendenti(w, w.SelectedRobot, visits));
  ++revision;
}

}  // namespace inspect
