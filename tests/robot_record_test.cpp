/*
 * Pins down the binary robot record byte by byte: a fixed part holding ties, definitions, memory
 * and DNA, then an optional part, then a marker of three bytes of 254. FillRobot supplies a robot
 * with known values, Record() writes it, and LayoutOf() computes where its variable parts fall so
 * that tests can patch or cut the bytes. Reading these altered records shows which damage is
 * mended with defaults and which throws FileError. Whatever is mended, the reader must stop just
 * behind the marker, because the next record starts there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/motion.h"
#include "dna/mutations.h"
#include "dna/robot_dna.h"
#include "model/world.h"
#include "storage/binio.h"
#include "storage/robot_record.h"

namespace {

using model::kFalse;
using model::kTrue;
using model::Robot;
using model::World;
using storage::ByteReader;
using storage::ByteWriter;

// A robot with a value in every stored field, so a field dropped or swapped shows.
void FillRobot(Robot& r) {
  r.exist = kTrue;
  r.veg = kFalse;
  r.wall = kTrue;
  r.fixed = kFalse;
  r.pos = {1234.5f, 678.25f, 0.0f};
  r.vel = {-3.5f, 2.0f, 0.0f};
  r.aim = 1.25f;
  r.spin = -0.5f;
  r.spare = 7.0f;
  for (int t = 0; t < model::kTieSlots; ++t) {
    model::Tie& tie = r.ties[t];
    tie.id = static_cast<int16_t>(100 + t);
    // Slots 1 and 2 point at robots 5 and 6 and the rest at 0. Partners must lie inside the robot
    // table, or the reader refuses the record.
    tie.partner = static_cast<int16_t>(t == 0 ? 0 : (t < 3 ? 4 + t : 0));
    tie.partnerslot = static_cast<int16_t>(t % 3);
    tie.angle = 0.25f * t;
    tie.bend = -0.125f * t;
    tie.anglefixed = t % 2 ? kTrue : kFalse;
    tie.presetlength = 1000 + t;
    tie.lengthcommand = -t;
    tie.spare1 = 1;
    tie.countdown = static_cast<int16_t>(20 - t);
    tie.spare2 = 2;
    tie.passive = kTrue;
    tie.transferflag = kFalse;
    tie.memoryflag = kTrue;
    tie.shareflag = kFalse;
  }
  r.nrg = 2999.75f;
  r.defs[1] = {"alpha", 51};
  r.defs[2] = {"be", -3};
  r.defs[50] = {"last", 7};
  // One entry past the 50 that are stored, there to show that it does not survive a round trip.
  r.defs[51] = {"notstored", 9};
  r.nextDef = 3;
  for (int i = 0; i < model::kMemCells; ++i) r.mem[i] = static_cast<int16_t>(i * 7 - 3000);
  r.dna = {{0, 0}, {0, 5}, {1, 10}, {7, 3}, {10, 1}};
  r.Mutables.MutEnabled = kTrue;
  for (int t = 0; t < model::kMutationTypes; ++t) {
    r.Mutables.Probs[t] = 100.0f + t;
    r.Mutables.Mean[t] = 2.0f + t;
    r.Mutables.StdDev[t] = 0.5f * t;
  }
  r.Mutables.CopyErrorValuePct = 70;
  r.Mutables.PointValuePct = 60;
  r.son = 4;
  r.mut = 12;
  r.mo = 3;
  r.par = 77777;
  r.age = 123456;
  r.birthCycle = 99;
  r.gn = 2;
  r.gennum = 6;
  // Counts the four tokens behind element 0, including the end token.
  r.DnaLen = 4;
  for (int i = 0; i < model::kSkinPoints; ++i) r.skin[i] = static_cast<int16_t>(10 * i);
  r.color = 0x123456;
  r.body = 1500.0f;
  r.buoyancy = 0.5f;
  r.corpse = kFalse;
  r.pwaste = 1.5f;
  r.waste = 2.5f;
  r.poison = 3.5f;
  r.venom = 4.5f;
  r.shape = 4;
  r.dead = kFalse;
  r.FName = "forager.txt";
  r.lastown = "someone";
  r.mutDetails = "point mutation at 3";
  r.eyesRead = kTrue;
  r.NewMove = kTrue;
  r.DisableVision = kTrue;
  r.DisableDNA = kFalse;
  r.DisableMovementSysvars = kTrue;
  r.DisableReproduction = kFalse;
  r.shell = 12.0f;
  r.slime = 13.0f;
  r.VirusImmune = kTrue;
  r.subspecies = 5;
  r.vtimer = 9;
  r.virusShot = 3;
}

std::string Record(World& w, int16_t slot) {
  ByteWriter out;
  storage::WriteRobotRecord(w, out, slot);
  return out.Take();
}

// Writes low byte first, as the record does: -5 becomes FB FF. The caller must keep at + 1 inside
// the string.
void PutI16(std::string& b, size_t at, int16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF);
}
void PutF32(std::string& b, size_t at, float v) {
  uint32_t u;
  // Copying the bits keeps the exact pattern, NaN included, without reading a float through an
  // integer pointer.
  std::memcpy(&u, &v, 4);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}
int16_t GetI16(const std::string& b, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
float GetF32(const std::string& b, size_t at) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<uint8_t>(b[at + i]);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// Offsets inside a record of FillRobot's robot.
struct Layout {
  size_t fixed;  // the optional part starts here
  size_t logLength;
  size_t afterLog;  // MutationRates.MutEnabled
  size_t flags;     // DisableVision
  size_t shell;
  size_t marker;
};
// Valid only for the robot as it is now, so it must be called again after a name, log or DNA
// changes. The DNA needs at least element 0, because size() - 1 would wrap on an empty array.
Layout LayoutOf(const Robot& r) {
  size_t names = 0;
  for (int i = 1; i <= 50; ++i) names += r.defs[i].name.size();
  Layout l;
  // Only the variable lengths are added to the constant. For FillRobot's robot the names give 5 +
  // 2 + 4 = 11 bytes, and four tokens of 4 bytes give 16, element 0 not being stored.
  l.fixed = storage::kRobotFixedBytes + names + 4 * (r.dna.size() - 1);
  // Each string is preceded by a two-byte count, hence the two separate 2s. With "forager.txt" and
  // "someone" the log length sits 32 + 2 + 11 + 2 + 7 = 54 bytes into the optional part.
  l.logLength = l.fixed + 32 + 2 + r.FName.size() + 2 + r.lastown.size();
  l.afterLog = l.logLength + 2 + r.mutDetails.size();
  l.flags = l.afterLog + 2 + 168 + 4 + 6;
  l.shell = l.flags + 8;
  // Shell and slime take 4 bytes each, and two 16-bit values fill the remaining 4 before the
  // marker.
  l.marker = l.shell + 12;
  return l;
}

class RobotRecordTest : public ::testing::Test {
 protected:
  std::unique_ptr<World> w = std::make_unique<World>();
  void SetUp() override { FillRobot(w->RobotArray[7]); }
  // The optional output reports how far the reader advanced, which tells whether it stopped
  // exactly at the end of the record.
  Robot ReadBack(const std::string& bytes, size_t* consumed = nullptr) {
    ByteReader in(bytes);
    Robot r;
    storage::ReadRobotRecord(*w, in, r);
    if (consumed) *consumed = in.Position();
    return r;
  }
};

TEST_F(RobotRecordTest, LayoutIsFixedPartNamesTokensThenOptionalPartAndMarker) {
  const Robot& r = w->RobotArray[7];
  std::string b = Record(*w, 7);
  Layout l = LayoutOf(r);
  ASSERT_EQ(b.size(), l.marker + 3);
  EXPECT_EQ(static_cast<uint8_t>(b[b.size() - 3]), 254);
  EXPECT_EQ(static_cast<uint8_t>(b[b.size() - 2]), 254);
  EXPECT_EQ(static_cast<uint8_t>(b[b.size() - 1]), 254);
  EXPECT_EQ(GetI16(b, 2), kTrue);                      // wall
  EXPECT_EQ(GetF32(b, 6), 1234.5f);                    // pos x
  // Ties start at byte 34 and take 38 bytes each. Eleven of them end at 34 + 38 * 11 = 452,
  // exactly where nrg is read below.
  EXPECT_EQ(GetI16(b, 34 + 38 * 1), 101);              // tie slot 1 id
  // The countdown follows 26 bytes of earlier tie fields, and slot 1 was filled with 20 - 1 = 19.
  EXPECT_EQ(GetI16(b, 34 + 38 * 1 + 26), 19);          // its countdown
  EXPECT_EQ(GetF32(b, 452), 2999.75f);                 // nrg
  EXPECT_EQ(GetI16(b, 456), 5);                        // first definition name length
  EXPECT_EQ(b.substr(458, 5), "alpha");
  // The name's count is at 456 and its five letters at 458 to 462, so the value follows at 463.
  EXPECT_EQ(GetI16(b, 463), 51);
  // The color is the last field of the fixed part; body opens the optional part.
  EXPECT_EQ(GetF32(b, l.fixed), 1500.0f);
  // Only the low half of 0x123456 is compared, which is what the first two bytes hold in
  // low-byte-first order.
  EXPECT_EQ(GetI16(b, l.fixed - 4), 0x3456);
  // The DNA count and tokens sit right after the memory.
  size_t dnaCount = l.fixed - 4 - 28 - 6 - 12 - 6 - 84 - 4 * 4 - 2;
  EXPECT_EQ(GetI16(b, dnaCount), 4);
  EXPECT_EQ(GetI16(b, dnaCount + 2 + 12), 10);  // the end token is stored last
  EXPECT_EQ(GetI16(b, l.flags - 2), 7);  // the slot number it was written from
}

TEST_F(RobotRecordTest, RoundTripKeepsEveryStoredFieldAndRebuildsTheRest) {
  std::string b = Record(*w, 7);
  size_t consumed = 0;
  // The extra bytes stand for a following record and must be left unread.
  Robot back = ReadBack(b + "tail", &consumed);
  EXPECT_EQ(consumed, b.size());
  const Robot& r = w->RobotArray[7];
  EXPECT_EQ(back.pos.x, r.pos.x);
  EXPECT_EQ(back.vel.y, r.vel.y);
  EXPECT_EQ(back.spare, r.spare);
  for (int t = 0; t < model::kTieSlots; ++t) {
    EXPECT_EQ(back.ties[t].id, r.ties[t].id);
    EXPECT_EQ(back.ties[t].presetlength, r.ties[t].presetlength);
    EXPECT_EQ(back.ties[t].shareflag, r.ties[t].shareflag);
  }
  EXPECT_EQ(back.defs[50].name, "last");
  EXPECT_EQ(back.defs[51].name, "");  // entries past 50 are not stored
  EXPECT_EQ(back.mem, r.mem);
  EXPECT_EQ(back.dna, r.dna);
  EXPECT_EQ(back.Mutables.Probs, r.Mutables.Probs);
  EXPECT_EQ(back.Mutables.Mean, r.Mutables.Mean);
  EXPECT_EQ(back.Mutables.StdDev, r.Mutables.StdDev);
  EXPECT_EQ(back.Mutables.PointValuePct, 60);
  EXPECT_EQ(back.par, 77777);
  EXPECT_EQ(back.skin, r.skin);
  EXPECT_EQ(back.body, 1500.0f);
  // The radius is not compared with a stored value: the reader derives it again from body.
  EXPECT_EQ(back.radius, model::FindRadius(*w, 1500.0f));
  EXPECT_EQ(back.FName, "forager.txt");
  EXPECT_EQ(back.lastown, "someone");
  EXPECT_EQ(back.mutDetails, r.mutDetails);
  EXPECT_EQ(back.savedSlot, 7);
  EXPECT_EQ(back.shell, 12.0f);
  EXPECT_EQ(back.VirusImmune, kTrue);
  EXPECT_EQ(back.subspecies, 5);
  EXPECT_EQ(back.vtimer, 0);
  EXPECT_EQ(back.virusShot, 0);

  // Written again from the same slot, the record is the same bytes.
  w->RobotArray[7] = back;
  EXPECT_EQ(Record(*w, 7), b);
}

TEST_F(RobotRecordTest, LoadRobotNumbersTheRobotAndRecomputesTheDnaLength) {
  // A deliberately wrong length, to prove that loading counts the DNA (4) instead of believing the
  // stored field.
  w->RobotArray[7].DnaLen = 99;
  std::string b = Record(*w, 7);
  w->SimOpts.RobotNumberCounter = 41;
  ByteReader in(b);
  storage::LoadRobot(*w, in, 3);
  // The counter is raised first and then assigned, so 41 gives the robot number 42.
  EXPECT_EQ(w->RobotArray[3].uniqueId, 42);
  EXPECT_EQ(w->RobotArray[3].DnaLen, 4);
  // A record of a robot that does not exist is read but not rebuilt.
  w->RobotArray[7].exist = kFalse;
  ByteReader in2(Record(*w, 7));
  storage::LoadRobot(*w, in2, 4);
  EXPECT_EQ(w->RobotArray[4].uniqueId, 0);
  // The robot that does not exist uses up no number.
  EXPECT_EQ(w->SimOpts.RobotNumberCounter, 42);
}

TEST_F(RobotRecordTest, RecordEndingAfterTheFixedPartTakesDefaults) {
  Layout l = LayoutOf(w->RobotArray[7]);
  std::string b = Record(*w, 7).substr(0, l.fixed);
  // With its end marker, followed by more data; and at the very end of a file without one.
  for (const std::string& old : {b + "\xFE\xFE\xFE" + "NEXT", b}) {
    Robot r;
    // These values are set beforehand to separate two groups: body, shape, eyesRead and FName keep
    // what the caller had, while lastown, shell and subspecies are overwritten with defaults.
    r.body = 77.0f;
    r.shape = 2;
    r.eyesRead = kTrue;
    r.FName = "kept";
    r.shell = 5.0f;
    r.subspecies = 9;
    ByteReader in(old);
    storage::ReadRobotRecord(*w, in, r);
    // The first input ends 3 bytes further on, after its marker and before "NEXT"; the second
    // simply runs out at the fixed part's end.
    EXPECT_EQ(in.Position(), std::min(old.size(), l.fixed + 3));
    EXPECT_EQ(r.body, 77.0f);
    EXPECT_EQ(r.shape, 2);
    EXPECT_EQ(r.eyesRead, kTrue);
    EXPECT_EQ(r.FName, "kept");
    EXPECT_EQ(r.lastown, "Local");
    EXPECT_EQ(r.mutDetails, "");
    EXPECT_EQ(r.savedSlot, 0);
    EXPECT_EQ(r.shell, 0.0f);
    EXPECT_EQ(r.DisableVision, kFalse);
    EXPECT_EQ(r.subspecies, 0);
    EXPECT_EQ(r.dna, w->RobotArray[7].dna);
  }
}

TEST_F(RobotRecordTest, UnknownLaterItemsAreSkippedUpToTheMarker) {
  std::string b = Record(*w, 7);
  // Includes two bytes of 254 followed by 5, because only three in a row end a record. The
  // explicit length fixes the inserted run at 5 bytes.
  std::string later = b.substr(0, b.size() - 3) + std::string("\x01\x02\xFE\xFE\x05", 5) + "\xFE\xFE\xFE";
  w->RobotArray[8] = w->RobotArray[7];
  w->RobotArray[8].FName = "second.txt";
  std::string second = Record(*w, 8);
  ByteReader in(later + second);
  Robot a, c;
  storage::ReadRobotRecord(*w, in, a);
  storage::ReadRobotRecord(*w, in, c);
  EXPECT_EQ(a.subspecies, 5);
  // The second record can be read correctly only if the first read skipped the unknown bytes up to
  // and including the marker.
  EXPECT_EQ(c.FName, "second.txt");
  EXPECT_TRUE(in.AtEnd());
}

TEST_F(RobotRecordTest, FieldStartingWithMarkerBytesEndsTheRecord) {
  std::string b = Record(*w, 7);
  Layout l = LayoutOf(w->RobotArray[7]);
  // The reader looks for the marker before it takes a field, so a body value with these first
  // three bytes counts as the end. The position stops there and the rest of the record stays
  // unread.
  b[l.fixed] = b[l.fixed + 1] = b[l.fixed + 2] = static_cast<char>(254);
  Robot r;
  r.body = 5.0f;
  ByteReader in(b);
  storage::ReadRobotRecord(*w, in, r);
  EXPECT_EQ(r.body, 5.0f);
  EXPECT_EQ(r.FName, "");
  EXPECT_EQ(r.lastown, "Local");
  EXPECT_EQ(in.Position(), l.fixed + 3);
}

TEST_F(RobotRecordTest, MutationLogForms) {
  Robot& r = w->RobotArray[7];
  struct Case {
    std::string log;
    // A stored length of 1 announces the long form, in which a 4-byte length follows. A log of one
    // character must therefore use the long form too, as must any log above 32767, the largest
    // 16-bit length.
    bool longForm;
  } cases[] = {{"", false}, {"x", true}, {"ab", false}, {std::string(32767, 'q'), false},
               {std::string(40000, 'z'), true}};
  for (const Case& c : cases) {
    r.mutDetails = c.log;
    std::string b = Record(*w, 7);
    Layout l = LayoutOf(r);
    EXPECT_EQ(GetI16(b, l.logLength), c.longForm ? 1 : static_cast<int16_t>(c.log.size()));
    // LayoutOf() assumes the short form, so the long form's extra 4-byte length is added here.
    EXPECT_EQ(b.size(), l.marker + 3 + (c.longForm ? 4 : 0));
    EXPECT_EQ(ReadBack(b).mutDetails, c.log) << c.log.size();
  }
  r.mutDetails = "own log";
  w->SaveWithoutMutations = kTrue;
  // The replacement text goes into the record only; the live robot keeps its log, as the next line
  // checks.
  EXPECT_EQ(ReadBack(Record(*w, 7)).mutDetails, "Mutation Details removed in last save.");
  EXPECT_EQ(r.mutDetails, "own log");
}

TEST_F(RobotRecordTest, PresentCountsWithAbsentCharactersGiveBlanks) {
  Robot& r = w->RobotArray[7];
  Layout l = LayoutOf(r);
  std::string b = Record(*w, 7);
  // Cut after the name's count: the name becomes that many blanks, the rest is absent.
  std::string cut = b.substr(0, l.fixed + 34) + "\xFE\xFE\xFE";
  Robot back = ReadBack(cut);
  EXPECT_EQ(back.FName, std::string(r.FName.size(), ' '));
  EXPECT_EQ(back.lastown, "Local");
  // Cut after the log's length.
  cut = b.substr(0, l.logLength + 2) + "\xFE\xFE\xFE";
  back = ReadBack(cut);
  EXPECT_EQ(back.mutDetails, std::string(r.mutDetails.size(), ' '));
  EXPECT_EQ(back.lastown, "someone");
}

TEST_F(RobotRecordTest, OutOfRangeValuesAreCorrected) {
  Robot& r = w->RobotArray[7];
  Layout l = LayoutOf(r);
  model::MutationRates defaults;
  dna::SetDefaultMutationRates(defaults);

  std::string b = Record(*w, 7);
  // A stored flag that is neither kTrue nor kFalse is read as kFalse. DisableVision was kTrue
  // before the patch, so its result really comes from the correction.
  PutI16(b, l.flags + 2, 1);            // DisableDNA 1
  PutI16(b, l.flags, -2);               // DisableVision -2
  PutF32(b, l.shell, 50000.0f);         // shell
  PutF32(b, l.shell + 4, std::nanf(""));  // slime
  PutF32(b, l.afterLog + 2 + 4 * 7 + 4, -1.0f);  // StdDev of type 3
  Robot back = ReadBack(b);
  EXPECT_EQ(back.DisableDNA, kFalse);
  EXPECT_EQ(back.DisableVision, kFalse);
  EXPECT_EQ(back.DisableMovementSysvars, kTrue);
  // Too large a value is limited to 32000, while NaN, which has no nearest limit, becomes 0.
  EXPECT_EQ(back.shell, 32000.0f);
  EXPECT_EQ(back.slime, 0.0f);
  EXPECT_EQ(back.Mutables.MutEnabled, kTrue);
  // One bad deviation replaces all the rates, including those in the fixed part, since a partly
  // damaged set is not kept. MutEnabled is left as stored.
  EXPECT_EQ(back.Mutables.StdDev, defaults.StdDev);
  EXPECT_EQ(back.Mutables.Mean, defaults.Mean);
  EXPECT_EQ(back.Mutables.Probs, defaults.Probs);
  EXPECT_EQ(back.Mutables.PointValuePct, defaults.PointValuePct);
}

TEST_F(RobotRecordTest, NegativeLogLengthMendsTheRecord) {
  Robot& r = w->RobotArray[7];
  Layout l = LayoutOf(r);
  std::string b = Record(*w, 7);
  PutI16(b, l.logLength, -5);
  model::MutationRates defaults;
  dna::SetDefaultMutationRates(defaults);
  size_t consumed = 0;
  Robot back = ReadBack(b + "NEXT", &consumed);
  // After a bad length the positions of later fields are unknown, so the reader gives them
  // defaults and moves on to the marker, leaving "NEXT" for the following read.
  EXPECT_EQ(consumed, b.size());
  EXPECT_EQ(back.mutDetails,
            "Problem reading mutation details.  May be a very old sim.  Please tell the developers.  "
            "Mutation Details deleted.");
  EXPECT_EQ(back.Mutables.MutEnabled, kTrue);
  EXPECT_EQ(back.Mutables.Probs, defaults.Probs);
  EXPECT_EQ(back.eyesRead, kTrue);
  // FillRobot set NewMove, DisableVision and VirusImmune to kTrue, so kFalse here shows that the
  // stored values were dropped.
  EXPECT_EQ(back.NewMove, kFalse);
  EXPECT_EQ(back.savedSlot, 0);
  EXPECT_EQ(back.DisableVision, kFalse);
  EXPECT_EQ(back.VirusImmune, kFalse);
  EXPECT_EQ(back.shell, 0.0f);
}

TEST_F(RobotRecordTest, DnaWithoutEndTokenIsStoredClosed) {
  Robot& r = w->RobotArray[7];
  r.dna = {{0, 0}, {0, 5}, {1, 10}};
  // The writer adds the missing end token, and reading puts the blank element 0 back in front.
  EXPECT_EQ(ReadBack(Record(*w, 7)).dna, (model::DNAArray{{0, 0}, {0, 5}, {1, 10}, {10, 1}}));
  r.dna = {{0, 0}};
  EXPECT_EQ(ReadBack(Record(*w, 7)).dna, (model::DNAArray{{0, 0}, {10, 1}}));
  // Not even element 0: still stored as a DNA that holds only its end token.
  r.dna.clear();
  EXPECT_EQ(ReadBack(Record(*w, 7)).dna, (model::DNAArray{{0, 0}, {10, 1}}));
}

TEST_F(RobotRecordTest, RecordsThatDoNotFitAreRefused) {
  Robot& r = w->RobotArray[7];
  Layout l = LayoutOf(r);
  const std::string good = Record(*w, 7);
  size_t dnaCount = l.fixed - 4 - 28 - 6 - 12 - 6 - 84 - 4 * 4 - 2;
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string negName = good;
  PutI16(negName, 456, -1);
  std::string bigDna = good;
  // 30000 tokens would need 120000 bytes, far more than the record holds, so the count must be
  // checked against the bytes that are left.
  PutI16(bigDna, dnaCount, 30000);
  std::string negDna = good;
  PutI16(negDna, dnaCount, -1);
  std::string partner = good;
  PutI16(partner, 34 + 38 + 2, 20000);
  std::string tieSlot = good;
  // A robot has tie slots 0 to 10, so 11 is the first value out of range.
  PutI16(tieSlot, 34 + 38 + 4, 11);
  std::string longLog = good;
  // Bytes 01 00 select the long form and the next four give a length of 2147483647, with only
  // three characters behind it. The explicit 6 is needed because the text contains a zero byte.
  longLog = good.substr(0, l.logLength) + std::string("\x01\x00\xFF\xFF\xFF\x7F", 6) + "abc";
  std::string negName2 = good;
  PutI16(negName2, l.fixed + 32, -1);
  Case cases[] = {{"cut inside the fixed part", good.substr(0, l.fixed - 1)},
                  {"negative definition name length", negName},
                  {"DNA longer than the file", bigDna},
                  {"negative DNA count", negDna},
                  {"tie partner outside the table", partner},
                  {"tie slot outside the robot", tieSlot},
                  {"long log beyond the bytes left", longLog},
                  {"negative name length", negName2}};
  for (const Case& c : cases) {
    // Each case gets a new robot and reader, so nothing left by one refused record can affect the
    // next.
    Robot back;
    ByteReader in(c.bytes);
    EXPECT_THROW(storage::ReadRobotRecord(*w, in, back), storage::FileError) << c.what;
  }
}

}  // namespace
