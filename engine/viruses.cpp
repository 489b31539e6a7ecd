/*
 * Carries a gene from one robot's DNA into another's by way of a shot. StartVirus takes a shot
 * slot and records it in the robot, CopyGeneToVirus fills that shot with the gene, FireVirus
 * releases it, and VirusShotHit adds its DNA to the target. The copy has to precede the hit, since
 * the firing step does not check that the shot holds any DNA.
 */
#include "engine/viruses.h"

#include <algorithm>
#include <cmath>

#include "dna/dna_counts.h"
#include "dna/mutation_ops.h"
#include "dna/mutations.h"
#include "dna/robot_dna.h"
#include "engine/motion.h"
#include "engine/shot_impacts.h"
#include "engine/shots.h"
#include "model/numeric.h"
#include "model/random.h"
#include "model/world.h"

namespace engine {

bool StartVirus(World& w, int16_t robot, int16_t gene) {
  const int32_t slot = NewShot(w, robot, kShotVirus, gene, 1.0f);
  // Stored even when no slot was obtained, so callers need the return value to tell success.
  w.RobotArray[robot].virusShot = slot;
  return slot > 0;
}

bool CopyGeneToVirus(World& w, int32_t shot, int16_t gene) {
  Shot& s = w.ShotArray[shot];
  if (s.shooter < 1 || s.shooter >= kRobotSlots) return false;
  const DNAArray& dna = w.RobotArray[s.shooter].dna;
  if (gene < 1 || gene > dna::GeneCount(dna)) return false;
  const int32_t d = dna::GenePosition(dna, gene);
  // The end is inclusive: a gene at 5 to 9 gives n = 4, five tokens to copy and six to allocate,
  // the last for the closing token.
  const int32_t n = dna::GeneEnd(dna, d + 1) - d;
  if (n < 0) return false;
  // A gene whose end lies beyond the DNA has no end.
  if (d < 0 || static_cast<int64_t>(d) + n >= static_cast<int64_t>(dna.size())) return false;
  s.dna.assign(static_cast<size_t>(n) + 2, DNAToken{});
  std::copy(dna.begin() + d, dna.begin() + d + n + 1, s.dna.begin());
  s.dna[static_cast<size_t>(n) + 1] = DNAToken{10, 1};
  return true;
}

void FireVirus(World& w, int16_t robot, int32_t shot) {
  if (shot < 1 || shot > w.ShotArrayBound || shot >= static_cast<int64_t>(w.ShotArray.size())) return;
  Shot& s = w.ShotArray[shot];
  // Only the robot's own held virus: a slot that was freed and taken by another shot is not.
  if (s.exists == kFalse || s.stored == kFalse || s.shooter != robot) return;
  Robot& r = w.RobotArray[robot];

  const int16_t v = r.mem[cells::kVShoot];
  // A value of 10 gives 200 shot energy, costs the robot 10 plus the shot cost, and sets range 16.
  // Negative values give no energy and range 11; from 1600 up the energy stays at 32000.
  s.nrg = std::clamp(static_cast<float>(v) * 20.0f, 0.0f, 32000.0f);
  r.nrg -= s.nrg / 20.0f + ShotCost(w);
  s.range = v < 0 ? 11.0f : std::nearbyint(static_cast<float>(v) / 2.0f) + 11.0f;

  // Gives 0.005 to 6.28 radians, about a full turn.
  const float angle = static_cast<float>(Random(w, 1, 1256)) / 200.0f;
  // Once cleared, a second call for this shot stops at the check above.
  s.stored = kFalse;
  s.position = VectorSet(r.pos.x + std::cos(angle) * r.radius, r.pos.y - std::sin(angle) * r.radius);
  s.velocity = VectorSet(static_cast<float>(AbsX(angle, 40, 0, 0, 0)) + r.vel.x,
                         static_cast<float>(AbsY(angle, 40, 0, 0, 0)) + r.vel.y);
  // Set one step behind, so the shot's last move agrees with its velocity.
  s.prevposition = VectorSet(s.position.x - s.velocity.x, s.position.y - s.velocity.y);
}

std::string InfectionLogLine(int32_t length, int32_t cycle) {
  return "Infected with virus of length " + NumberForm(length) + " during cycle " + NumberForm(cycle) + "\r\n";
}

void VirusShotHit(World& w, int16_t target, int32_t shot) {
  Robot& r = w.RobotArray[target];
  if (r.corpse != kFalse || r.VirusImmune != kFalse) return;
  const Shot& s = w.ShotArray[shot];
  const float p = ShotStrength(s);
  // Slime of 5 stops any strength below 100: a strength of 60 leaves 2. A strength of exactly 100
  // gets through, and the slime, now 0, is raised to 1.
  if (p < r.slime * 20.0f) {  // the slime stops the virus
    r.slime -= p / 20.0f;
    return;
  }
  r.slime -= p / 20.0f;
  if (r.slime < 1.0f) r.slime = 1.0f;

  const int32_t genes = dna::GeneCount(r.dna);
  // The insertion point follows the end of the last gene, or is 1 when there are no genes.
  const int32_t h = genes == 0 ? 1 : dna::GeneEnd(r.dna, dna::GenePosition(r.dna, genes)) + 1;
  const int32_t L = dna::DnaLength(s.dna);
  int16_t length = -1;  // measured by the gap maker
  if (dna::MakeDnaGap(r.dna, h - 1, L, length)) {
    for (int32_t k = 0; k < L; ++k) {
      const int64_t at = static_cast<int64_t>(h) + k;
      if (k >= static_cast<int64_t>(s.dna.size()) || at >= static_cast<int64_t>(r.dna.size())) break;
      r.dna[static_cast<size_t>(at)] = s.dna[static_cast<size_t>(k)];
    }
  }

  // The counts, length and gene number are derived from the DNA, so they are refreshed only after
  // the insertion.
  dna::CountDnaCommands(w, target);
  r.DnaLen = ClampToInt16(dna::DnaLength(r.dna));
  r.gn = ClampToInt16(dna::GeneCount(r.dna));
  r.subspecies = dna::NewSubSpecies(w, target);
  r.mutDetails = InfectionLogLine(L, w.SimOpts.TotalCycles) + r.mutDetails;
  dna::CountMutation(r);
}

}  // namespace engine
