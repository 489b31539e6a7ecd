/*
 * Turns one slot of the robot table into a flat run of integer, float and text fields, and back
 * again. WriteRobotRecord and ReadRobotRecord mirror each other with no names or tags in the data,
 * so a field added, dropped or moved on one side must change in the same place on the other. The
 * reader insists on the fixed fields, takes the later ones only while MoreFieldsAhead says so, and
 * ends at the end marker. LoadRobot then calls RebuildLoadedRobot, which needs the exist flag and
 * the DNA already in place.
 */
#include "storage/robot_record.h"

#include <algorithm>
#include <cmath>

#include "dna/dna_counts.h"
#include "dna/mutations.h"
#include "dna/robot_dna.h"
#include "model/robot.h"
#include "model/robot_slots.h"
#include "model/world.h"

namespace storage {

namespace {

// Definitions 1 to 50 are stored whether in use or not; element 0 is left out. Changing the number
// shifts every field after them.
constexpr int kStoredDefs = 50;
// The largest length a signed 16-bit count can hold; a longer log needs the long form.
constexpr size_t kMaxShortText = 32767;

// An optional text: its count when present (the text becomes that many blanks), then its
// characters over the blanks when present. Returns false when the count was absent.
bool ReadOptionalText16(ByteReader& in, std::string& s) {
  // Without a count the text keeps what it held, so the robot's value from before the read
  // survives.
  if (!in.MoreFieldsAhead()) return false;
  int16_t n = in.I16();
  if (n < 0) throw FileError("Bad text length in robot record");
  s.assign(static_cast<size_t>(n), ' ');
  if (in.MoreFieldsAhead()) in.ReadOver(s);
  return true;
}

void WriteVector2(ByteWriter& out, const model::Vector& v) {
  out.F32(v.x);
  out.F32(v.y);
}

void ReadVector2(ByteReader& in, model::Vector& v) {
  v.x = in.F32();
  v.y = in.F32();
}

void WriteTie(ByteWriter& out, const model::Tie& t) {
  out.I16(t.id);
  out.I16(t.partner);
  out.I16(t.partnerslot);
  out.F32(t.angle);
  out.F32(t.bend);
  out.I16(t.anglefixed);
  out.I32(t.presetlength);
  out.I32(t.lengthcommand);
  out.I16(t.spare1);
  out.I16(t.countdown);
  out.I16(t.spare2);
  out.I16(t.passive);
  out.I16(t.transferflag);
  out.I16(t.memoryflag);
  out.I16(t.shareflag);
}

void ReadTie(ByteReader& in, model::Tie& t) {
  t.id = in.I16();
  t.partner = in.I16();
  t.partnerslot = in.I16();
  t.angle = in.F32();
  t.bend = in.F32();
  t.anglefixed = in.I16();
  t.presetlength = in.I32();
  t.lengthcommand = in.I32();
  t.spare1 = in.I16();
  t.countdown = in.I16();
  t.spare2 = in.I16();
  t.passive = in.I16();
  t.transferflag = in.I16();
  t.memoryflag = in.I16();
  t.shareflag = in.I16();
  // Partners are slots of the robot table and partner slots are tie slots: a value outside
  // them would index outside the tables later.
  if (t.partner >= model::kRobotSlots) throw FileError("Bad tie partner in robot record");
  // The tie slot is checked only for a partner of 1 or more; below that the tie is accepted
  // whatever partnerslot holds.
  if (t.partner >= 1 && (t.partnerslot < 0 || t.partnerslot >= model::kTieSlots)) {
    throw FileError("Bad tie slot in robot record");
  }
}

// The mutation settings but the enable flag back to their defaults.
void ResetMutables(model::MutationRates& m) {
  // The flag is held across the call, so the robot keeps its own whatever the defaults would set.
  Bool16 enabled = m.MutEnabled;
  dna::SetDefaultMutationRates(m);
  m.MutEnabled = enabled;
}

// Not a number needs its own test, because both comparisons are false for it.
bool OutsideSetting(float v) { return std::isnan(v) || v < 0.0f || v > 32000.0f; }

// A boolean flag read when present; anything but 0 and -1 becomes 0.
void ReadFlag(ByteReader& in, Bool16& flag) {
  // Cleared first, so a record that ends before this field gives false and not the value the robot
  // had.
  flag = kFalse;
  if (in.MoreFieldsAhead()) flag = in.I16();
  if (flag != kFalse && flag != kTrue) flag = kFalse;
}

// An amount read when present, kept within 0..32000 (not a number becomes 0).
void ReadAmount(ByteReader& in, float& v) {
  v = 0.0f;
  if (in.MoreFieldsAhead()) v = in.F32();
  // Infinity comes down to 32000 here; not a number passes this comparison and is caught by the
  // next line.
  if (v > 32000.0f) v = 32000.0f;
  if (std::isnan(v) || v < 0.0f) v = 0.0f;
}

// Leaves the field alone when no data is ahead, so a value set beforehand serves as the default.
// The field's size picks the read: two bytes are read as I16, anything else as a float, so a
// 32-bit integer must not be passed.
template <typename T>
void ReadIfMore(ByteReader& in, T& field) {
  if (!in.MoreFieldsAhead()) return;
  if constexpr (sizeof(T) == 2) {
    field = in.I16();
  } else {
    field = in.F32();
  }
}

}  // namespace

void WriteRobotRecord(model::World& w, ByteWriter& out, int16_t slot) {
  const Robot& r = w.RobotArray[slot];
  out.I16(r.veg);
  out.I16(r.wall);
  out.I16(r.fixed);
  WriteVector2(out, r.pos);
  WriteVector2(out, r.vel);
  out.F32(r.aim);
  out.F32(r.spin);
  out.F32(r.spare);
  for (const model::Tie& t : r.ties) WriteTie(out, t);
  out.F32(r.nrg);
  for (int i = 1; i <= kStoredDefs; ++i) {
    WriteText16(out, r.defs[i].name);
    out.I16(r.defs[i].value);
  }
  out.I16(r.nextDef);
  for (int16_t cell : r.mem) out.I16(cell);

  // A DNA without an end token within the array is stored closed by one, so the count never
  // reaches past the tokens the array holds and the record reads back as a whole DNA.
  const int last = static_cast<int>(r.dna.size()) - 1;  // -1 for an array without element 0
  int count = dna::DnaLength(r.dna);
  const bool closeIt = count > last;
  // With elements 0 to 5 and a length above 5, last is 5 and count becomes 6: elements 1 to 5 are
  // stored, then the end token. For an empty array max keeps the count at 1, the end token alone.
  if (closeIt) count = std::max(last, 0) + 1;
  out.I16(static_cast<int16_t>(count));
  for (int i = 1; i <= count; ++i) {
    // The closing token is chosen without touching r.dna, where index count would lie one past the
    // last element.
    const DNAToken t = (closeIt && i == count) ? DNAToken{10, 1} : r.dna[i];
    out.I16(t.type);
    out.I16(t.value);
  }

  for (float p : r.Mutables.Probs) out.F32(p);
  out.I16(r.son);
  out.I16(r.mut);
  out.I16(r.mo);
  out.I32(r.par);
  out.I32(r.age);
  out.I32(r.birthCycle);
  out.I16(r.gn);
  out.I16(r.gennum);
  out.I16(r.DnaLen);
  for (int16_t s : r.skin) out.I16(s);
  out.I32(r.color);

  // Optional part.
  out.F32(r.body);
  out.F32(r.buoyancy);
  out.I16(r.corpse);
  out.F32(r.pwaste);
  out.F32(r.waste);
  out.F32(r.poison);
  out.F32(r.venom);
  out.I16(r.shape);
  out.I16(r.exist);
  out.I16(r.dead);
  WriteText16(out, r.FName);
  WriteText16(out, r.lastown);

  // Only the stored copy loses its log; the robot in the table keeps its own.
  const std::string log = w.SaveWithoutMutations != kFalse ? std::string(kMutationsRemovedText)
                                                           : r.mutDetails;
  // The long form (1, then a 32-bit count) serves logs beyond 16 bits and, since a short
  // count of 1 would be read as the long form, the one-character log too.
  if (log.size() > kMaxShortText || log.size() == 1) {
    // A log of 40000 characters is stored as 1 and then 40000 in 32 bits; one of 500 takes the
    // short form, with the single count 500.
    out.I16(1);
    out.I32(static_cast<int32_t>(log.size() > 0x7FFFFFFFu ? 0x7FFFFFFFu : log.size()));
  } else {
    out.I16(static_cast<int16_t>(log.size()));
  }
  // Cut at the same limit as the count, so that count and characters agree.
  out.Raw(log.substr(0, 0x7FFFFFFFu));

  out.I16(r.Mutables.MutEnabled);
  for (int t = 0; t < model::kMutationTypes; ++t) {
    out.F32(r.Mutables.Mean[t]);
    out.F32(r.Mutables.StdDev[t]);
  }
  out.I16(r.Mutables.CopyErrorValuePct);
  out.I16(r.Mutables.PointValuePct);
  out.I16(r.eyesRead);
  out.I16(r.NewMove);
  // Comes back as savedSlot, whichever slot the robot is read into.
  out.I16(slot);
  out.I16(r.DisableVision);
  out.I16(r.DisableDNA);
  out.I16(r.DisableMovementSysvars);
  out.I16(r.DisableReproduction);
  out.F32(r.shell);
  out.F32(r.slime);
  out.I16(r.VirusImmune);
  out.I16(r.subspecies);
  out.EndMarker();
}

// Fields go straight into r, so a FileError part of the way through leaves it half filled; nothing
// is rolled back.
void ReadRobotRecord(model::World& w, ByteReader& in, Robot& r) {
  // ---- fixed part ----
  r.veg = in.I16();
  r.wall = in.I16();
  r.fixed = in.I16();
  ReadVector2(in, r.pos);
  ReadVector2(in, r.vel);
  r.aim = in.F32();
  r.spin = in.F32();
  r.spare = in.F32();
  for (model::Tie& t : r.ties) ReadTie(in, t);
  r.nrg = in.F32();
  for (int i = 1; i <= kStoredDefs; ++i) {
    r.defs[i].name = ReadText16(in, "robot record");
    r.defs[i].value = in.I16();
  }
  r.nextDef = in.I16();
  // nextDef indexes the definition table.
  if (r.nextDef < 0 || r.nextDef > model::kDefSlots) throw FileError("Bad robot record");
  for (int16_t& cell : r.mem) cell = in.I16();

  const int16_t count = in.I16();
  if (count < 0) throw FileError("Bad DNA length in robot record");
  // A token is two 16-bit values, so a count of 100 asks for 400 bytes. Asking before the array is
  // sized keeps a damaged count from causing a large allocation.
  in.Require(static_cast<size_t>(count) * 4);
  // One element more than the count, since tokens start at 1; element 0 stays a default token.
  r.dna.assign(static_cast<size_t>(count) + 1, DNAToken{});
  for (int i = 1; i <= count; ++i) {
    r.dna[i].type = in.I16();
    r.dna[i].value = in.I16();
  }

  // The defaults go in before anything is read over them, so a record that ends early still has
  // usable means, deviations and percentages.
  ResetMutables(r.Mutables);
  for (float& p : r.Mutables.Probs) p = in.F32();
  r.son = in.I16();
  r.mut = in.I16();
  r.mo = in.I16();
  r.par = in.I32();
  r.age = in.I32();
  r.birthCycle = in.I32();
  r.gn = in.I16();
  r.gennum = in.I16();
  r.DnaLen = in.I16();
  for (int16_t& s : r.skin) s = in.I16();
  r.color = in.I32();

  // ---- optional part ----
  if (in.MoreFieldsAhead()) {
    r.body = in.F32();
    // The radius is not stored but derived from the body, so it has to follow each change of body
    // here.
    r.radius = model::FindRadius(w, r.body);
  }
  ReadIfMore(in, r.buoyancy);
  ReadIfMore(in, r.corpse);
  ReadIfMore(in, r.pwaste);
  ReadIfMore(in, r.waste);
  ReadIfMore(in, r.poison);
  ReadIfMore(in, r.venom);
  ReadIfMore(in, r.shape);
  ReadIfMore(in, r.exist);
  ReadIfMore(in, r.dead);
  ReadOptionalText16(in, r.FName);
  ReadOptionalText16(in, r.lastown);
  if (r.lastown.empty()) r.lastown = "Local";

  bool damaged = false;
  if (!in.MoreFieldsAhead()) {
    r.mutDetails.clear();
  } else {
    int64_t length = in.I16();
    // A 1 here cannot mean a one-character log, because the writer gives that log the long form as
    // well.
    if (length == 1) {
      length = in.I32();
      // The long form's count must be backed by bytes of the file before anything is made.
      if (length > 0) in.Require(static_cast<size_t>(length));
    }
    if (length < 0) {
      damaged = true;
    } else {
      r.mutDetails.assign(static_cast<size_t>(length), ' ');
      if (in.MoreFieldsAhead()) in.ReadOver(r.mutDetails);
    }
  }

  // With a negative length nobody can tell where the log ends, so the fields behind it cannot be
  // located. They get fixed values instead, and the skip to the end marker passes over their
  // bytes.
  if (damaged) {
    r.mutDetails = kMutationsDamagedText;
    r.Mutables.MutEnabled = kTrue;
    ResetMutables(r.Mutables);
    r.eyesRead = kTrue;
    r.NewMove = kFalse;
    r.savedSlot = 0;
    r.DisableVision = kFalse;
    r.DisableDNA = kFalse;
    r.DisableMovementSysvars = kFalse;
    r.DisableReproduction = kFalse;
    r.VirusImmune = kFalse;
    r.shell = 0.0f;
    r.slime = 0.0f;
  } else {
    model::MutationRates& m = r.Mutables;
    ReadIfMore(in, m.MutEnabled);
    for (int t = 0; t < model::kMutationTypes; ++t) {
      ReadIfMore(in, m.Mean[t]);
      ReadIfMore(in, m.StdDev[t]);
    }
    ReadIfMore(in, m.CopyErrorValuePct);
    ReadIfMore(in, m.PointValuePct);
    bool bad = m.CopyErrorValuePct < 0 || m.CopyErrorValuePct > 32000 || m.PointValuePct < 0 ||
               m.PointValuePct > 32000;
    for (int t = 0; t < model::kMutationTypes; ++t) {
      bad = bad || OutsideSetting(m.Mean[t]) || OutsideSetting(m.StdDev[t]);
    }
    // One value out of range is enough to drop the whole set: a single mean of -1 sends the
    // settings back to their defaults, with the enable flag kept.
    if (bad) ResetMutables(m);

    ReadIfMore(in, r.eyesRead);
    ReadIfMore(in, r.NewMove);
    // Zeroed first, so that a record without a slot number gives 0 and not what r held before.
    r.savedSlot = 0;
    ReadIfMore(in, r.savedSlot);
    ReadFlag(in, r.DisableVision);
    ReadFlag(in, r.DisableDNA);
    ReadFlag(in, r.DisableMovementSysvars);
    ReadFlag(in, r.DisableReproduction);
    ReadAmount(in, r.shell);
    ReadAmount(in, r.slime);
    ReadFlag(in, r.VirusImmune);
    r.subspecies = 0;
    ReadIfMore(in, r.subspecies);
  }

  in.SkipToEndMarker();
  // Neither of these is in the record, so a robot that has been read starts with both at zero.
  r.vtimer = 0;
  r.virusShot = 0;
}

void ReadRobotRecord(model::World& w, ByteReader& in, int16_t slot) {
  ReadRobotRecord(w, in, w.RobotArray[slot]);
}

void RebuildLoadedRobot(model::World& w, int16_t slot) {
  Robot& r = w.RobotArray[slot];
  if (r.exist == kFalse) return;
  model::AssignRobotNumber(w, slot);
  dna::CountDnaCommands(w, slot);
  // Replaces the length that came with the record by one counted from the tokens actually read.
  r.DnaLen = static_cast<int16_t>(dna::DnaLength(r.dna));
}

void LoadRobot(model::World& w, ByteReader& in, int16_t slot) {
  // If this throws, the rebuild is not reached and the slot stays partly filled, without a new
  // number.
  ReadRobotRecord(w, in, slot);
  RebuildLoadedRobot(w, slot);
}

}  // namespace storage
