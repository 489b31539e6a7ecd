#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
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

namespace fs = std::filesystem;

namespace {

struct Result {
  int status = -1;
  std::string out;
};

// Runs the headless runner with `args`; standard error is dropped.
Result RunSimrun(const std::string& args) {
  Result r;
  const std::string cmd = std::string(VZ_SIMRUN) + " " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class Simrun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("simrun-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_);
    // Writes two cells of its own every cycle and counts cycles in a third.
    std::ofstream(dir_ / "writer.txt") << "' a robot that writes its own cells\n"
                                          "cond\nstart\n777 960 store\n-5 961 store\n962 inc\nstop\n";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(Simrun, UsageErrorsExitWithTwo) {
  for (const char* args : {"--bogus", "--cycles", "--cycles -3", "--field 100", "--seed x", "--robot a.txt",
                           "--species a.txt:x", "--species a.txt:1:2:herb", "--load", "--save"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(RunSimrun(args).status, 2);
  }
}

TEST_F(Simrun, UnreadableDnaFileExitsWithOne) {
  EXPECT_EQ(RunSimrun("--species " + File("nothere.txt")).status, 1);
  EXPECT_EQ(RunSimrun("--robot " + File("nothere.txt") + "@100,100").status, 1);
}

TEST_F(Simrun, EndedBySignalItRemovesItsTemporaryProgramFolder) {
  const fs::path tmp = dir_ / "tmp";
  fs::create_directories(tmp);
  const std::string tmpdir = "TMPDIR=" + tmp.string();
  const std::string writer = File("writer.txt");
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    std::vector<std::string> args = {VZ_SIMRUN, "--species", writer + ":20", "--cycles", "1000000000"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp = {const_cast<char*>(tmpdir.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, VZ_SIMRUN, nullptr, nullptr, argv.data(), envp.data()), 0);
    // Waits until the run has made its folder and is cycling.
    bool made = false;
    for (int i = 0; i < 500 && !made; ++i) {
      made = !fs::is_empty(tmp);
      if (!made) usleep(10000);
    }
    EXPECT_TRUE(made);
    usleep(100000);
    kill(pid, sig);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_TRUE(fs::is_empty(tmp));
  }
}

TEST_F(Simrun, RunsARobotAndShowsItsMemory) {
  const Result r = RunSimrun("--robot " + File("writer.txt") + "@3000,2000 --cycles 3 --mem 1 --robots");
  ASSERT_EQ(r.status, 0);
  std::map<int, int> cells;
  std::istringstream in(r.out);
  std::string line;
  std::string robotLine;
  while (std::getline(in, line)) {
    int cell = 0, value = 0;
    if (std::sscanf(line.c_str(), "%d\t%d", &cell, &value) == 2 && line.find("writer") == std::string::npos)
      cells[cell] = value;
    else
      robotLine = line;
  }
  EXPECT_EQ(cells[960], 777);
  EXPECT_EQ(cells[961], -5);
  EXPECT_EQ(cells[962], 3);
  EXPECT_EQ(cells[341], 1);
  EXPECT_EQ(robotLine.rfind("1\t", 0), 0u) << robotLine;  // the robot takes slot 1
  EXPECT_NE(robotLine.find("\twriter.txt\t"), std::string::npos) << robotLine;
}

TEST_F(Simrun, SameSeedGivesTheSameDigest) {
  const std::string args = "--species " + File("writer.txt") + ":5 --cycles 5 --digest --seed 3";
  const Result a = RunSimrun(args);
  const Result b = RunSimrun(args);
  const Result plain = RunSimrun(args + " --plain");
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.out.rfind("digest ", 0), 0u);
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.out, plain.out);
  const Result other = RunSimrun("--species " + File("writer.txt") + ":5 --cycles 5 --digest --seed 4");
  EXPECT_NE(a.out, other.out);
}

TEST_F(Simrun, SampleRobotsRunAlikeWithPlainAndDecodedDna) {
  const std::string assets = VZ_ASSETS;
  const std::string args = "--species " + assets + "/robots/Forager.txt:8 --species " + assets +
                           "/robots/Sunflower.txt:12:3000:veg --cycles 60 --digest --robots --seed 11";
  const Result decoded = RunSimrun(args);
  const Result plain = RunSimrun(args + " --plain");
  ASSERT_EQ(decoded.status, 0);
  EXPECT_EQ(decoded.out, plain.out);
  EXPECT_NE(decoded.out.find("Forager.txt"), std::string::npos);
}

}  // namespace
