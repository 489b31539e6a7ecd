/*
 * Builds repeatable worlds and genomes from a seed, using local generators. RandomGenome writes
 * genes as type and value tokens; FillWithRandomGenomes places robots and gives each one such a
 * genome. The other two builders rest on that fill: one then swaps the genomes for altered copies
 * of shared ancestors, the other sets defaults before it and adds shapes and teleporters after it.
 * Order matters there, since a later step overwrites or copies what earlier ones set.
 */
#include "engine/scenes.h"

#include <vector>

#include "engine/layouts.h"
#include "engine/obstacles.h"
#include "engine/teleporters.h"
#include "model/settings.h"
#include "model/world.h"

namespace engine::scenes {

namespace {

// A small self-contained generator, so that building a scene never touches the world's
// random stream.
struct SceneRng {
  uint64_t s;
  // The SplitMix64 generator: the state only steps by a constant and the mixing is done on a copy,
  // so a seed of 0 works as well as another.
  uint64_t Next() {
    s += 0x9E3779B97F4A7C15ull;
    uint64_t z = s;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Both ends are included and hi must not be below lo: Range(2, 5) has width 4, and a remainder
  // of 3 gives 5.
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  bool Chance(int percent) { return Range(1, 100) <= percent; }
};

void Put(DNAArray& d, int type, int value) {
  d.push_back(DNAToken{static_cast<int16_t>(type), static_cast<int16_t>(value)});
}

int SomeNumber(SceneRng& g) {
  switch (g.Range(0, 9)) {
    case 0: return g.Range(-32768, 32767);
    case 1: return g.Range(-5, 5);
    case 2: return g.Range(1, 1000);
    // Cases 3 to 9 end here, so about seven draws in ten.
    default: return g.Range(-200, 1200);
  }
}

void PushOperand(DNAArray& d, SceneRng& g) {
  if (g.Chance(40)) Put(d, 1, g.Chance(90) ? g.Range(1, 1000) : g.Range(-2000, 2000));
  else Put(d, 0, SomeNumber(g));
}

void StrayToken(DNAArray& d, SceneRng& g) {
  const int type = g.Range(-1, 11);
  // Type 10 with value 1 ends a genome, and the general draw below could produce it, cutting the
  // genes short.
  if (type == 10) {
    Put(d, 10, g.Range(2, 5));  // never the end token
    return;
  }
  Put(d, type, g.Range(-3, 12));
}

void Expression(DNAArray& d, SceneRng& g) {
  PushOperand(d, g);
  const int ops = g.Range(0, 3);
  for (int i = 0; i < ops; ++i) {
    if (g.Chance(70)) PushOperand(d, g);
    // Hand-written robots use mostly basic arithmetic, some bit commands and few of the
    // advanced ones.
    const int pick = g.Range(1, 100);
    // A pick of 80 gives family 4, whose values run 1..9.
    const int family = pick <= 75 ? 2 : (pick <= 90 ? 4 : 3);
    Put(d, family, family == 2 ? g.Range(1, 10) : (family == 3 ? g.Range(1, 7) : g.Range(1, 9)));
  }
}

}  // namespace

DNAArray RandomGenome(uint64_t seed, int genes) {
  SceneRng g{seed * 0x2545F4914F6CDD1Dull + 1};
  // Token 0 is a placeholder; the genes start at index 1.
  DNAArray d(1);
  for (int k = 0; k < genes; ++k) {
    if (g.Chance(90)) Put(d, 9, 1);  // cond
    const int clauses = g.Range(0, 3);
    for (int c = 0; c < clauses; ++c) {
      Expression(d, g);
      PushOperand(d, g);
      Put(d, 5, g.Chance(95) ? g.Range(1, 10) : g.Range(-2, 14));
      if (g.Chance(20)) Put(d, 6, g.Range(1, 6));
      if (g.Chance(3)) StrayToken(d, g);
    }
    Put(d, 9, g.Chance(75) ? 2 : 3);  // start or else
    const int statements = g.Range(1, 5);
    for (int s = 0; s < statements; ++s) {
      if (g.Chance(15)) {
        PushOperand(d, g);
        PushOperand(d, g);
        Put(d, 5, g.Range(1, 10));
      }
      if (g.Chance(10)) Put(d, 6, g.Range(1, 6));
      Expression(d, g);
      // The target of the store: about 85 in 100 name a cell in 1..1000, the rest may also be
      // negative or above 1000.
      Put(d, 0, g.Chance(85) ? g.Range(1, 1000) : g.Range(-1500, 1500));
      Put(d, 7, g.Chance(95) ? g.Range(1, 3) : g.Range(-1, 5));
      if (g.Chance(3)) StrayToken(d, g);
    }
    if (g.Chance(15)) Put(d, 9, g.Chance(50) ? 3 : 2);  // a second body on the same condition
    if (g.Chance(90)) Put(d, 9, 4);                    // stop
    if (g.Chance(2)) Put(d, 9, g.Range(5, 8));
  }
  Put(d, 10, 1);
  return d;
}

void FillWithRandomGenomes(World& w, int count, uint64_t seed, int genes) {
  SceneRng g{seed};
  w.SimOpts.Costs[CostX] = 1.0f;
  w.SimOpts.Costs[ConditionCost] = 0.004f;
  w.SimOpts.Costs[StoresCost] = 0.04f;
  w.SimOpts.FieldWidth = 16000;
  w.SimOpts.FieldHeight = 12000;
  if (count > kMaxRobots) count = kMaxRobots;
  for (int t = 1; t <= count; ++t) {
    Robot& r = w.RobotArray[static_cast<size_t>(t)];
    r = Robot{};
    r.exist = kTrue;
    r.nrg = 3000.0f;
    r.body = 1000.0f;
    r.pos.x = static_cast<float>(g.Range(0, 16000));
    r.pos.y = static_cast<float>(g.Range(0, 12000));
    r.aim = static_cast<float>(g.Range(0, 628)) / 100.0f;
    r.FName = "random" + std::to_string(t) + ".txt";
    // Takes one draw from g whatever the genome's length, so the robots' places and memory do not
    // change with genes.
    r.dna = RandomGenome(g.Next(), genes);
    for (int c = 1; c <= 1000; ++c) r.mem[static_cast<size_t>(c)] = static_cast<int16_t>(g.Chance(70) ? 0 : g.Range(-32000, 32000));
  }
  // Raised only: robots already in higher slots stay in the table.
  if (count > w.HighestRobotSlot) w.HighestRobotSlot = static_cast<int16_t>(count);
}

void FillWithGenomeFamilies(World& w, int count, uint64_t seed, int genes, int ancestors) {
  FillWithRandomGenomes(w, count, seed, genes);
  if (ancestors < 1) ancestors = 1;
  SceneRng g{seed ^ 0x5DEECE66Dull};
  std::vector<DNAArray> roots;
  for (int a = 0; a < ancestors; ++a) roots.push_back(RandomGenome(g.Next(), genes));
  // count was cut to kMaxRobots only inside the call above, so HighestRobotSlot limits the walk
  // here.
  for (int t = 1; t <= w.HighestRobotSlot && t <= count; ++t) {
    DNAArray d = roots[static_cast<size_t>(g.Range(0, ancestors - 1))];
    const int changes = g.Range(1, 3);
    for (int c = 0; c < changes && d.size() > 2; ++c) {
      // Leaves out the placeholder and the end token: 10 tokens allow 1..8. With two tokens there
      // is nothing between them, hence the size test.
      DNAToken& tok = d[static_cast<size_t>(g.Range(1, static_cast<int>(d.size()) - 2))];
      // A pick of another type changes nothing, so a copy may equal its ancestor.
      if (tok.type == 0) tok.value = static_cast<int16_t>(SomeNumber(g));  // a value, as point mutations mostly do
    }
    w.RobotArray[static_cast<size_t>(t)].dna = std::move(d);
  }
}

void FillWithShapesAndTeleporters(World& w, uint64_t seed, int robots) {
  // Goes before the fill, which sets costs and a field size that the defaults could otherwise
  // replace.
  SetStartupDefaults(w.SimOpts);
  w.SimOpts.DriftRate = 20;
  w.SimOpts.HorizontalDrift = kTrue;
  w.SimOpts.VerticalDrift = kTrue;
  w.SimOpts.ShapesVisible = kTrue;
  FillWithRandomGenomes(w, robots, seed, 8);
  for (int t = 1; t <= w.HighestRobotSlot; ++t) {
    Robot& r = w.RobotArray[static_cast<size_t>(t)];
    r.radius = 60.0f;
    r.mass = 1.0f;
    r.veg = t % 4 == 0 ? kTrue : kFalse;
  }

  SceneRng g{seed ^ 0x7E1E9047ull};
  // Black shapes take no colour draw from the world; their colours come from the scene.
  w.SimOpts.ShapesBlack = kTrue;
  for (int k = 0; k < 6; ++k) {
    const float x = static_cast<float>(g.Range(0, 14000));
    const float y = static_cast<float>(g.Range(0, 10000));
    const int16_t o = AddObstacle(w, x, y, static_cast<float>(g.Range(300, 2000)),
                                  static_cast<float>(g.Range(300, 2000)));
    if (o > 0) w.ObstacleArray[static_cast<size_t>(o)].color = g.Range(0, 0xFFFFFF);
  }
  MakeTrashCompactor(w);
  w.SimOpts.ShapesBlack = kFalse;

  struct Kind {
    Bool16 inbound, outbound, intrasim, drift;
    float size;
    const char* path;
  };
  const Kind kinds[] = {{kFalse, kFalse, kTrue, kTrue, 300.0f, ""},
                        {kTrue, kFalse, kFalse, kFalse, 500.0f, "&#\\exchange\\in"},
                        {kFalse, kTrue, kFalse, kTrue, 400.0f, "&#\\exchange\\out"}};
  for (const Kind& kind : kinds) {
    if (w.TeleporterCount >= kMaxTeleporters) break;
    // Slots are taken from 1 up, as the count is raised before it serves as the index.
    w.TeleporterCount = static_cast<int16_t>(w.TeleporterCount + 1);
    Teleporter& t = w.TeleporterArray[static_cast<size_t>(w.TeleporterCount)];
    t = Teleporter{};
    t.exists = kTrue;
    t.position = Vector{static_cast<float>(g.Range(1000, 13000)), static_cast<float>(g.Range(1000, 9000)), 0.0f};
    t.color = 0xFFFFFF;
    t.inbound = kind.inbound;
    t.outbound = kind.outbound;
    t.intrasim = kind.intrasim;
    t.driftx = kind.drift;
    t.drifty = kind.drift;
    t.teleportvegs = kTrue;
    t.teleportcorpses = kTrue;
    t.teleportheterotrophs = kind.outbound != kFalse ? kFalse : kTrue;
    t.highlight = kTrue;
    t.path = kind.path;
    t.pollperiod = 10;
    t.botsperpoll = 10;
    t.pollcountdown = 10;
    SetTeleporterSize(w, w.TeleporterCount, kind.size);
  }
  w.Active = kTrue;
  // Last, so the copy holds the settled options, such as ShapesBlack switched off again.
  CopyLiveToWorking(w);
}

}  // namespace engine::scenes
