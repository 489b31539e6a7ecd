/*
 * Drives internet mode through the public sharing functions: switching on and off, quitting, and
 * the reading and writing of intsett.ini. A SharingSim supplies the world, its folder on disk and
 * hooks that record their calls, while a scripted FTP client keeps the server's files in a map.
 * The fixture gives each test a fresh sim and server; tests that compare several worlds build
 * further sims. Hook calls are compared as a sequence, so the order of steps inside the mode
 * switch is part of what is checked.
 */
#include "sharing/internet_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/teleporters.h"
#include "sharing/ftp_client.h"
#include "sharing/transfers.h"
#include "sharing_hooks.h"

namespace {

namespace fs = std::filesystem;
using model::kFalse;
using model::kTrue;
using testing_support::SharingSim;

using testing_support::Read;
using testing_support::Write;

struct InternetMode : ::testing::Test {
  SharingSim sim{"mode"};
  sharing::ScriptedFtpClient server;

  void SetUp() override {
    sim.w.ftp = &server;
    // Indexing alone inserts the folder with no files, so it exists on the server before a test
    // puts anything into it.
    server.files["/FTP/Internet/F1/pop"];
  }
  // Teleporters are counted from slot 1, so Tele(1) is the first one and Tele(TeleporterCount) the
  // last.
  const model::Teleporter& Tele(int k) const { return sim.w.TeleporterArray[static_cast<size_t>(k)]; }
};

TEST_F(InternetMode, SwitchingOnMakesTheFoldersTheTeleporterAndTheMarks) {
  sim.w.internet.Nickname = "Zoo";
  // The folder has to be missing here, or the checks below would not show that switching on made
  // it.
  ASSERT_FALSE(fs::exists(sim.dir / "Transfers"));
  sharing::F1Internet_Click(sim.w);
  EXPECT_NE(sim.w.internet.InternetMode, kFalse);
  EXPECT_NE(sim.w.internet.F1InternetChecked, kFalse);
  EXPECT_TRUE(fs::is_directory(sim.Transfers() / "in"));
  EXPECT_TRUE(fs::is_directory(sim.Transfers() / "out"));
  EXPECT_FALSE(fs::exists(sim.Transfers() / "foo"));
  EXPECT_TRUE(fs::exists(sim.dir / "sharingserver.ini")) << "the server settings are there to edit";
  // The whole list is compared, so an extra, missing or reordered call fails as well.
  EXPECT_EQ(sim.hooks.calls, (std::vector<std::string>{"check on", "show log", "graph 12 Internet Populations",
                                                         "marks on"}));
  EXPECT_EQ(sim.hooks.pictures.back(), model::InternetPicture::ServerGood);

  ASSERT_EQ(sim.w.TeleporterCount, 1);
  const model::Teleporter& t = Tele(1);
  EXPECT_NE(t.exists, kFalse);
  EXPECT_NE(t.internet, kFalse);
  // Joined by OR, one set flag among the four is enough to fail the check.
  EXPECT_EQ(t.inbound | t.outbound | t.intrasim | t.respectshapes, kFalse);
  // Joined by AND, one cleared flag among the six is enough to fail the check.
  EXPECT_NE(t.driftx & t.drifty & t.teleportvegs & t.teleportcorpses & t.teleportheterotrophs & t.sendallowed, kFalse);
  EXPECT_EQ(t.height, 100.0f);
  EXPECT_EQ(t.width, 75.0f);  // 100 x 12000 / 16000
  EXPECT_EQ(t.velocity.x, 0.0f);
  EXPECT_EQ(t.pollperiod, 100);
  EXPECT_EQ(t.botsperpoll, 10);
  EXPECT_EQ(t.pollcountdown, 100);
  EXPECT_EQ(t.sendquota, 0) << "the first robot sent uses up the permission";
}

TEST_F(InternetMode, AMadeNicknameComesFromTheSystemAndOpensNeitherLogNorGraph) {
  // The simulation's generator moves on as with a nickname given (the teleporter's place is
  // drawn from it), not by one draw more.
  SharingSim named("named");
  named.w.ftp = &server;
  named.w.internet.Nickname = "Zoo";
  ASSERT_TRUE(sharing::InternetModeOn(named.w));
  ASSERT_TRUE(sharing::InternetModeOn(sim.w));
  EXPECT_EQ(sim.w.rng.state, named.w.rng.state);
  const std::string& nick = sim.w.internet.Nickname;
  ASSERT_EQ(nick.rfind("Newbie ", 0), 0u) << nick;
  const int n = std::stoi(nick.substr(7));
  EXPECT_TRUE(n >= 1 && n <= 10000) << nick;
  // stoi would accept "12x" or "012"; building the name again from n rules out trailing text and
  // leading zeros.
  EXPECT_EQ(nick, "Newbie " + std::to_string(n));
  EXPECT_FALSE(sim.hooks.Called("show log"));
  EXPECT_FALSE(sim.hooks.Called("graph 12 Internet Populations"));
  // Worlds alike in everything, their generators included, name themselves apart: they must
  // not share one population file on the server.
  std::set<std::string> names;
  for (int i = 0; i < 6; ++i) {
    SharingSim s("newbie");
    s.w.ftp = &server;
    ASSERT_TRUE(sharing::InternetModeOn(s.w));
    names.insert(sharing::PopFileName(s.w));
  }
  // Two different names among the six are enough, so a chance repeat does not fail the test.
  EXPECT_GT(names.size(), 1u);
}

TEST_F(InternetMode, SwitchingOnEmptiesTheOutboundFolder) {
  sim.MakeFolders();
  Write(sim.Transfers() / "out" / "old1.gnm", "x");
  // A file that is no .gnm has to go as well, since is_empty counts every entry.
  Write(sim.Transfers() / "out" / "notes.txt", "x");
  // Files in the inbound folder have to survive: emptying both folders would fail here.
  Write(sim.Transfers() / "in" / "arrived.gnm", "x");
  sim.w.internet.Nickname = "Zoo";
  ASSERT_TRUE(sharing::InternetModeOn(sim.w));
  EXPECT_TRUE(fs::is_empty(sim.Transfers() / "out"));
  EXPECT_TRUE(fs::exists(sim.Transfers() / "in" / "arrived.gnm"));
}

TEST_F(InternetMode, SwitchingOffUndoesItAndRemovesThePopulationFile) {
  sim.w.internet.Nickname = "Zoo";
  server.files["/FTP/Internet/F1/pop"]["Zoo.pop"] = "summary";
  // An inbound teleporter, two internet teleporters next to each other, an outbound one.
  int16_t in = engine::AddTeleporter(sim.w, kTrue, kFalse, 100.0f, kFalse);
  sharing::F1Internet_Click(sim.w);
  // Called while the mode is on, this adds a second internet teleporter beside the first. Removing
  // one moves the next into its slot, so a loop that then steps on would miss the neighbour.
  ASSERT_TRUE(sharing::InternetModeOn(sim.w));
  engine::AddTeleporter(sim.w, kFalse, kTrue, 100.0f, kFalse);
  ASSERT_EQ(sim.w.TeleporterCount, 4);
  // Drops the calls made by switching on, so that the list below holds the switching off alone.
  sim.hooks.calls.clear();

  sharing::F1Internet_Click(sim.w);
  EXPECT_EQ(sim.w.internet.InternetMode, kFalse);
  EXPECT_EQ(sim.w.internet.F1InternetChecked, kFalse);
  // Four less the two internet teleporters; the outbound one moves from slot 4 to slot 2.
  ASSERT_EQ(sim.w.TeleporterCount, 2);
  EXPECT_NE(Tele(in).inbound, kFalse);
  EXPECT_NE(Tele(2).outbound, kFalse) << "the others keep their order";
  EXPECT_EQ(sim.hooks.calls, (std::vector<std::string>{"check off", "marks off", "close graph 12",
                                                         "close graph 13", "unload log"}));
  EXPECT_EQ(server.files["/FTP/Internet/F1/pop"].count("Zoo.pop"), 0u);
  EXPECT_EQ(server.sent.back(), "CLOSE");
}

TEST_F(InternetMode, QuittingRemovesThePopulationFileOnlyInTheMode) {
  sim.w.internet.Nickname = "Zoo";
  server.files["/FTP/Internet/F1/pop"]["Zoo.pop"] = "summary";
  sharing::InternetModeQuit(sim.w);
  EXPECT_TRUE(server.sent.empty()) << "the mode is off: nothing to remove";
  ASSERT_TRUE(sharing::InternetModeOn(sim.w));
  server.replies = {{.busyPolls = 4}, {.busyPolls = 4}};  // its waits hold with the mode off
  sharing::InternetModeQuit(sim.w);
  EXPECT_EQ(sim.w.internet.InternetMode, kFalse);
  // Read as soon as the quit returns, so the removal has to be finished by then and not merely
  // started.
  EXPECT_EQ(server.files["/FTP/Internet/F1/pop"].count("Zoo.pop"), 0u);
}

TEST_F(InternetMode, ARemovalThatFailsLeavesNoTrace) {
  sim.w.internet.Nickname = "Zoo";
  sharing::NullFtpClient none;
  sim.w.ftp = &none;
  ASSERT_TRUE(sharing::InternetModeOn(sim.w));
  sharing::InternetModeOff(sim.w);
  // The failed removal stays silent, and the teleporter is taken away all the same.
  EXPECT_TRUE(sim.hooks.log.empty());
  EXPECT_EQ(sim.w.TeleporterCount, 0);
}

TEST_F(InternetMode, AFailedStepKeepsTheModeOffAndIsLogged) {
  struct Case {
    const char* what;
    // Plain function pointers suffice because the lambdas capture nothing. The reason gets the sim
    // as an argument, since the folder's path is known only once that case's sim exists.
    void (*prepare)(SharingSim&);
    std::string (*reason)(SharingSim&);  // the log's reason, naming a folder as the file system does
  };
  // In the first case a plain file named Transfers blocks the making of Transfers/F1, so the
  // message names the inner folder.
  const std::vector<Case> cases = {
      {"a file stands where the folders go", [](SharingSim& s) { Write(s.dir / "Transfers", "not a folder"); },
       [](SharingSim& s) { return "the folder " + (s.dir / "Transfers" / "F1").string() + " cannot be made."; }},
      {"every teleporter slot in use",
       [](SharingSim& s) {
         for (int i = 0; i < 10; ++i) engine::AddTeleporter(s.w, kTrue, kFalse, 100.0f, kFalse);
       },
       [](SharingSim&) { return std::string("every teleporter slot is in use."); }},
  };
  for (const Case& c : cases) {
    // Each case needs its own sim: the blocked folder of the first would make the second fail for
    // the wrong reason.
    SharingSim s("modefail");
    s.w.internet.Nickname = "Zoo";
    c.prepare(s);
    sharing::F1Internet_Click(s.w);
    EXPECT_EQ(s.w.internet.InternetMode, kFalse) << c.what;
    EXPECT_NE(s.w.internet.F1InternetChecked, kFalse) << c.what << ": the check mark stays set";
    ASSERT_EQ(s.hooks.log.size(), 1u) << c.what;
    EXPECT_EQ(s.hooks.log[0], "Internet mode not switched on: " + c.reason(s)) << c.what;
    EXPECT_FALSE(s.hooks.Called("marks on")) << c.what;
  }
}

// ---- "intsett.ini" ----

TEST_F(InternetMode, IntSettIsWrittenWithLineThreeEmpty) {
  sim.w.internet.Nickname = "Zoo";
  sim.w.internet.FtpServer = "ftp.example.org";
  sim.w.internet.FtpPassword = "secret";
  ASSERT_TRUE(sharing::IntSettSave(sim.w));
  EXPECT_EQ(Read(sim.dir / "intsett.ini"),
            "Zoo\r\nftp.example.org\r\n\r\nProxybox\r\nproxyn\r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n");
  // and it reads back into the same values; the password in memory stays as it was
  sim.w.internet.Nickname.clear();
  sharing::IntSettLoad(sim.w);
  EXPECT_EQ(sim.w.internet.Nickname, "Zoo");
  EXPECT_EQ(sim.w.internet.FtpServer, "ftp.example.org");
  EXPECT_EQ(sim.w.internet.FtpPassword, "secret");
}

TEST_F(InternetMode, IntSettIsReadWithOrWithoutItsLastTwoLines) {
  struct Case {
    const char* what;
    std::string file;
    std::string folder, login;
  };
  const std::string ten = "Nick\r\nsrv\r\nold-pass\r\nProxybox\r\nproxyn\r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n";
  const std::vector<Case> cases = {
      {"12 lines", ten + "Folder\r\nLogin\r\n", "Folder", "Login"},
      {"10 lines", ten, "kept folder", "kept login"},
      {"LF line ends, line 3 empty", "Nick\nsrv\n\nP\np\n1\n1\n1\n1\n1\nF\nL\n", "F", "L"},
      {"cut after line 2", "Nick\r\nsrv\r\n", "kept folder", "kept login"},
  };
  for (const Case& c : cases) {
    SharingSim s("intsett");
    Write(s.dir / "intsett.ini", c.file);
    s.w.internet.FtpFolder = "kept folder";
    s.w.internet.FtpLogin = "kept login";
    s.w.internet.FtpPassword = "kept pass";
    sharing::IntSettLoad(s.w);
    EXPECT_EQ(s.w.internet.Nickname, "Nick") << c.what;
    EXPECT_EQ(s.w.internet.FtpServer, "srv") << c.what;
    EXPECT_EQ(s.w.internet.FtpFolder, c.folder) << c.what;
    EXPECT_EQ(s.w.internet.FtpLogin, c.login) << c.what;
    EXPECT_EQ(s.w.internet.FtpPassword, "kept pass") << c.what << ": line 3 is never taken";
  }
  // The password of an older file leaves it at the next write.
  SharingSim old("intsett");
  Write(old.dir / "intsett.ini", ten);
  sharing::IntSettLoad(old.w);
  ASSERT_TRUE(sharing::IntSettSave(old.w));
  EXPECT_EQ(Read(old.dir / "intsett.ini"), "Nick\r\nsrv\r\n\r\nProxybox\r\nproxyn\r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n");
  // A missing file changes nothing.
  SharingSim s("intsett");
  s.w.internet.Nickname = "Before";
  sharing::IntSettLoad(s.w);
  EXPECT_EQ(s.w.internet.Nickname, "Before");
}

}  // namespace
