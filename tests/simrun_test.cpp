/*
 * Runs the headless runner as a separate process and checks its exit status, its output and the
 * files it leaves behind. Each test gets a fresh temporary folder with a small robot in it, builds
 * a command line, passes it to RunSimrun and compares the returned status and text. The signal
 * test instead spawns the runner directly, because it needs the runner's own process id. Status 2
 * stands for wrong arguments, 1 for input or output that failed and 0 for success. Some tests also
 * use the storage code in this process, to write settings files for the runner or to read back
 * what it saved.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/settings.h"
#include "model/world.h"
#include "storage/binio.h"
#include "storage/paths.h"
#include "storage/settings_file.h"
#include "storage/sim_file.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  // Stays -1 when the command could not be started, so a test that expects 0, 1 or 2 fails instead
  // of passing by accident.
  int status = -1;
  std::string out;
};

// Runs the headless runner with `args` in the working folder `cwd` (when given); standard error
// is dropped, or kept after standard output.
Result RunSimrun(const std::string& args, const std::string& cwd = "", bool keepErrors = false) {
  Result r;
  // The text goes through the shell: `args` is split at spaces and its quotes are honoured, which
  // is how the usage test passes an empty argument with --league "". Paths put into `args` must
  // therefore hold no spaces. The && keeps the runner from starting in the wrong folder when cd
  // fails.
  const std::string cmd = (cwd.empty() ? std::string() : "cd '" + cwd + "' && ") + VZ_SIMRUN + " " + args +
                          (keepErrors ? " 2>&1" : " 2>/dev/null");
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  // The output has been read to its end by now. Waiting first could block for good, with the
  // runner stuck on a full pipe.
  const int st = pclose(p);
  // This is the status of the shell, which passes on the runner's exit status.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class Simrun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = vztest::MakeTempDir("simrun-test");
    fs::create_directories(dir_);
    // Writes two cells of its own every cycle and counts cycles in a third.
    std::ofstream(dir_ / "writer.txt") << "' a robot that writes its own cells\n"
                                          "cond\nstart\n777 960 store\n-5 961 store\n962 inc\nstop\n";
  }
  void TearDown() override {
    std::error_code ec;
    // The error code overload does not throw, so a folder that cannot be removed does not fail the
    // test.
    fs::remove_all(dir_, ec);
  }
  // A path inside the test's folder, for runs that are given no working folder. Runs with `cwd`
  // set to dir_ can use the bare name.
  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// Status 2 must be told apart from the 1 of a file that cannot be read. The list covers unknown
// options, missing or malformed values, and options that exclude each other, such as --contest
// with --load.
TEST_F(Simrun, UsageErrorsExitWithTwo) {
  for (const char* args : {"--bogus", "--cycles", "--cycles -3", "--field 100", "--seed x", "--robot a.txt",
                           "--species a.txt:x", "--species a.txt:1:2:herb", "--load", "--save", "--settings",
                           "--save-settings", "--contest -1", "--league \"\"", "--contest 5 --load x.sim",
                           "--league cup --robot a.txt@1,1", "--max-rounds-to-draw x"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(RunSimrun(args).status, 2);
  }
}

TEST_F(Simrun, UnreadableDnaFileExitsWithOne) {
  EXPECT_EQ(RunSimrun("--species " + File("nothere.txt")).status, 1);
  EXPECT_EQ(RunSimrun("--robot " + File("nothere.txt") + "@100,100").status, 1);
}

TEST_F(Simrun, FilesAreFoundFromTheWorkingFolder) {
  // The program folder holds a robot of the same name that must never stand in for it.
  fs::create_directories(dir_ / "main" / "robots");
  fs::create_directories(dir_ / "sub");
  // The three files named same.txt differ only in the value they store in cell 970, so that cell
  // tells which one was read: 111 from the program folder, 222 from the working folder, 333 from
  // its subfolder.
  std::ofstream(dir_ / "main" / "robots" / "same.txt") << "cond\nstart\n111 970 store\nstop\n";
  std::ofstream(dir_ / "same.txt") << "cond\nstart\n222 970 store\nstop\n";
  std::ofstream(dir_ / "sub" / "same.txt") << "cond\nstart\n333 970 store\nstop\n";
  std::ofstream(dir_ / "main" / "robots" / "only-there.txt") << "cond\nstart\n444 970 store\nstop\n";
  const std::string main = " --main-dir " + File("main");
  struct Case {
    std::string args;
    int cell;
  };
  const Case cases[] = {
      {"--robot same.txt@500,500", 222},
      {"--species same.txt:1", 222},
      {"--robot sub/same.txt@500,500", 333},
      {"--species ./sub/same.txt", 333},
      {"--robot ../" + dir_.filename().string() + "/same.txt@500,500", 222},
  };
  for (const Case& c : cases) {
    // One cycle is enough for the robot to run its store once, and --mem 1 then prints the cell.
    // For the first case the output must hold a line with 970, a tab and 222.
    const Result r = RunSimrun(c.args + main + " --cycles 1 --mem 1", dir_.string());
    ASSERT_EQ(r.status, 0) << c.args;
    EXPECT_NE(r.out.find("970\t" + std::to_string(c.cell) + "\n"), std::string::npos) << c.args << "\n" << r.out;
  }
  // A bare name is not looked up in the program folder's robots folder.
  const Result missing = RunSimrun("--species only-there.txt" + main, dir_.string(), true);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "simrun: cannot read DNA file only-there.txt: File not found\n");
  // Saved and loaded by a relative name, in the working folder.
  ASSERT_EQ(RunSimrun("--species same.txt:2 --save saved.sim" + main, dir_.string()).status, 0);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "saved.sim"));
  EXPECT_FALSE(fs::exists(dir_ / "main" / "saved.sim"));
  const Result loaded = RunSimrun("--load saved.sim --robots" + main, dir_.string());
  EXPECT_EQ(loaded.status, 0);
  EXPECT_NE(loaded.out.find("same.txt"), std::string::npos);
}

TEST_F(Simrun, InputsThatCannotBeLoadedSayWhatIsWrong) {
  fs::create_directories(dir_ / "folder.sim");
  // Nothing ever opens this pipe for writing, so a runner that opened it for plain reading would
  // wait for ever and hang the test.
  ASSERT_EQ(::mkfifo(File("pipe.sim").c_str(), 0600), 0);
  ASSERT_EQ(RunSimrun("--robot writer.txt@300,300 --save whole.sim", dir_.string()).status, 0);
  std::ifstream in(dir_ / "whole.sim", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The cut works only while a saved simulation is longer than 1000 bytes; a shorter one would be
  // copied whole and would load.
  std::ofstream(dir_ / "cut.sim", std::ios::binary) << whole.substr(0, 1000);
  // A valid start and then a hole of 64 GB: read, each would take its size in memory.
  for (const auto& [name, start] : {std::pair<std::string, std::string>{"vast.txt", "cond\nstart\nstop\nend\n"},
                                    {"vast.set", "-1\r\n"}}) {
    std::ofstream(dir_ / name, std::ios::binary) << start;
    // The stream above is a temporary, closed at the end of its statement, so the start is on disk
    // before the file is stretched. The added bytes read as zeros, and file systems with sparse
    // files store none of them.
    fs::resize_file(dir_ / name, uintmax_t{1} << 36);
  }
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"--load folder.sim", "cannot load simulation file folder.sim: Is a folder, not a file"},
      {"--load cut.sim", "cannot load simulation file cut.sim: The file ends early"},
      // Both end at once: the pipe is not waited on, the device not read.
      {"--load pipe.sim", "cannot load simulation file pipe.sim: Not a regular file"},
      {"--load /dev/zero", "cannot load simulation file /dev/zero: Not a regular file"},
      {"--species folder.sim", "cannot read DNA file folder.sim: Is a folder, not a file"},
      {"--robot pipe.sim@1,1", "cannot read DNA file pipe.sim: Not a regular file"},
      {"--robot writer.txt@1,1 --save folder.sim", "cannot save simulation file folder.sim: Is a folder, not a file"},
      // Refused at once, by name, before anything of them is read.
      {"--species vast.txt", "cannot read DNA file vast.txt: Too large for its kind (over 16 MB)"},
      {"--robot vast.txt@1,1", "cannot read DNA file vast.txt: Too large for its kind (over 16 MB)"},
      {"--settings vast.set", "cannot read settings file vast.set: Too large for its kind (over 4 MB)"},
      {"--settings nothere.set", "cannot read settings file nothere.set: File not found"},
  };
  for (const Case& c : cases) {
    const Result r = RunSimrun(c.args, dir_.string(), true);
    EXPECT_EQ(r.status, 1) << c.args;
    // Standard error is merged in and the whole text compared, so the message must be the only
    // thing printed on either stream.
    EXPECT_EQ(r.out, "simrun: " + c.message + "\n") << c.args;
  }
}

TEST_F(Simrun, EndedBySignalItRemovesItsTemporaryProgramFolder) {
  const fs::path tmp = dir_ / "tmp";
  fs::create_directories(tmp);
  const std::string tmpdir = "TMPDIR=" + tmp.string();
  const std::string writer = File("writer.txt");
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    // So many cycles that the run cannot end by itself before the signal comes.
    std::vector<std::string> args = {VZ_SIMRUN, "--species", writer + ":20", "--cycles", "1000000000"};
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must stay alive and unchanged until the
    // spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The environment holds nothing but TMPDIR, which sends the runner's temporary folder into
    // `tmp`, where the test can watch it.
    std::vector<char*> envp = {const_cast<char*>(tmpdir.c_str()), nullptr};
    pid_t pid = 0;
    // Started without a shell, so `pid` is the runner itself and the signal reaches it directly.
    ASSERT_EQ(posix_spawn(&pid, VZ_SIMRUN, nullptr, nullptr, argv.data(), envp.data()), 0);
    // Waits until the run has made its folder and is cycling.
    bool made = false;
    // Looks up to 500 times, 10 ms apart, so it gives up after about 5 seconds.
    for (int i = 0; i < 500 && !made; ++i) {
      made = !fs::is_empty(tmp);
      if (!made) usleep(10000);
    }
    // An EXPECT rather than an ASSERT: the test must go on to kill and wait for the process, or it
    // would be left running.
    EXPECT_TRUE(made);
    usleep(100000);
    kill(pid, sig);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The runner must die of the signal itself, not exit with a status of its own, so that its
    // parent can see why it ended.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    // Checked only after waitpid, when the removal can no longer be in progress. The next signal's
    // turn also relies on it, since it takes a non-empty `tmp` as the sign that its own run has
    // started.
    EXPECT_TRUE(fs::is_empty(tmp));
  }
}

TEST_F(Simrun, AFullRobotTableIsReportedAsSuch) {
  const Result r = RunSimrun("--species writer.txt:10000", dir_.string(), true);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "simrun: the robot table is full: 10000 robots were asked for, 9999 fit\n");
  // Exactly as many as fit is no error.
  EXPECT_EQ(RunSimrun("--species writer.txt:9999", dir_.string()).status, 0);
}

TEST_F(Simrun, RunsARobotAndShowsItsMemory) {
  const Result r = RunSimrun("--robot " + File("writer.txt") + "@3000,2000 --cycles 3 --mem 1 --robots");
  ASSERT_EQ(r.status, 0);
  // Looking up a cell that was not printed gives 0, which fails each of the comparisons below.
  std::map<int, int> cells;
  std::istringstream in(r.out);
  std::string line;
  std::string robotLine;
  std::vector<std::string> headers;
  // Sorts the lines into three kinds: block headers, pairs of cell and value, and the rest. A line
  // of --robots can also begin with two numbers, so one that names the writer is kept out of the
  // cells. Of the rest, the last line is kept.
  while (std::getline(in, line)) {
    int cell = 0, value = 0;
    if (line.rfind("robot ", 0) == 0)
      headers.push_back(line);
    else if (std::sscanf(line.c_str(), "%d\t%d", &cell, &value) == 2 && line.find("writer") == std::string::npos)
      cells[cell] = value;
    else
      robotLine = line;
  }
  EXPECT_EQ(cells[960], 777);
  EXPECT_EQ(cells[961], -5);
  // One inc per cycle, so 3 after three cycles.
  EXPECT_EQ(cells[962], 3);
  EXPECT_EQ(cells[341], 1);
  EXPECT_EQ(headers, std::vector<std::string>{"robot 1"});
  EXPECT_EQ(robotLine.rfind("1\t", 0), 0u) << robotLine;  // the robot takes slot 1
  EXPECT_NE(robotLine.find("\twriter.txt\t"), std::string::npos) << robotLine;
}

TEST_F(Simrun, EachMemoryBlockIsHeadedByItsSlot) {
  const Result r = RunSimrun("--robot " + File("writer.txt") + "@3000,2000 --robot " + File("writer.txt") +
                             "@6000,2000 --cycles 2 --mem 2 --mem 1");
  ASSERT_EQ(r.status, 0);
  const size_t second = r.out.find("robot 2\n");
  const size_t first = r.out.find("robot 1\n");
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(first, std::string::npos);
  // The blocks come in the order of the --mem options, not of the slots: slot 2 was asked for
  // first and must open the output.
  EXPECT_EQ(second, 0u);
  EXPECT_NE(r.out.substr(second, first - second).find("960\t777\n"), std::string::npos);
  EXPECT_NE(r.out.substr(first).find("960\t777\n"), std::string::npos);
}

// The x position and energy of the robot in slot 1, from the --robots line.
struct Slot1 {
  // Both stay 0 when the output has no matching line.
  float x = 0, nrg = 0;
};
Slot1 ParseSlot1(const std::string& out) {
  Slot1 s;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::istringstream fields(line);
    std::string v;
    while (std::getline(fields, v, '\t')) f.push_back(v);
    // A robot line has 13 fields separated by tabs, which tells it from a memory line with its
    // two. Field 0 is the slot, 3 the x position and 6 the energy.
    if (f.size() == 13 && f[0] == "1") {
      s.x = std::stof(f[3]);
      s.nrg = std::stof(f[6]);
    }
  }
  return s;
}

TEST_F(Simrun, SettingsFileShapesTheRun) {
  std::ofstream(dir_ / "mover.txt") << "cond\nstart\n30 .up store\nstop\n";
  // A small field that wraps, and a DNA upkeep cost.
  model::SimOptions o;
  model::SetStartupDefaults(o);
  o.FieldWidth = 5000;
  o.FieldHeight = 4000;
  o.Toroid = model::kTrue;
  o.RightLeft = model::kTrue;
  o.TopDown = model::kTrue;
  o.Costs[model::CostX] = 1.0f;
  o.Costs[model::DnaUpkeepCost] = 1.0f;
  o.UseUserSeed = model::kTrue;
  o.UserSeedValue = 5;
  std::ofstream(dir_ / "small.set", std::ios::binary) << storage::SettingsText(o, storage::ScriptTable{});

  // Starts 100 short of the right edge of the 5000 wide field and moves towards it, so 20 cycles
  // carry it across.
  const std::string robot = " --robot " + File("mover.txt") + "@4900,2000 --cycles 20 --robots";
  const Result plain = RunSimrun(robot);
  const Result small = RunSimrun("--settings " + File("small.set") + robot + " --save-settings " + File("out.set"));
  const Result wide = RunSimrun("--settings " + File("small.set") + " --field 9000 8000" + robot);
  ASSERT_EQ(plain.status, 0);
  ASSERT_EQ(small.status, 0);
  ASSERT_EQ(wide.status, 0);
  const Slot1 p = ParseSlot1(plain.out), s = ParseSlot1(small.out), w = ParseSlot1(wide.out);
  EXPECT_GT(p.x, 5000.0f);  // the default field is wide enough
  EXPECT_LT(s.x, 4900.0f);  // moved over the right edge and came in on the left
  EXPECT_GT(w.x, 5000.0f);  // --field overrides the file's field
  EXPECT_EQ(p.nrg, 3000.0f);
  EXPECT_LT(s.nrg, 3000.0f);
  // The same DNA costs the same in both fields, so --field must leave the costs from the settings
  // file in place.
  EXPECT_EQ(s.nrg, w.nrg);

  // The live settings written at the end are those read, with the robot's species added.
  const std::string out = storage::ReadWholeFile(File("out.set"), storage::kNoSizeLimit);
  storage::SettingsReader in(out);
  model::SimOptions back;
  platform::NullPrompt quiet;
  storage::ScriptTable scripts{};
  // The file opens with -1, which has to be taken off the reader before ReadSettFromFile reads the
  // settings proper.
  ASSERT_EQ(in.I16(), -1);
  storage::ReadSettFromFile(in, back, scripts, quiet);
  EXPECT_EQ(back.FieldWidth, 5000);
  EXPECT_EQ(back.FieldHeight, 4000);
  EXPECT_EQ(back.RightLeft, model::kTrue);
  EXPECT_EQ(back.Costs[model::DnaUpkeepCost], 1.0f);
  EXPECT_EQ(back.UserSeedValue, 5);
  EXPECT_EQ(back.SpeciesCount, 1);
  EXPECT_EQ(back.Specie[0].Name, "mover.txt");
}

TEST_F(Simrun, UnreadableSettingsFileExitsWithOne) {
  // Starts with 7 where a settings file has -1.
  std::ofstream(dir_ / "bad.set") << "7\r\n";
  EXPECT_EQ(RunSimrun("--settings " + File("bad.set")).status, 1);
  EXPECT_EQ(RunSimrun("--settings " + File("nothere.set")).status, 1);
  EXPECT_EQ(RunSimrun("--settings " + File("nofolder/x.set")).status, 1);
  // A settings file that cannot be written also ends the run with 1, although the simulation
  // itself had nothing wrong with it.
  EXPECT_EQ(RunSimrun("--save-settings " + File("nofolder/x.set")).status, 1);
}

TEST_F(Simrun, SavedSimulationHoldsTheMutationMultiplierOfTheProgramsStart) {
  ASSERT_EQ(RunSimrun("--robot " + File("writer.txt") + "@300,300 --cycles 2 --save " + File("m.sim")).status, 0);
  model::World w;
  storage::LoadSimulation(w, storage::StoredPath(File("m.sim")));
  EXPECT_EQ(w.SimOpts.MutMultiplier, 1.0f);
  // A settings file's own value holds.
  model::SimOptions o;
  model::SetStartupDefaults(o);
  o.MutMultiplier = 4.0f;
  std::ofstream(dir_ / "m.set", std::ios::binary) << storage::SettingsText(o, storage::ScriptTable{});
  ASSERT_EQ(RunSimrun("--settings " + File("m.set") + " --save " + File("m4.sim")).status, 0);
  // Loads into the world that still holds 1 from the first file, so a 4 can only have come from
  // this one.
  storage::LoadSimulation(w, storage::StoredPath(File("m4.sim")));
  EXPECT_EQ(w.SimOpts.MutMultiplier, 4.0f);
}

TEST_F(Simrun, SameSeedGivesTheSameDigest) {
  const std::string args = "--species " + File("writer.txt") + ":5 --cycles 5 --digest --seed 3";
  const Result a = RunSimrun(args);
  const Result b = RunSimrun(args);
  // --plain must change nothing in the result, only the way the DNA is run.
  const Result plain = RunSimrun(args + " --plain");
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.out.rfind("digest ", 0), 0u);
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.out, plain.out);
  // Another seed must give another digest; without this check a digest that never changed would
  // pass the comparisons above.
  const Result other = RunSimrun("--species " + File("writer.txt") + ":5 --cycles 5 --digest --seed 4");
  EXPECT_NE(a.out, other.out);
}

TEST_F(Simrun, SampleRobotsRunAlikeWithPlainAndDecodedDna) {
  const std::string assets = VZ_ASSETS;
  // Two species in one run, compared after 60 cycles by digest and by the full robot list, so a
  // difference also shows which robot it is in.
  const std::string args = "--species " + assets + "/robots/Forager.txt:8 --species " + assets +
                           "/robots/Sunflower.txt:12:3000:veg --cycles 60 --digest --robots --seed 11";
  const Result decoded = RunSimrun(args);
  const Result plain = RunSimrun(args + " --plain");
  ASSERT_EQ(decoded.status, 0);
  EXPECT_EQ(decoded.out, plain.out);
  // Makes sure that robots were really listed, since two equally empty lists would compare equal.
  EXPECT_NE(decoded.out.find("Forager.txt"), std::string::npos);
}

}  // namespace
