// simrun: runs a world without a window. Options are described by `simrun --help`.
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <pthread.h>
#include <signal.h>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include "dna/interpreter.h"
#include "dna/mutations.h"
#include "dna/tokenizer.h"
#include "engine/cycle.h"
#include "engine/digest.h"
#include "engine/sim_control.h"
#include "model/memory_map.h"
#include "model/numeric.h"
#include "model/random.h"
#include "model/settings.h"
#include "model/spatial.h"
#include "model/world.h"
#include "options/species.h"
#include "platform/prompt.h"
#include "storage/binio.h"
#include "storage/paths.h"
#include "storage/settings_file.h"
#include "storage/sim_file.h"
#include "tools/simrun/contest_run.h"

namespace fs = std::filesystem;

namespace {

const char* const kUsage =
    "usage: simrun [options]\n"
    "  --main-dir DIR            program folder (default: a new temporary folder, removed at exit)\n"
    "  --field W H               field size in twips (default 16000 12000)\n"
    "  --seed N                  the simulation's user seed (default 1)\n"
    "  --species FILE[:QTY[:NRG[:veg]]]   a species from a DNA text file (repeatable)\n"
    "  --robot FILE@X,Y[,AIM]    one robot from a DNA text file at (X, Y), heading AIM (repeatable)\n"
    "  --load FILE.sim           start from a simulation file (the other options add to it)\n"
    "  --settings FILE.set       read a settings file before the world starts (--field and --seed override it)\n"
    "  --save-settings FILE.set  write the live settings at the end\n"
    "  --no-mutations            switch mutations off for every species and robot\n"
    "  --plain                   use the plain algorithms instead of the accelerated ones\n"
    "  --threads N               threads for the work that runs side by side (default 0: one per processor\n"
    "                            core; 1: everything on one thread); the results are the same for every N\n"
    "  --cycles N                cycles to run (default 0); with --contest or --league, in all rounds together\n"
    "  --warmup N                cycles run before the --cycles ones and left out of --bench (default 0)\n"
    "  --contest ROUNDS          a contest of ROUNDS rounds between the non-vegetable species, each round a new\n"
    "                            start of the simulation; prints \"round K NAME\" for each round won and\n"
    "                            \"result KIND: TEXT\" for the results window's result; ends once it is decided\n"
    "  --max-rounds-to-draw N    a drawn contest ends once its rounds reach 10 and exceed N, a league match\n"
    "                            going to its defender (default 0: never)\n"
    "  --league NAME             plays the league NAME (table MAIN-DIR/Leagues/NAMEleaguetable.txt) with the\n"
    "                            non-vegetable species as challengers, a contest per match; prints\n"
    "                            \"match CHALLENGER DEFENDER\" and \"won NAME\" for each match and, at the end,\n"
    "                            \"rank N NAME\" per entrant and \"league finished\" once it has finished\n"
    "  --rerun-league            the league's own entrants challenge again instead of the species\n"
    "  --yes                     answer every question with Yes (or OK) instead of No (or Cancel)\n"
    "  --robots                  one line per live robot\n"
    "  --mem SLOT                the robot's non-zero memory cells, after a line \"robot SLOT\" (repeatable)\n"
    "  --dna SLOT                the robot's DNA in the file form of the DNA listing\n"
    "  --save FILE.sim           write a simulation file at the end\n"
    "  --digest                  a hash of the world state\n"
    "  --bench                   cycles/s, robot-cycles/s and cpu-robot-cycles/s (per second of processor\n"
    "                            time) of the cycles run, and the DNAs decoded and robots born in them\n";

struct SpeciesArg {
  std::string file;
  int qty = 1;
  int nrg = 3000;
  bool veg = false;
};

struct RobotArg {
  std::string file;
  float x = 0, y = 0, aim = 0;
};

struct Options {
  std::optional<std::string> mainDir;
  int32_t fieldW = 16000, fieldH = 12000;
  bool fieldGiven = false;
  int32_t seed = 1;
  bool seedGiven = false;
  std::vector<SpeciesArg> species;
  std::vector<RobotArg> robots;
  bool noMutations = false;
  bool plain = false;
  int threads = 0;
  long long cycles = 0;
  long long warmup = 0;
  bool listRobots = false;
  std::vector<int> memSlots;
  std::vector<int> dnaSlots;
  bool digest = false;
  bool bench = false;
  std::optional<std::string> load;
  std::optional<std::string> save;
  std::optional<std::string> settings;
  std::optional<std::string> saveSettings;
  simrun::ContestArgs contest;
  bool yes = false;
};

struct UsageError {
  std::string text;
};

bool ParseInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}

bool ParseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

long long IntArg(const std::string& opt, const std::string& v, long long lo, long long hi) {
  long long n = 0;
  if (!ParseInt(v, n) || n < lo || n > hi) throw UsageError{"bad value for " + opt + ": " + v};
  return n;
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t p = s.find(sep, start);
    parts.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return parts;
}

Options Parse(int argc, char** argv) {
  Options o;
  auto need = [&](int& i, const std::string& opt) -> std::string {
    if (i + 1 >= argc) throw UsageError{"missing value for " + opt};
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--main-dir") {
      o.mainDir = need(i, a);
    } else if (a == "--field") {
      o.fieldW = static_cast<int32_t>(IntArg(a, need(i, a), 1, 2000000000));
      o.fieldH = static_cast<int32_t>(IntArg(a, need(i, a), 1, 2000000000));
      o.fieldGiven = true;
    } else if (a == "--seed") {
      o.seed = static_cast<int32_t>(IntArg(a, need(i, a), INT32_MIN, INT32_MAX));
      o.seedGiven = true;
    } else if (a == "--species") {
      std::vector<std::string> p = Split(need(i, a), ':');
      SpeciesArg s;
      s.file = p[0];
      if (p.size() > 4 || s.file.empty()) throw UsageError{"bad value for --species"};
      if (p.size() > 1) s.qty = static_cast<int>(IntArg(a, p[1], 0, 32767));
      if (p.size() > 2) s.nrg = static_cast<int>(IntArg(a, p[2], -32768, 32767));
      if (p.size() > 3) {
        if (p[3] != "veg") throw UsageError{"bad value for --species: " + p[3]};
        s.veg = true;
      }
      o.species.push_back(s);
    } else if (a == "--robot") {
      const std::string v = need(i, a);
      const size_t at = v.rfind('@');
      if (at == std::string::npos || at == 0) throw UsageError{"bad value for --robot: " + v};
      RobotArg r;
      r.file = v.substr(0, at);
      std::vector<std::string> p = Split(v.substr(at + 1), ',');
      if (p.size() < 2 || p.size() > 3 || !ParseFloat(p[0], r.x) || !ParseFloat(p[1], r.y) ||
          (p.size() == 3 && !ParseFloat(p[2], r.aim)))
        throw UsageError{"bad value for --robot: " + v};
      o.robots.push_back(r);
    } else if (a == "--no-mutations") {
      o.noMutations = true;
    } else if (a == "--plain") {
      o.plain = true;
    } else if (a == "--threads") {
      o.threads = static_cast<int>(IntArg(a, need(i, a), 0, 1024));
    } else if (a == "--cycles") {
      o.cycles = IntArg(a, need(i, a), 0, 1000000000000LL);
    } else if (a == "--warmup") {
      o.warmup = IntArg(a, need(i, a), 0, 1000000000000LL);
    } else if (a == "--robots") {
      o.listRobots = true;
    } else if (a == "--mem") {
      o.memSlots.push_back(static_cast<int>(IntArg(a, need(i, a), 1, model::kRobotSlots - 1)));
    } else if (a == "--dna") {
      o.dnaSlots.push_back(static_cast<int>(IntArg(a, need(i, a), 1, model::kRobotSlots - 1)));
    } else if (a == "--digest") {
      o.digest = true;
    } else if (a == "--bench") {
      o.bench = true;
    } else if (a == "--load") {
      o.load = need(i, a);
    } else if (a == "--save") {
      o.save = need(i, a);
    } else if (a == "--settings") {
      o.settings = need(i, a);
    } else if (a == "--save-settings") {
      o.saveSettings = need(i, a);
    } else if (a == "--contest") {
      o.contest.rounds = static_cast<int>(IntArg(a, need(i, a), 0, 32767));
    } else if (a == "--max-rounds-to-draw") {
      o.contest.maxRoundsToDraw = static_cast<int>(IntArg(a, need(i, a), 0, 32767));
    } else if (a == "--league") {
      o.contest.league = need(i, a);
      if (o.contest.league->empty()) throw UsageError{"No league name.  League must have a name."};
    } else if (a == "--rerun-league") {
      o.contest.rerunLeague = true;
    } else if (a == "--yes") {
      o.yes = true;
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else {
      throw UsageError{"unknown option " + a};
    }
  }
  if (o.contest.Plays() && o.warmup > 0) throw UsageError{"--warmup is for plain runs, not --contest or --league"};
  if (o.contest.Plays() && o.load) throw UsageError{"--contest and --league start a new simulation, not --load"};
  if (o.contest.league && !o.robots.empty()) throw UsageError{"--league takes its species from --species, not --robot"};
  return o;
}

// A file argument as the shell user means it: relative to the working folder.
std::string FromWorkingFolder(const std::string& native) {
  std::error_code ec;
  const fs::path p = fs::absolute(native, ec);
  return ec ? native : p.string();
}

// Native path to the stored form the path routines expect.
std::string StoredForm(const std::string& native) {
  std::string s = native;
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

std::string FloatText(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// A failure of the run that is reported in one line and ends it with status 1.
struct InputError {
  std::string text;
};

// A new species for a DNA file, made as the species tab's "add" makes one, in the settings
// in force. Returns its index.
int AddSpecies(model::World& w, const std::string& nativePath) {
  model::SimOptions& o = w.SimOpts;
  if (o.SpeciesCount >= model::kSpeciesSlots) throw InputError{"too many species"};
  std::optional<model::SpeciesRecord> s = options::NewSpeciesRecord(w, StoredForm(nativePath));
  if (!s) throw std::runtime_error("the file cannot be read");
  const int n = o.SpeciesCount;
  o.Specie[static_cast<size_t>(n)] = std::move(*s);
  o.SpeciesCount = static_cast<int16_t>(n + 1);
  return n;
}

int FindSpecies(const model::World& w, const std::string& name) {
  for (int k = 0; k < w.SimOpts.SpeciesCount && k < model::kSpeciesSlots; ++k)
    if (w.SimOpts.Specie[static_cast<size_t>(k)].Name == name) return k;
  return -1;
}

std::string BaseName(const std::string& stored) {
  const size_t cut = stored.rfind('\\');
  return cut == std::string::npos ? stored : stored.substr(cut + 1);
}

// Runs a step that reads or writes the file given as `given`; any failure of it becomes an
// input error that names the file ("cannot read DNA file x.txt: <what is wrong>"), so no
// failure leaves the run without saying which file it came from.
template <class F>
auto OnFile(const std::string& doing, const std::string& given, F&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const InputError&) {
    throw;
  } catch (const storage::FileError& e) {
    throw InputError{doing + " " + given + ": " + e.Problem()};
  } catch (const std::bad_alloc&) {
    throw InputError{doing + " " + given + ": not enough memory"};
  } catch (const std::exception& e) {
    throw InputError{doing + " " + given + ": " + e.what()};
  }
}

// An input error when the file at the native path cannot be read as a file of its kind: missing,
// no regular file, larger than the kind's limit. Nothing of the file is read.
void CheckInputFile(const std::string& doing, const std::string& given, const std::string& native, size_t limit) {
  OnFile(doing, given, [&] { (void)storage::ByteReader::OpenFile(native, limit); });
}

void CheckDnaFile(const std::string& given, const std::string& native) {
  CheckInputFile("cannot read DNA file", given, native, storage::kDnaFileLimit);
}

int LiveRobots(const model::World& w) {
  int n = 0;
  for (int t = 1; t <= w.HighestRobotSlot; ++t) n += w.RobotArray[static_cast<size_t>(t)].exist ? 1 : 0;
  return n;
}

// After a placement fell short of `asked` robots: an error when the table is why.
void CheckTableRoom(const model::World& w, long long asked) {
  const int live = LiveRobots(w);
  if (live >= model::kMaxRobots && asked > live) {
    throw InputError{"the robot table is full: " + std::to_string(asked) + " robots were asked for, " +
                     std::to_string(model::kMaxRobots) + " fit"};
  }
}

// ---- the steps of a run ----

// The world as start-up leaves it, with the settings file, the loaded simulation, the field and
// the seed of the command line.
void StartWorld(model::World& w, const Options& opt) {
  engine::PrepareFieldWindow(w);
  // The program's start loads the options dialog with the field window, and the dialog takes the
  // live settings the field window prepared into the working copy (the mutation multiplier 1,
  // which a simulation saved by this run holds); then the built-in defaults.
  model::CopyLiveToWorking(w);
  model::SetStartupDefaults(w.TmpOtps);
  // As start-up reads the settings of the last exit: into the working copy, then in force.
  if (opt.settings) {
    const std::string native = FromWorkingFolder(*opt.settings);
    const std::string doing = "cannot read settings file";
    CheckInputFile(doing, *opt.settings, native, storage::kTextFileLimit);
    if (OnFile(doing, *opt.settings, [&] { return storage::ReadSett(w, StoredForm(native)); }) !=
        storage::SettingsRead::Read)
      throw InputError{doing + " " + *opt.settings};
  }
  model::CopyWorkingToLive(w);
  model::SimOptions& o = w.SimOpts;
  if (opt.load) {
    OnFile("cannot load simulation file", *opt.load,
           [&] { storage::LoadSimulation(w, StoredForm(FromWorkingFolder(*opt.load))); });
  } else if (!opt.settings || opt.fieldGiven) {
    o.FieldWidth = opt.fieldW;
    o.FieldHeight = opt.fieldH;
  }
  if (!opt.settings || opt.seedGiven) {
    o.UseUserSeed = model::kTrue;
    o.UserSeedValue = opt.seed;
  }
}

// What the command line adds to the species table: its species, and a species for every single
// robot whose file has none.
struct AddedSpecies {
  int firstNewSpecies = 0;         // the first species of the command line
  int loadedRobots = 0;            // live robots of a loaded world
  std::vector<int> robotSpecies;   // the species of each single robot
};

AddedSpecies AddSpeciesOfTheCommandLine(model::World& w, const Options& opt) {
  model::SimOptions& o = w.SimOpts;
  AddedSpecies added;
  added.firstNewSpecies = o.SpeciesCount;
  added.loadedRobots = LiveRobots(w);
  for (const SpeciesArg& a : opt.species) {
    const std::string native = FromWorkingFolder(a.file);
    CheckDnaFile(a.file, native);
    model::SpeciesRecord& s =
        o.Specie[static_cast<size_t>(OnFile("cannot read DNA file", a.file, [&] { return AddSpecies(w, native); }))];
    s.Qty = static_cast<int16_t>(a.qty);
    s.StartNrg = static_cast<int16_t>(a.nrg);
    s.Veg = model::ToBool16(a.veg);
  }
  for (const RobotArg& a : opt.robots) {
    const std::string native = FromWorkingFolder(a.file);
    CheckDnaFile(a.file, native);
    int k = FindSpecies(w, BaseName(StoredForm(native)));
    if (k < 0) {
      k = OnFile("cannot read DNA file", a.file, [&] { return AddSpecies(w, native); });
      o.Specie[static_cast<size_t>(k)].Qty = 0;
    }
    added.robotSpecies.push_back(k);
  }
  if (opt.noMutations)
    for (auto& s : o.Specie) s.Mutables.MutEnabled = model::kFalse;

  return added;
}

// Starts the simulation (or resumes the loaded one) with the single robots and the species'
// robots placed; an input error when a file could not be read or the table has no room. A
// contest starts it again for every round; its species are checked at the first start only,
// and a league's not at all, since its matches take their species from the ladder.
void PlaceRobots(model::World& w, const Options& opt, const AddedSpecies& added, bool firstStart = true) {
  model::SimOptions& o = w.SimOpts;
  const int firstNewSpecies = added.firstNewSpecies;
  const std::vector<int>& robotSpecies = added.robotSpecies;
  std::string failed;
  bool tableFull = false;
  auto placeRobots = [&](model::World& ww) {
    for (size_t i = 0; i < opt.robots.size() && failed.empty(); ++i) {
      const int16_t slot = engine::InsertSpeciesRobot(ww, robotSpecies[i]);
      if (slot < 0) {
        failed = opt.robots[i].file;
        tableFull = LiveRobots(ww) >= model::kMaxRobots;
        break;
      }
      model::Robot& r = ww.RobotArray[static_cast<size_t>(slot)];
      r.pos.x = opt.robots[i].x;
      r.pos.y = opt.robots[i].y;
      r.aim = opt.robots[i].aim;
      r.aimVector.x = std::cos(r.aim);
      r.aimVector.y = std::sin(r.aim);
      const int16_t cell = static_cast<int16_t>(model::RoundToInt32(r.aim * 200.0f));
      r.mem[model::cells::kAim] = cell;
      r.mem[model::cells::kSetAim] = cell;
    }
  };
  // The robots asked for: those of the loaded world, the single robots and the species'.
  long long asked = static_cast<long long>(opt.robots.size());
  if (opt.load) {
    engine::ResumeLoadedSimulation(w);
    placeRobots(w);
    // Species added to a loaded world bring their robots now, as the insertion places them.
    asked += added.loadedRobots;
    for (int k = firstNewSpecies; k < firstNewSpecies + static_cast<int>(opt.species.size()); ++k) {
      asked += o.Specie[static_cast<size_t>(k)].Qty;
      for (int q = 0; q < o.Specie[static_cast<size_t>(k)].Qty && failed.empty(); ++q) {
        if (engine::InsertSpeciesRobot(w, k) < 0) break;
      }
    }
  } else {
    for (int k = 0; k < o.SpeciesCount && k < model::kSpeciesSlots; ++k) asked += o.Specie[static_cast<size_t>(k)].Qty;
    engine::StartSimulation(w, placeRobots);
    engine::AskAboutVegEnergy(w);
  }
  if (!failed.empty()) {
    if (tableFull) CheckTableRoom(w, asked);
    throw InputError{"cannot read DNA file " + failed};
  }
  CheckTableRoom(w, asked);
  for (size_t i = 0; firstStart && !opt.contest.league && i < opt.species.size(); ++i) {
    const model::SpeciesRecord& s = o.Specie[static_cast<size_t>(firstNewSpecies) + i];
    if (s.Qty > 0 && !s.Native) throw InputError{"cannot read DNA file " + opt.species[i].file};
  }
  if (opt.noMutations)
    for (int t = 1; t <= w.HighestRobotSlot; ++t) w.RobotArray[static_cast<size_t>(t)].Mutables.MutEnabled = model::kFalse;

}

// The cycles asked for, timed, with the robot-cycles run.
struct Timing {
  long long cycles = 0;
  long long robotCycles = 0;
  double secs = 0.0;
  double cpuSecs = 0.0;  // processor time of the process (all its threads): steadier than secs on a busy machine
  uint64_t decodes = 0;  // decoded DNA forms built during the timed cycles
  long long births = 0;  // robots born during them, each a new DNA in its slot
  int64_t looksWorked = 0;  // looks worked out ahead on the worker threads during them
  int64_t looksTaken = 0;   // those the eyes took
};

// The processor time the process has used, its worker threads included, in seconds.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Timing RunCycles(model::World& w, const Options& opt) {
  Timing timing;
  // The warm-up lets a run reach its steady state (shots in flight, bodies grown) before
  // anything is timed.
  for (long long c = 0; c < opt.warmup; ++c) engine::SimCycle(w);
  timing.cycles = opt.cycles;
  const uint64_t decodes = w.DecodedDnaCounts.builds;
  const long long born = w.SimOpts.TotalBorn;
  const int64_t worked = w.Spatial.watch.worked;
  const int64_t taken = w.Spatial.watch.taken;
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = ProcessCpuSeconds();
  for (long long c = 0; c < opt.cycles; ++c) {
    for (int t = 1; t <= w.HighestRobotSlot; ++t)
      if (w.RobotArray[static_cast<size_t>(t)].exist) ++timing.robotCycles;
    engine::SimCycle(w);
  }
  timing.secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  timing.cpuSecs = ProcessCpuSeconds() - c0;
  timing.decodes = w.DecodedDnaCounts.builds - decodes;
  timing.births = w.SimOpts.TotalBorn - born;
  timing.looksWorked = w.Spatial.watch.worked - worked;
  timing.looksTaken = w.Spatial.watch.taken - taken;

  return timing;
}

// A contest or a league: the simulation starts again for every round, in one driver loop, for
// at most the cycles asked for in all.
Timing RunContest(model::World& w, const Options& opt, const AddedSpecies& added, simrun::ContestPrinter& printer) {
  Timing timing;
  simrun::BeginContest(w, opt.contest);
  bool first = true;
  const auto t0 = std::chrono::steady_clock::now();
  const simrun::Played played = simrun::PlayContest(w, opt.contest, opt.cycles, [&] {
        PlaceRobots(w, opt, added, first);
        first = false;
      },
      printer);
  timing.secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  timing.cycles = played.cycles;
  timing.robotCycles = played.robotCycles;
  return timing;
}

// The robot lines, memory cells and DNA listings asked for.
void PrintRobots(model::World& w, const Options& opt) {
  if (opt.listRobots) {
    for (int t = 1; t <= w.HighestRobotSlot; ++t) {
      const model::Robot& r = w.RobotArray[static_cast<size_t>(t)];
      if (!r.exist) continue;
      std::printf("%d\t%d\t%s\t%s\t%s\t%s\t%s\t%s\t%d\t%d\t%d\t%d\t%d\n", t, r.uniqueId, r.FName.c_str(),
                  FloatText(r.pos.x).c_str(), FloatText(r.pos.y).c_str(), FloatText(r.aim).c_str(),
                  FloatText(r.nrg).c_str(), FloatText(r.body).c_str(), r.age, r.mut, r.DnaLen, r.veg ? 1 : 0,
                  r.corpse ? 1 : 0);
    }
  }
  for (int slot : opt.memSlots) {
    const model::Robot& r = w.RobotArray[static_cast<size_t>(slot)];
    std::printf("robot %d\n", slot);
    for (int c = 1; c <= 1000; ++c)
      if (r.mem[static_cast<size_t>(c)] != 0) std::printf("%d\t%d\n", c, r.mem[static_cast<size_t>(c)]);
  }
  for (int slot : opt.dnaSlots) {
    const std::string text = dna::DetokenizeDNA(w, slot, true);
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (!text.empty() && text.back() != '\n') std::fputc('\n', stdout);
  }
}

// The simulation and settings files asked for.
void SaveFiles(model::World& w, const Options& opt) {
  if (opt.save) {
    OnFile("cannot save simulation file", *opt.save,
           [&] { storage::SaveSimulation(w, StoredForm(FromWorkingFolder(*opt.save))); });
  }
  if (opt.saveSettings) {
    model::CopyLiveToWorking(w);
    const std::string doing = "cannot save settings file";
    if (!OnFile(doing, *opt.saveSettings,
                [&] { return storage::savesett(w, StoredForm(FromWorkingFolder(*opt.saveSettings))); }))
      throw InputError{doing + " " + *opt.saveSettings};
  }
}

// The digest and speed lines asked for.
void PrintSums(model::World& w, const Options& opt, const Timing& timing) {
  if (opt.digest) std::printf("digest %016llx\n", static_cast<unsigned long long>(engine::WorldDigest(w)));
  if (opt.bench) {
    const double s = timing.secs > 0 ? timing.secs : 1e-9;
    std::printf("cycles/s %.6g\n", static_cast<double>(timing.cycles) / s);
    std::printf("robot-cycles/s %.6g\n", static_cast<double>(timing.robotCycles) / s);
    // The same per second of processor time, which leaves out the time other jobs took the core.
    if (timing.cpuSecs > 0) std::printf("cpu-robot-cycles/s %.6g\n", static_cast<double>(timing.robotCycles) / timing.cpuSecs);
    // A DNA is decoded again only after it changed: without mutations, once per birth.
    std::printf("dna-decodes %llu births %lld\n", static_cast<unsigned long long>(timing.decodes), timing.births);
    std::printf("threads %d looks-ahead %lld taken %lld\n", w.Workers.Threads(),
                static_cast<long long>(timing.looksWorked), static_cast<long long>(timing.looksTaken));
  }
}

int Run(const Options& opt, const std::string& mainDir) {
  static model::World world;  // large: kept off the stack
  model::World& w = world;
  platform::StderrPrompt plainPrompt;
  simrun::YesPrompt yesPrompt;
  w.prompt = opt.yes ? &yesPrompt : &plainPrompt;
  simrun::ContestPrinter contestHooks(w);
  if (opt.contest.Plays()) w.hooks = &contestHooks;
  w.MainDir = StoredForm(mainDir);
  w.UsePlainInterpreter = opt.plain;
  model::SetAccelerated(w, !opt.plain);
  w.Workers.SetThreads(opt.threads);

  StartWorld(w, opt);
  const AddedSpecies added = AddSpeciesOfTheCommandLine(w, opt);
  Timing timing;
  if (opt.contest.Plays()) {
    timing = RunContest(w, opt, added, contestHooks);
  } else {
    PlaceRobots(w, opt, added);
    timing = RunCycles(w, opt);
  }
  PrintRobots(w, opt);
  SaveFiles(w, opt);
  PrintSums(w, opt, timing);
  return 0;
}

// The signals that end a run from outside: Ctrl-C, kill, a closed terminal.
sigset_t EndingSignals() {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGINT);
  sigaddset(&s, SIGTERM);
  sigaddset(&s, SIGHUP);
  return s;
}

// A thread that waits for one of the (blocked) signals, removes the temporary program folder
// and then ends the process by that signal, as it would have ended without the watch.
void RemoveOnSignal(const std::string& folder, const sigset_t& signals) {
  std::thread([folder, signals] {
    int sig = 0;
    if (sigwait(&signals, &sig) != 0) return;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    std::signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(sig);
    _exit(128 + sig);
  }).detach();
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  try {
    opt = Parse(argc, argv);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "simrun: %s\n%s", e.text.c_str(), kUsage);
    return 2;
  }
  std::string mainDir;
  bool temporary = false;
  std::error_code ec;
  if (opt.mainDir) {
    mainDir = fs::absolute(*opt.mainDir, ec).string();
  } else {
    // The signals are held from before the folder exists, so none can end the run between
    // its making and the watch that removes it.
    const sigset_t signals = EndingSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string templ = (base / "simrun-XXXXXX").string();
    const char* made = mkdtemp(templ.data());
    if (made == nullptr) {
      std::fprintf(stderr, "simrun: cannot create a temporary program folder\n");
      return 1;
    }
    mainDir = made;
    temporary = true;
    RemoveOnSignal(mainDir, signals);
  }
  int rc = 0;
  try {
    rc = Run(opt, mainDir);
  } catch (const InputError& e) {
    std::fprintf(stderr, "simrun: %s\n", e.text.c_str());
    rc = 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "simrun: %s\n", e.what());
    rc = 1;
  }
  std::fflush(stdout);
  if (temporary) fs::remove_all(mainDir, ec);
  return rc;
}
