/*
 * Checks the DNA mutation operators by steering their random numbers and comparing the resulting
 * tokens, log text and counters exactly. A typical test puts a DNA into robot 1, queues the
 * uniforms and normal deviates the operator will draw, runs it, and then requires the queue to be
 * empty, so a skipped draw is noticed as well as a wrong token. Draws have to be queued in the
 * order in which the operator consumes them. The last test uses a seeded generator instead and
 * checks only the rules that must hold whatever was drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "dna/mutation_ops.h"
#include "dna/mutations.h"
#include "dna/sysvars.h"
#include "dna/tokens.h"
#include "model/world.h"

namespace {

using model::DNAArray;
using model::DNAToken;
using model::Robot;

// Index 0 holds a default token, so the tokens passed in start at position 1 and the end token
// follows the last of them. Three tokens therefore give an array of five elements with the end
// token at 4.
DNAArray Dna(std::vector<DNAToken> tokens) {
  DNAArray d(1);
  d.insert(d.end(), tokens.begin(), tokens.end());
  d.push_back(dna::kEndToken);
  return d;
}

// The values run from 1 to count, so a token's value equals its starting position and still tells
// where it came from after a move or a deletion.
DNAArray Numbers(int count) {
  std::vector<DNAToken> t;
  for (int i = 1; i <= count; ++i) t.push_back({dna::kNumber, static_cast<int16_t>(i)});
  return Dna(t);
}

// What a new gap is filled with. Neither half is a usable type or value, so a blank has to be
// changed before the DNA is well formed again.
constexpr DNAToken kBlank{-1, -1};

// The test framework builds a new fixture for each test, so the world, the queued draws and the
// robot's log start afresh. Within one test they carry over, which is why loops over cases clear
// the log and the counter themselves.
class MutationOps : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected log lines name memory cells such as .shootval, and those names come from this
    // table.
    dna::LoadSysVars(w);
    Robot& r = bot();
    r.exist = model::kTrue;
    dna::SetDefaultMutationRates(r.Mutables);
    r.Mutables.MutEnabled = model::kTrue;
    // This number ends up in each log line as "during cycle 250".
    w.SimOpts.TotalCycles = 250;
  }

  Robot& bot() { return w.RobotArray[1]; }
  // DnaLen is the index of the end token, one more than the number of tokens before it: nine
  // numbers make an array of 11 elements and a DnaLen of 10. It is set here with the tokens
  // because the operators work from both.
  void SetDna(DNAArray d) {
    bot().dna = std::move(d);
    bot().DnaLen = static_cast<int16_t>(bot().dna.size() - 1);
  }
  // Appends to the queue, so several calls in a row build one sequence and each can be written
  // beside the step that uses it.
  void Pin(std::initializer_list<float> us) { w.rng.scripted.insert(w.rng.scripted.end(), us); }
  // Normal deviates come in pairs, and the generator keeps the second one for the next call.
  // Filling that spare makes the next Gauss return mean + d * deviation without taking a uniform.
  // It serves a single call; a later Gauss needs a fresh pair.
  void PinDeviate(float d) {
    w.rng.GaussSpareHeld = 1;
    w.rng.GaussSpare = d;
  }
  // A uniform that makes Random(lo, hi) give v.
  static float Pick(int v, int lo, int hi) { return (static_cast<float>(v - lo) + 0.5f) / static_cast<float>(hi - lo + 1); }
  // A polar pair whose first deviate is d (> 0; the spare then is 0).
  void PinPolar(float d) { Pin({0.5f, (std::exp(-d * d / 4.0f) + 1.0f) / 2.0f}); }

  std::string FirstLine() const {
    const std::string& log = w.RobotArray[1].mutDetails;
    return log.substr(0, log.find("\r\n"));
  }

  model::World w;
};

// A gap opens after the given position, so 0 puts it before the first token and 3, the last valid
// position here, puts it just before the end token at 4. A refused call must leave the array as it
// was.
TEST_F(MutationOps, MakeDnaGap) {
  const struct {
    int32_t pos, n;
    bool made;
  } cases[] = {
      {0, 2, true}, {2, 1, true}, {3, 3, true},     // after position 0 .. length - 1
      {-1, 1, false}, {4, 1, false}, {1, 0, false}, {1, -2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pos << " " << c.n);
    DNAArray d = Numbers(3);  // end token at 4
    int16_t len = 4;
    EXPECT_EQ(dna::MakeDnaGap(d, c.pos, c.n, len), c.made);
    // The length goes in by reference but is not raised for the gap. A caller that forgets to add
    // n would then look for the end token too early.
    EXPECT_EQ(len, 4);  // the caller adds n
    if (!c.made) {
      EXPECT_EQ(d, Numbers(3));
      continue;
    }
    ASSERT_EQ(d.size(), static_cast<size_t>(4 + c.n + 1));
    DNAArray want = Numbers(3);
    want.insert(want.begin() + c.pos + 1, static_cast<size_t>(c.n), kBlank);
    EXPECT_EQ(d, want);
  }
  // No DNA beyond 32000 tokens.
  DNAArray d = Numbers(31990);
  // The limit applies to the new length: 31991 + 9 is exactly 32000 and is allowed, while one more
  // token is refused.
  int16_t len = 31991;
  EXPECT_TRUE(dna::MakeDnaGap(d, 5, 9, len));
  len = 32000;
  EXPECT_FALSE(dna::MakeDnaGap(d, 5, 1, len));
}

// The range has to lie wholly between position 1 and the token before the end token. A range that
// goes too far is refused and not shortened: with the end token at 6, position 4 with 3 tokens
// would take 4, 5 and 6, so nothing is deleted. Operators that want a shorter run must clip it
// first.
TEST_F(MutationOps, DeleteDnaRange) {
  const struct {
    int32_t pos, n;
    std::vector<int16_t> left;  // numbers before the end token
  } cases[] = {
      {2, 2, {1, 4, 5}},
      {1, 5, {}},
      {5, 1, {1, 2, 3, 4}},
      {4, 3, {1, 2, 3, 4, 5}},  // would reach the end token
      {0, 1, {1, 2, 3, 4, 5}},
      {6, 1, {1, 2, 3, 4, 5}},
      {2, 0, {1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pos << " " << c.n);
    DNAArray d = Numbers(5);
    int16_t len = 6;
    dna::DeleteDnaRange(d, c.pos, c.n, len);
    std::vector<DNAToken> want;
    for (int16_t v : c.left) want.push_back({dna::kNumber, v});
    EXPECT_EQ(d, Dna(want));
    // Unlike the gap function, this one updates the length itself, so the caller must not subtract
    // n again.
    EXPECT_EQ(len, static_cast<int16_t>(c.left.size() + 1));
  }
}

// With four numbers the end token is at 5. Ranges that are empty, start below 1, or start at or
// after the end token must return before the first draw; otherwise a call that changes nothing
// would still shift the random sequence of the rest of the run.
TEST_F(MutationOps, ChangeDnaOfNothingChangesNothing) {
  SetDna(Numbers(4));
  for (auto [start, length] : {std::pair{1, 0}, {1, -3}, {5, 2}, {7, 1}, {0, 1}, {-4, 2}}) {
    const uint64_t state = w.rng.state;
    dna::ChangeDNA(w, 1, start, length, 50, model::MutPoint);
    EXPECT_EQ(w.rng.state, state) << start;
  }
  EXPECT_EQ(bot().dna, Numbers(4));
  EXPECT_TRUE(bot().mutDetails.empty());
  EXPECT_EQ(bot().mo, 0);
}

// The first draw picks the kind of change: 0.1 gives 10, below the 80 passed in, so the value
// changes and the type stays. The deviation grows with the number: 5 moves by 10 per unit of
// deviate, giving 15, and 500 by 50, giving 550. Negative numbers become 1 without a further draw.
// Zero takes one more uniform, where 0.2 leads to 1 and 0.7 to a normal draw around zero.
TEST_F(MutationOps, NumberValueChanges) {
  const struct {
    DNAToken token;
    std::vector<float> draws;  // after Random(0, 99)
    float deviate;             // pinned for the first Gauss (NAN: none)
    int16_t want;
    const char* log;
  } cases[] = {
      {{0, 5}, {}, 1.0f, 15, "Point Mutation changed number from 5 to 15 at position 1 during cycle 250"},
      {{0, 500}, {}, 1.0f, 550, "Point Mutation changed number from 500 to 550 at position 1 during cycle 250"},
      {{1, 500}, {}, -0.5f, 475, "Point Mutation changed *number from 500 to 475 at position 1 during cycle 250"},
      {{0, -7}, {}, NAN, 1, "Point Mutation changed number from-7 to 1 at position 1 during cycle 250"},
      {{0, -700}, {}, NAN, 1, "Point Mutation changed number from-700 to 1 at position 1 during cycle 250"},
      {{0, 0}, {0.2f}, NAN, 1, "Point Mutation changed number from 0 to 1 at position 1 during cycle 250"},
      {{0, 0}, {0.7f}, -0.3f, -3, "Point Mutation changed number from 0 to-3 at position 1 during cycle 250"},
      // Gauss gives the old value (spare 0): drawn again.
      {{0, 5}, {0.5f, (std::exp(-0.3f * 0.3f / 4.0f) + 1.0f) / 2.0f}, 0.0f, 8,
       "Point Mutation changed number from 5 to 8 at position 1 during cycle 250"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    // The second token lies outside the range of one and must come through untouched.
    SetDna(Dna({c.token, {0, 3}}));
    bot().mutDetails.clear();
    bot().mo = 0;
    Pin({0.1f});
    for (float u : c.draws) w.rng.scripted.push_back(u);
    // In the last case the spare of 0 gives 5 + 0 * 10, the old value. The two uniforms already
    // queued then form a new pair with deviate 0.3, and 5 + 3 gives 8.
    if (!std::isnan(c.deviate)) PinDeviate(c.deviate);
    dna::ChangeDNA(w, 1, 1, 1, 80, model::MutPoint);
    EXPECT_TRUE(w.rng.scripted.empty());
    EXPECT_EQ(bot().dna[1], (DNAToken{c.token.type, c.want}));
    EXPECT_EQ(bot().dna[2], (DNAToken{0, 3}));
    EXPECT_EQ(bot().mutDetails, std::string(c.log) + "\r\n");
    EXPECT_EQ(bot().mo, 1);
    // That new pair leaves its own spare behind. Dropping it keeps one case from supplying a
    // deviate to the next.
    w.rng.GaussSpareHeld = 0;
  }
}

// A keyword's new value is drawn uniformly from its own family, again and again until it differs
// from the old one. The condition needs one draw and the command two.
TEST_F(MutationOps, KeywordValueChangeNeverKeepsTheValue) {
  SetDna(Dna({{dna::kBasicCommand, 1}, {dna::kCondition, 9}}));
  // add: Random(1, 10) gives 1 (the old value), then 2.
  Pin({0.1f, Pick(1, 1, 10), Pick(2, 1, 10), 0.1f, Pick(3, 1, 10)});
  dna::ChangeDNA(w, 1, 1, 2, 80, model::MutCopyError);
  EXPECT_TRUE(w.rng.scripted.empty());
  EXPECT_EQ(bot().dna[1], (DNAToken{dna::kBasicCommand, 2}));
  EXPECT_EQ(bot().dna[2], (DNAToken{dna::kCondition, 3}));
  // Tokens are changed from front to back, but each log line is put before the older ones, so
  // position 2 comes first.
  EXPECT_EQ(bot().mutDetails,
            "Copy Error changed value of condition from >= to = at position 2 during cycle 250\r\n"
            "Copy Error changed value of basic command from add to sub at position 1 during cycle 250\r\n");
  EXPECT_EQ(bot().mut, 2);
  EXPECT_EQ(bot().mo, 2);
}

// A type change keeps the value where the new type allows it and otherwise brings it into the new
// family: 6 stays 6 as a bit command, 9 becomes 1 in a family of three, and -5 becomes 1. Between
// the two number types the value is unchanged. Type 20 is rejected like 8 and 10, since the draw
// covers more numbers than there are types.
TEST_F(MutationOps, TypeChanges) {
  const struct {
    DNAToken from;
    std::vector<int> types;  // Random(0, 20) results, the last one accepted
    DNAToken to;
    const char* log;
  } cases[] = {
      // 9 mod 3 = 0 becomes 1; types 8, 10 and the old type are drawn again.
      {{5, 9}, {8, 10, 5, 20, 7}, {7, 1},
       "Point Mutation changed the condition: >= to the store command: store at position 1 during cycle 250"},
      {{5, 9}, {9}, {9, 1}, "Point Mutation changed the condition: >= to the flow command: cond at position 1 during cycle 250"},
      {{2, 6}, {4}, {4, 6}, "Point Mutation changed the basic command: * to the bit command: -- at position 1 during cycle 250"},
      {{2, 6}, {1}, {1, 6}, "Point Mutation changed the basic command: * to the *number: *.aimleft at position 1 during cycle 250"},
      {{0, -5}, {3}, {3, 1}, "Point Mutation changed the number: .aimright to the advanced command: angle at position 1 during cycle 250"},
      {{0, 13}, {6}, {6, 1}, "Point Mutation changed the number: 13 to the logic operator: and at position 1 during cycle 250"},
      {{1, 8}, {0}, {0, 8}, "Point Mutation changed the *number: *.shootval to the number: .shootval at position 1 during cycle 250"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    SetDna(Dna({c.from}));
    bot().mutDetails.clear();
    Pin({0.9f});  // Random(0, 99) = 90: not below 80
    for (int t : c.types) w.rng.scripted.push_back(Pick(t, 0, 20));
    dna::ChangeDNA(w, 1, 1, 1, 80, model::MutPoint);
    EXPECT_TRUE(w.rng.scripted.empty());
    EXPECT_EQ(bot().dna[1], c.to);
    EXPECT_EQ(bot().mutDetails, std::string(c.log) + "\r\n");
  }
}

TEST_F(MutationOps, BlankTokenEndsAValueChange) {
  SetDna(Dna({{0, 4}, kBlank, {0, 6}}));
  Pin({0.1f});
  PinDeviate(0.5f);  // number 4 -> 9
  Pin({0.1f});       // the blank: the call ends there
  dna::ChangeDNA(w, 1, 1, 3, 80, model::MutPoint);
  // Nothing was queued for the third token, and it keeps its 6, so the change really stopped at
  // the blank instead of stepping over it.
  EXPECT_TRUE(w.rng.scripted.empty());
  EXPECT_EQ(bot().dna, Dna({{0, 9}, kBlank, {0, 6}}));
  EXPECT_EQ(bot().mo, 1);
}

// An insertion of 3 tokens after position 4 of a DNA of 10 tokens.
TEST_F(MutationOps, InsertionAfterPositionFour) {
  // The end token is at 10, so the walk tests positions 1 to 9 with one uniform each. A uniform of
  // 0 is a hit at any positive chance, and 0.9 is a miss at the default rate.
  SetDna(Numbers(9));
  Robot& r = bot();
  r.Mutables.Mean[model::MutInsertion] = 3.0f;
  r.Mutables.StdDev[model::MutInsertion] = 0.0f;
  Pin({0.9f, 0.9f, 0.9f, 0.0f});  // i = 1..3 miss, i = 4 hits
  Pin({0.5f, 0.75f});             // length Gauss(0, 3) = 3; the spare 0 stays
  Pin({0.5f});                    // first pass: value of the first new token Gauss(500, 0) = 0
  Pin({0.5f, Pick(0, 0, 20), 0.5f, Pick(2, 0, 20), 0.5f, Pick(7, 0, 20)});  // second pass
  // The walk tests the nine tokens that were there at the start. The three new ones get no draw of
  // their own, so an insertion cannot set off another inside itself.
  Pin({0.9f, 0.9f, 0.9f, 0.9f, 0.9f});  // i = 5..9 miss
  dna::Insertion(w, 1);
  EXPECT_TRUE(w.rng.scripted.empty());
  EXPECT_EQ(r.DnaLen, 13);
  ASSERT_EQ(r.dna.size(), 14u);
  EXPECT_EQ(r.dna[13], dna::kEndToken);
  EXPECT_EQ(r.dna[4], (DNAToken{0, 4}));
  // Only the first new token received a value in the first pass. The other two became keywords
  // with the value 1.
  EXPECT_EQ(r.dna[5], (DNAToken{dna::kNumber, 0}));
  EXPECT_EQ(r.dna[6], (DNAToken{dna::kBasicCommand, 1}));
  EXPECT_EQ(r.dna[7], (DNAToken{dna::kStoreCommand, 1}));
  for (int p = 8; p <= 12; ++p) EXPECT_EQ(r.dna[p], (DNAToken{0, static_cast<int16_t>(p - 3)}));
  // One count for each new token: the value given in the first pass is neither counted nor logged,
  // as the three lines below show.
  EXPECT_EQ(r.mut, 3);
  EXPECT_EQ(r.mo, 3);
  EXPECT_EQ(r.mutDetails,
            "Insertion changed the :  to the store command: store at position 7 during cycle 250\r\n"
            "Insertion changed the :  to the basic command: add at position 6 during cycle 250\r\n"
            "Insertion changed the :  to the number: 0 at position 5 during cycle 250\r\n");
}

// The end token is already at 32000, so no gap can be made. Although each position hits, the
// failed attempts must leave no blanks, no count and no shifted end token.
TEST_F(MutationOps, InsertionBeyondTheLimitIsNotMade) {
  SetDna(Numbers(31999));
  Robot& r = bot();
  r.Mutables.Probs[model::MutInsertion] = 1.0f;  // every token
  r.Mutables.Mean[model::MutInsertion] = 2.0f;
  dna::Insertion(w, 1);
  EXPECT_EQ(r.DnaLen, 32000);
  EXPECT_EQ(r.dna.size(), 32001u);
  EXPECT_EQ(r.dna[32000], dna::kEndToken);
  EXPECT_EQ(r.mo, 0);
}

// A drawn length becomes a half-width h around the centre, so length 3 gives h = 1 and swaps the
// two neighbours. The centre itself stays. h is cut to the shorter side, which keeps index 0 and
// the end token out of the swap.
TEST_F(MutationOps, Reversal) {
  Robot& r = bot();
  r.Mutables.StdDev[model::MutReversal] = 0.0f;
  // Centre 1: h becomes 0, nothing reversed or logged. Centre 3 with length 3: 2..4 reversed.
  // Centre 5 (the last token) with length 5: nothing.
  SetDna(Numbers(5));
  Pin({0.0f, 0.5f, 0.75f});  // c = 1 hits; Gauss(0, 3) = 3
  Pin({0.9f, 0.0f});         // c = 2 misses, c = 3 hits; Gauss uses the spare 0: 3
  Pin({0.9f, 0.0f});         // c = 4 misses, c = 5 hits: Gauss(0, 3) with a fresh pair
  Pin({0.5f, 0.75f});
  dna::Reversal(w, 1);
  EXPECT_TRUE(w.rng.scripted.empty());
  EXPECT_EQ(r.dna, Dna({{0, 1}, {0, 4}, {0, 3}, {0, 2}, {0, 5}}));
  EXPECT_EQ(r.mutDetails, "Reversal of 3bps centered at  3 during cycle 250\r\n");
  EXPECT_EQ(r.mo, 1);
  EXPECT_EQ(r.Mutables.Mean[model::MutReversal], 3.0f);

  // A mean below 2 becomes 2 (kept); the length is clipped to the tokens around the centre.
  SetDna(Numbers(7));
  r.mutDetails.clear();
  r.Mutables.Mean[model::MutReversal] = 0.5f;
  r.Mutables.StdDev[model::MutReversal] = 1.0f;
  Pin({0.9f, 0.0f});
  // This also overwrites the zero spare left by the last pair of the first half, which would have
  // given a length of 2.
  PinDeviate(7.0f);  // 2 + 7 = 9: h = 4, clipped to 1 at centre 2
  Pin({0.9f, 0.9f, 0.9f, 0.9f, 0.9f});
  dna::Reversal(w, 1);
  EXPECT_TRUE(w.rng.scripted.empty());
  EXPECT_EQ(r.Mutables.Mean[model::MutReversal], 2.0f);
  EXPECT_EQ(r.dna, Dna({{0, 3}, {0, 2}, {0, 1}, {0, 4}, {0, 5}, {0, 6}, {0, 7}}));
  // The log gives the length actually reversed, 2 * 1 + 1 = 3, not the 9 that was drawn.
  EXPECT_EQ(r.mutDetails, "Reversal of 3bps centered at  2 during cycle 250\r\n");
}

// The operator cuts the run before deleting it, because the range function would refuse one that
// reaches the end token. The log then reports the cut length of 2.
TEST_F(MutationOps, MinorDeletionClipsAtTheEnd) {
  // End token at 10; a deletion at 8 with a drawn length of 5 deletes 8 and 9.
  SetDna(Numbers(9));
  Robot& r = bot();
  r.Mutables.StdDev[model::MutMinorDeletion] = 1.0f;
  Pin({0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.0f});  // i = 8 hits
  PinDeviate(4.0f);                                       // Gauss(1, 1) = 5
  Pin({0.9f});                                            // i = 9 misses
  dna::MinorDeletion(w, 1);
  EXPECT_TRUE(w.rng.scripted.empty());
  EXPECT_EQ(r.DnaLen, 8);
  EXPECT_EQ(r.dna, Numbers(7));
  EXPECT_EQ(r.mutDetails, "Minor Deletion deleted a run of 2 bps at position 8 during cycle 250\r\n");
  EXPECT_EQ(r.mo, 1);
}

// Positions shift under the walk while its index moves on. After the first deletion 4 sits at
// position 1, already passed, so it is never tested; the same happens to 8 at position 2. The end
// token moves from 10 to 7, 4 and finally 3.
TEST_F(MutationOps, MajorDeletionsInOneWalk) {
  SetDna(Numbers(9));
  Robot& r = bot();
  r.Mutables.StdDev[model::MutMajorDeletion] = 0.0f;  // length 3 every time
  Pin({0.0f, 0.5f, 0.75f});  // i = 1: deletes 1..3
  Pin({0.0f});               // i = 2 (spare 0: length 3): deletes 5..7, now at 2..4
  Pin({0.0f, 0.5f, 0.75f});  // i = 3: only 9 is left after it: a run of 1
  Pin({0.0f});               // i = 4: the end token is at 3 now: nothing
  Pin({0.9f, 0.9f, 0.9f, 0.9f, 0.9f});  // i = 5..9: the walk goes on to the old length
  dna::MajorDeletion(w, 1);
  EXPECT_TRUE(w.rng.scripted.empty());
  EXPECT_EQ(r.dna, Dna({{0, 4}, {0, 8}}));
  EXPECT_EQ(r.DnaLen, 3);
  // The hit at i = 4 found nothing to delete, so it is neither counted nor logged.
  EXPECT_EQ(r.mo, 3);
  EXPECT_EQ(r.mutDetails,
            "Major Deletion deleted a run of 1 bps at position 3 during cycle 250\r\n"
            "Major Deletion deleted a run of 3 bps at position 2 during cycle 250\r\n"
            "Major Deletion deleted a run of 3 bps at position 1 during cycle 250\r\n");
}

// The first draw picks a byte, 1 being the highest of the three and 3 the lowest; the second picks
// up or down. One step is 20 (0x14): 0xFF goes down to 0xEB and 0x30 up to 0x44. A byte stops at 0
// or 0xFF and does not carry into its neighbour.
TEST_F(MutationOps, MutateColour) {
  const struct {
    int32_t from;
    int k, up;
    int32_t to;
  } cases[] = {
      {0xFFFFFF, 1, 1, 0xFFFFFF}, {0xFFFFFF, 1, 0, 0xEBFFFF}, {0xFFFFFF, 2, 0, 0xFFEBFF},
      {0xFFFFFF, 3, 0, 0xFFFFEB}, {0x000000, 3, 0, 0x000000}, {0x000000, 2, 1, 0x001400},
      {0x102030, 3, 1, 0x102044},
  };
  for (const auto& c : cases) {
    bot().color = c.from;
    Pin({Pick(c.k, 1, 3), Pick(c.up, 0, 1)});
    dna::MutateColour(w, 1, 1);
    EXPECT_EQ(bot().color, c.to) << std::hex << c.from << " " << c.k << " " << c.up;
  }
  // Several steps clamp after each one.
  bot().color = 0xFFFFFF;
  // Up from 0xFF stays at 0xFF, then down gives 0xEB. Clamping only after both steps would give
  // 255 + 20 - 20 and leave 0xFF.
  Pin({Pick(3, 1, 3), Pick(1, 0, 1), Pick(3, 1, 3), Pick(0, 0, 1)});
  dna::MutateColour(w, 1, 2);
  EXPECT_EQ(bot().color, 0xFFFFEB);
  const uint64_t state = w.rng.state;
  dna::MutateColour(w, 1, 0);
  EXPECT_EQ(w.rng.state, state);
  EXPECT_EQ(bot().color, 0xFFFFEB);
}

// Genes are numbered from 1 in the order they stand, and here there are three, so 0, -1, 4 and 9
// name none. The tokens after a deleted gene move up and the rest are renumbered.
TEST_F(MutationOps, DeleteGene) {
  using T = DNAToken;
  const T cond{9, 1}, start{9, 2}, stop{9, 4}, store{7, 1};
  // cond 1 store start 5 6 store stop | cond 2 start stop | cond start 7 (runs to the end)
  const DNAArray genes = Dna({cond, {0, 1}, store, start, {0, 5}, {0, 6}, store, stop, cond, {0, 2}, start, stop,
                              cond, start, {0, 7}});
  for (int16_t n : {0, -1, 4, 9}) {
    SetDna(genes);
    // A wrong length on purpose; the call must replace it with 16, the true index of the end
    // token.
    bot().DnaLen = 3;  // measured afresh also when nothing is deleted
    EXPECT_FALSE(dna::DeleteGene(w, 1, n)) << n;
    EXPECT_EQ(bot().dna, genes);
    EXPECT_EQ(bot().DnaLen, 16);
  }
  SetDna(genes);
  EXPECT_TRUE(dna::DeleteGene(w, 1, 2));
  EXPECT_EQ(bot().dna, Dna({cond, {0, 1}, store, start, {0, 5}, {0, 6}, store, stop, cond, start, {0, 7}}));
  // Gene 2 is four tokens long with its stop, so the end token moves from 16 to 12. Gene 1 then
  // takes eight more.
  EXPECT_EQ(bot().DnaLen, 12);
  EXPECT_TRUE(dna::DeleteGene(w, 1, 1));
  EXPECT_EQ(bot().dna, Dna({cond, start, {0, 7}}));
  EXPECT_EQ(bot().DnaLen, 4);
  // The last gene runs to the end token: not deleted, yet the call succeeds.
  EXPECT_TRUE(dna::DeleteGene(w, 1, 1));
  EXPECT_EQ(bot().dna, Dna({cond, start, {0, 7}}));
  // This operator keeps no record: three successful calls add neither a log line nor a count.
  EXPECT_TRUE(bot().mutDetails.empty());
  EXPECT_EQ(bot().mo, 0);
}

// A length of -1 asks the function to find the end token itself. For five numbers that is 6, and
// deleting three leaves 3. The gap function stores the measured length even when it refuses, and
// still leaves out the gap when it succeeds.
TEST_F(MutationOps, DeleteDnaRangeMeasuresANegativeLength) {
  DNAArray d = Numbers(5);
  int16_t len = -1;
  dna::DeleteDnaRange(d, 2, 3, len);
  EXPECT_EQ(len, 3);
  EXPECT_EQ(d, Dna({{0, 1}, {0, 5}}));
  len = -1;
  EXPECT_FALSE(dna::MakeDnaGap(d, 3, 1, len));  // after the end token
  EXPECT_EQ(len, 3);
  len = -1;
  EXPECT_TRUE(dna::MakeDnaGap(d, 2, 1, len));
  EXPECT_EQ(len, 3);
  EXPECT_EQ(d, Dna({{0, 1}, {0, 5}, kBlank}));
}

// Random sequences of operators keep every DNA well formed: the end token at DnaLen, nothing
// after it, and every token before it a number, a memory read or a keyword of its family.
TEST_F(MutationOps, RandomOperatorsKeepTheDnaWellFormed) {
  // The fixed seed makes a failure repeatable, and the trace names the round it came from.
  Robot& r = bot();
  model::Reseed(w, 12345);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    std::vector<DNAToken> start;
    const int n = model::Random(w, 0, 60);
    for (int i = 0; i < n; ++i) {
      const int t = model::Random(w, 0, 8);
      // Type 8 is not in use, so the ninth choice stands for 9.
      const int16_t type = static_cast<int16_t>(t == 8 ? 9 : t);
      const int fam = dna::TokenFamilySize(type);
      // Keywords have a family size and take values from 1 up to it; the two number types have
      // none and may be negative.
      start.push_back({type, static_cast<int16_t>(fam > 0 ? model::Random(w, 1, fam) : model::Random(w, -999, 999))});
    }
    SetDna(Dna(start));
    r.mutDetails.clear();
    r.mo = 0;
    // Rates this low make a hit likely on almost any walk; at the default rates most steps would
    // change nothing.
    r.Mutables.Probs.fill(static_cast<float>(model::Random(w, 1, 12)));
    r.Mutables.Mean[model::MutInsertion] = static_cast<float>(model::Random(w, 0, 6));
    r.Mutables.StdDev[model::MutInsertion] = 2.0f;
    r.Mutables.StdDev[model::MutMinorDeletion] = 1.0f;
    r.Mutables.PointValuePct = static_cast<int16_t>(model::Random(w, 0, 100));
    int lines = 0;
    for (int step = 0; step < 12; ++step) {
      switch (model::Random(w, 0, 7)) {
        case 0: dna::Insertion(w, 1); break;
        case 1: dna::Reversal(w, 1); break;
        case 2: dna::MinorDeletion(w, 1); break;
        case 3: dna::MajorDeletion(w, 1); break;
        case 4: dna::CopyError(w, 1); break;
        // Start and length deliberately reach past both ends of the DNA, so refused ranges are
        // tried along with valid ones.
        case 5: dna::ChangeDNA(w, 1, model::Random(w, -2, r.DnaLen + 2), model::Random(w, -1, 8), r.Mutables.PointValuePct, 0); break;
        case 6: dna::DeleteGene(w, 1, static_cast<int16_t>(model::Random(w, 0, 4))); break;
        default: r.age = model::Random(w, 0, 3); dna::MutateBot(w, 1, model::kFalse); break;
      }
      // Even a DNA with no tokens left keeps its end token, at position 1.
      ASSERT_GE(r.DnaLen, 1);
      ASSERT_EQ(r.dna.size(), static_cast<size_t>(r.DnaLen) + 1);
      ASSERT_EQ(r.dna[static_cast<size_t>(r.DnaLen)], dna::kEndToken);
      for (int p = 1; p < r.DnaLen; ++p) {
        const DNAToken t = r.dna[static_cast<size_t>(p)];
        ASSERT_FALSE(dna::TokenTypeName(t.type).empty()) << p << ": " << t.type;
        const int fam = dna::TokenFamilySize(t.type);
        if (t.type >= 2) {
          ASSERT_GE(t.value, 1) << p;
          ASSERT_LE(t.value, fam) << p;
        }
      }
    }
    for (size_t at = 0; (at = r.mutDetails.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    // Each counted mutation must have exactly one log line. Gene deletion fits this because it
    // adds to neither.
    EXPECT_EQ(lines, r.mo);
  }
}

}  // namespace
