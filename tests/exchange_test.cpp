/*
 * Checks how organisms travel between simulations: through a polled folder, through an FTP
 * exchange and, at the end, between two whole simulations. Most exchange tests use a scripted
 * client that records its commands in sent and takes prepared replies in order; others run the
 * curl client against a test server. An exchange takes in arrivals, uploads its own population
 * file, collects the population files and then sends waiting organisms. It runs only when
 * pollcountdown has reached 0, which is why the tests keep setting it to 0 by hand.
 */
#include "sharing/exchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/cycle.h"
#include "engine/teleporters.h"
#include "sharing/curl_ftp_client.h"
#include "sharing/ftp_client.h"
#include "sharing/internet_mode.h"
#include "sharing/transfers.h"
#include "sharing_hooks.h"
#include "sharing_server.h"
#include "storage/binio.h"
#include "storage/organism_file.h"

namespace {

namespace fs = std::filesystem;
using model::kFalse;
using model::kTrue;
using model::Teleporter;
using sharing::ScriptedFtpClient;
using testing_support::SharingSim;

// Organism files pass through the first server directory, population files through the second.
constexpr const char* kRiru = "/FTP/Internet/F1/riru";
constexpr const char* kPop = "/FTP/Internet/F1/pop";

using testing_support::PopBytes;
using testing_support::Read;
using testing_support::Write;

// The organism file of one robot named `name`, as simulation `nickname` saves it.
std::string OrganismBytes(SharingSim& s, const std::string& name, const std::string& nickname) {
  const int16_t slot = 9000;
  const int16_t highest = s.w.HighestRobotSlot;
  const std::string keep = s.w.internet.Nickname;
  // The nickname is swapped for the save because the file carries it: an organism made here for
  // "Far" is later logged as teleported in from Far.
  s.w.internet.Nickname = nickname;
  s.PutRobot(slot, 100.0f, 100.0f, name);
  const fs::path file = s.dir / "made.gnm";
  EXPECT_TRUE(storage::SaveOrganism(s.w, storage::StoredPath(file.string()), slot));
  // The robot existed only to be saved. Emptying its slot and putting back the highest slot and
  // the nickname leaves the world as it was, so a later CountRobots sees only robots that really
  // arrived.
  s.w.RobotArray[slot] = model::Robot{};
  s.w.HighestRobotSlot = highest;
  s.w.internet.Nickname = keep;
  const std::string bytes = Read(file);
  fs::remove(file);
  return bytes;
}

// Sets a file's modification time to a local date and time.
void Touch(const fs::path& p, int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  // A negative value lets mktime find out whether daylight saving time applies on that date. A
  // fixed choice could move the file by an hour, and the scan judges files by their hour.
  tm.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&tm));
  // The file clock may count from another epoch than the system clock, so the time is converted
  // before it is set.
  fs::last_write_time(p, std::chrono::file_clock::from_sys(when));
}

int CountRobots(const model::World& w, const std::string& name) {
  int n = 0;
  // Slots count from 1, and an emptied slot can lie below the highest one, hence the test of exist
  // for each.
  for (int i = 1; i <= w.HighestRobotSlot; ++i) {
    const model::Robot& r = w.RobotArray[static_cast<size_t>(i)];
    if (r.exist != kFalse && r.FName == name) ++n;
  }
  return n;
}

// ---- inbound teleporters ----

struct Inbound : ::testing::Test {
  SharingSim sim{"inbound"};
  // Built from sim.dir, so it must stay declared after sim.
  fs::path folder = sim.dir / "drop";
  int16_t t = 0;

  void SetUp() override {
    fs::create_directories(folder);
    t = engine::AddTeleporter(sim.w, kTrue, kFalse, 100.0f, kFalse);
    Tele().path = storage::StoredPath(folder.string());
    // More than the files any test of this fixture drops, so the quota limits a poll only where a
    // test lowers it.
    Tele().botsperpoll = 10;
  }
  Teleporter& Tele() { return sim.w.TeleporterArray[static_cast<size_t>(t)]; }
  void Drop(int files) {
    const std::string bytes = OrganismBytes(sim, "Visitor", "Far");
    for (int i = 0; i < files; ++i) Write(folder / ("v" + std::to_string(i) + ".gnm"), bytes);
  }
};

TEST_F(Inbound, PollsEveryPeriodPlusOneCycles) {
  struct Case {
    int16_t period;
    int cycles;
    int polls;
  };
  // With period 10 the polls fall on cycles 1, 12 and 23, which makes three in 23 cycles. With
  // period 0 each of the 7 cycles polls.
  for (const Case& c : {Case{10, 23, 3}, Case{0, 7, 7}}) {
    SharingSim s("period");
    const fs::path drop = s.dir / "drop";
    fs::create_directories(drop);
    const int16_t k = engine::AddTeleporter(s.w, kTrue, kFalse, 100.0f, kFalse);
    Teleporter& tp = s.w.TeleporterArray[static_cast<size_t>(k)];
    tp.path = storage::StoredPath(drop.string());
    tp.pollperiod = c.period;
    // One organism per poll turns teleportedin into a count of the polls.
    tp.botsperpoll = 1;
    const std::string bytes = OrganismBytes(s, "Visitor", "Far");
    // Thirty files outlast the polls of both cases, so no poll goes uncounted for want of a file.
    for (int i = 0; i < 30; ++i) Write(drop / ("v" + std::to_string(i) + ".gnm"), bytes);
    for (int i = 0; i < c.cycles; ++i) sharing::InboundPoll(s.w, k);
    EXPECT_EQ(tp.teleportedin, c.polls) << "period " << c.period;
    EXPECT_EQ(CountRobots(s.w, "Visitor"), c.polls);
  }
}

TEST_F(Inbound, TakesItsQuotaPerPollAtItsUpperMiddle) {
  Drop(5);
  Tele().botsperpoll = 3;
  Tele().position = {1000.0f, 2000.0f, 0.0f};
  Tele().width = 90.0f;
  Tele().height = 120.0f;
  sharing::InboundPoll(sim.w, t);
  EXPECT_EQ(CountRobots(sim.w, "Visitor"), 3);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
  const model::Robot& r = sim.w.RobotArray[static_cast<size_t>(sim.w.HighestRobotSlot)];
  // Arrivals appear at half the width and a third of the height: 1000 + 90 / 2 = 1045 and 2000 +
  // 120 / 3 = 2040.
  EXPECT_EQ(r.pos.x, 1045.0f);
  EXPECT_EQ(r.pos.y, 2040.0f);
  // The second poll finds fewer files than its quota of 3 and simply takes the 2 that are left.
  sharing::InboundPoll(sim.w, t);
  EXPECT_EQ(CountRobots(sim.w, "Visitor"), 5);
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(Tele().teleportedin, 5);
}

TEST_F(Inbound, AFileOfAnotherKindDeletesTheTeleporter) {
  const std::string bytes = OrganismBytes(sim, "Visitor", "Far");
  Write(folder / "a.gnm", bytes);
  Write(folder / "b.txt", "hello");
  Write(folder / "c.gnm", bytes);
  // A directory is listed in no fixed order, so the test finds out how many organisms come before
  // the text file. Those are loaded before the poll stops; the ones after it are not.
  int before = 0;  // organism files listed before the text file
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.path().filename() == "b.txt") break;
    ++before;
  }
  // False goes with the loss of the teleporter, after which index t must no longer be used. The
  // missing folder in the next test gives true, because there the teleporter stays.
  EXPECT_FALSE(sharing::InboundPoll(sim.w, t));
  EXPECT_EQ(sim.prompt.Messages(), std::vector<std::string>{"Non gnm file b.txtfound in " + folder.string() +
                                                            ".  Inbound Teleporter Deleted."});
  EXPECT_EQ(sim.w.TeleporterCount, 0);
  EXPECT_EQ(CountRobots(sim.w, "Visitor"), before);
  EXPECT_TRUE(fs::exists(folder / "b.txt"));
}

TEST_F(Inbound, AMissingFolderEndsThePollSilently) {
  Tele().path = storage::StoredPath((sim.dir / "nowhere").string());
  EXPECT_TRUE(sharing::InboundPoll(sim.w, t));
  EXPECT_TRUE(sim.prompt.shown.empty());
  EXPECT_EQ(sim.w.TeleporterCount, 1);
}

// ---- the internet exchange against a scripted server ----

struct Exchange : ::testing::Test {
  SharingSim sim{"exchange"};
  ScriptedFtpClient server;
  int16_t t = 0;

  void SetUp() override {
    sim.w.ftp = &server;
    // Naming an entry of the map creates it, so both directories exist on the scripted server and
    // are empty.
    server.files[kRiru];
    server.files[kPop];
    sim.w.internet.Nickname = "Here";
    ASSERT_TRUE(sharing::InternetModeOn(sim.w));
    // Switching the mode on adds the internet teleporter itself; as the first one in this world it
    // has index 1.
    t = 1;
    Tele().pollcountdown = 0;
    // Drops what switching on has logged and shown, so that the tests see only the entries of
    // their own exchanges.
    sim.hooks.log.clear();
    sim.hooks.pictures.clear();
  }
  Teleporter& Tele() { return sim.w.TeleporterArray[static_cast<size_t>(t)]; }
  int Exchanges() const {
    // Every exchange enters this directory once to look for arrivals. Sending enters it a second
    // time, so the count equals the number of exchanges only while no organism waits in the out
    // folder.
    return static_cast<int>(std::count(server.sent.begin(), server.sent.end(), "CD /FTP/Internet/F1/riru"));
  }
};

TEST_F(Exchange, LoadsArrivalsPublishesCollectsAndSends) {
  server.files[kRiru]["in1.gnm"] = OrganismBytes(sim, "Visitor", "Far");
  server.files[kPop]["Far.pop"] = PopBytes("Far", {{"Visitor", 4}});
  // A file of another kind is merely deleted here, whereas in the folder of an inbound teleporter
  // it costs the teleporter its existence.
  Write(sim.Transfers() / "in" / "stray.txt", "x");
  const std::string bytes = OrganismBytes(sim, "Leaver", "Here");
  for (const char* name : {"o1.gnm", "o2.gnm", "o3.gnm"}) Write(sim.Transfers() / "out" / name, bytes);
  Write(sim.Transfers() / "out" / "junk.txt", "x");

  sharing::TeleporterTransfers(sim.w);

  EXPECT_EQ(CountRobots(sim.w, "Visitor"), 1);
  EXPECT_TRUE(fs::is_empty(sim.Transfers() / "in")) << "arrivals, their copies and strays are deleted";
  EXPECT_EQ(Tele().teleportedin, 1);
  EXPECT_TRUE(sim.hooks.Called("line 16711680"));
  EXPECT_TRUE(sim.hooks.Logged("Visitor teleported in from Far"));
  EXPECT_TRUE(server.files[kPop].count("Here.pop"));
  EXPECT_EQ(Read(sim.Transfers() / "Far.pop"), server.files[kPop]["Far.pop"]);
  EXPECT_TRUE(fs::exists(sim.Transfers() / "Here.pop")) << "brought back by the collect step";
  // Only the three uploads are left: in1.gnm was removed from the server when it was taken, so
  // that no other simulation loads the same organism again.
  EXPECT_EQ(server.files[kRiru].size(), 3u);
  EXPECT_EQ(Tele().teleportedout, 3);
  EXPECT_TRUE(fs::is_empty(sim.Transfers() / "out"));
  EXPECT_TRUE(fs::exists(sim.Transfers() / "unsent" / "junk.txt")) << "moved aside, not blocking";
  EXPECT_EQ(Tele().sendquota, 9);
  EXPECT_EQ(server.sent.back(), "CLOSE");
}

TEST_F(Exchange, EachUploadSpendsTwoUnitsOfTheQuota) {
  const std::string bytes = OrganismBytes(sim, "Leaver", "Here");
  // Seven files are two more than the quota allows, so two must still be there afterwards.
  for (int i = 0; i < 7; ++i) Write(sim.Transfers() / "out" / ("o" + std::to_string(i) + ".gnm"), bytes);
  sharing::InternetExchange(sim.w, t);
  EXPECT_EQ(server.files[kRiru].size(), 5u) << "10 units send 5 files";
  EXPECT_EQ(std::distance(fs::directory_iterator(sim.Transfers() / "out"), fs::directory_iterator()), 2);
  // A failed upload ends the sending and keeps the file for the next exchange.
  Tele().pollcountdown = 0;
  // Without this the second exchange would take back the five organisms just sent as arrivals, and
  // the commands would no longer match the replies listed below. A reply left at its defaults
  // succeeds, so the ninth command is the first to fail.
  server.files[kRiru].clear();
  // organisms: cd, dir; population: cd, put, cd, dir, get; sending: cd, then the upload
  server.replies = {{}, {}, {}, {}, {}, {}, {}, {}, {.responseCode = 553}};
  sharing::InternetExchange(sim.w, t);
  EXPECT_EQ(std::distance(fs::directory_iterator(sim.Transfers() / "out"), fs::directory_iterator()), 2);
  EXPECT_TRUE(sim.hooks.Logged("Unable to upload organism"));
}

TEST_F(Exchange, ProblemsWithPopulationFilesAreLoggedAndShown) {
  // Refusing one file does not count as losing the server: the exchange goes on to the collect
  // step, unlike after the failures tested further down.
  server.replies = {{}, {}, {}, {.responseCode = 553}};  // organisms: cd, dir; population: cd, put
  sharing::InternetExchange(sim.w, t);
  EXPECT_TRUE(sim.hooks.Logged("Problem uploading population file."));
  EXPECT_EQ(std::count(sim.hooks.pictures.begin(), sim.hooks.pictures.end(),
                       model::InternetPicture::PopFileProblem),
            2) << "the collect found no population file either";
  EXPECT_TRUE(sim.hooks.Logged("Problem downloading population files."));
}

TEST_F(Exchange, RecursAboutEveryHundredSecondsOfRunning) {
  struct Case {
    float speed;
    int16_t countdown;
  };
  // The new countdown is 100 times the cycles per second, kept between 100 and 32767: 12.5 gives
  // 1250, 0.5 would give 50 and is raised to 100, and 400 would give 40000 and is cut to 32767.
  for (const Case& c : {Case{12.5f, 1250}, Case{0.5f, 100}, Case{400.0f, 32767}}) {
    sim.w.SimOpts.CyclesPerSec = c.speed;
    Tele().pollcountdown = 0;
    const int before = Exchanges();
    sharing::InternetExchange(sim.w, t);
    EXPECT_EQ(Exchanges(), before + 1);
    EXPECT_EQ(Tele().pollcountdown, c.countdown) << c.speed;
  }
  sim.w.SimOpts.CyclesPerSec = 12.5f;
  Tele().pollcountdown = 0;
  sharing::InternetExchange(sim.w, t);
  const int first = Exchanges();
  // Each call lowers the countdown by one, so 1250 calls bring it from 1250 to 0 without an
  // exchange, and the call after them finds the 0 and exchanges.
  for (int i = 0; i < 1250; ++i) sharing::InternetExchange(sim.w, t);
  EXPECT_EQ(Exchanges(), first) << "no exchange during the next 1250 cycles";
  sharing::InternetExchange(sim.w, t);
  EXPECT_EQ(Exchanges(), first + 1);
}

TEST_F(Exchange, WritesTheLogCaptionOnEveryCycle) {
  Tele().pollcountdown = 7;
  Tele().teleportedout = 12;
  Tele().teleportedin = 3;
  sim.w.internet.InternetSimCount = 2;
  sharing::InternetExchange(sim.w, t);
  // The caption is written before the countdown is lowered: it shows 7 although 6 is left after
  // the call.
  EXPECT_EQ(sim.hooks.caption, "Internet Log  -  7      Out: 12     In: 3    Sims: 2");
  EXPECT_EQ(Tele().pollcountdown, 6);
}

TEST_F(Exchange, SwitchingOffDuringTheExchangeLetsItEndWithoutTheTeleporter) {
  // The first command succeeds at once and the second stays busy for five polls, which gives the
  // hook a wait in which to switch the mode off.
  server.replies = {{}, {.busyPolls = 5}};
  sim.hooks.duringWait = [&] {
    // The hook can run on several waits, so it switches off only while the mode is still on.
    if (sim.w.internet.InternetMode != kFalse) sharing::InternetModeOff(sim.w);
  };
  // The loop over all teleporters is called on purpose: the only teleporter disappears in the
  // middle of it, and the loop must not go on to use it.
  sharing::TeleporterTransfers(sim.w);
  EXPECT_EQ(sim.w.internet.InternetMode, kFalse);
  EXPECT_EQ(sim.w.TeleporterCount, 0);
  // The few yields show that the wait ends soon after the switch instead of running until a
  // time-out.
  EXPECT_LT(sim.hooks.yields, 10);
}

TEST_F(Exchange, AFailureOfTheServerSkipsTheRestOfTheExchange) {
  struct Case {
    const char* what;
    std::deque<ScriptedFtpClient::Reply> replies;
    std::vector<std::string> log;
  };
  // A silent server and a failed connection are reported with the same words; only a refused
  // password has its own message. All three strike the first command of the exchange.
  const std::vector<Case> cases = {
      {"no answer in time", {{.hang = true}}, {"Server unreachable.  Teleporting intrasim."}},
      {"no connection", {{.connectionFailed = true}}, {"Server unreachable.  Teleporting intrasim."}},
      {"password refused", {{.loginRefused = true}}, {"Login refused by the sharing server."}},
  };
  const std::string bytes = OrganismBytes(sim, "Leaver", "Here");
  for (const Case& c : cases) {
    Write(sim.Transfers() / "out" / "o1.gnm", bytes);
    Tele().pollcountdown = 0;
    server.sent.clear();
    // Only this one reply fails. Later commands would succeed, so a single CD in the record proves
    // that the exchange itself gave up.
    server.replies = c.replies;
    sim.hooks.log.clear();
    sharing::InternetExchange(sim.w, t);
    const auto sent = [&](const std::string& start) {
      return std::count_if(server.sent.begin(), server.sent.end(),
                           [&](const std::string& s) { return s.rfind(start, 0) == 0; });
    };
    EXPECT_EQ(sent("CD "), 1) << c.what << ": no operation after the first";
    EXPECT_EQ(sent("PUT ") + sent("GET "), 0) << c.what;
    EXPECT_EQ(sim.hooks.log, c.log) << c.what;
    // While this is false, robots that enter the teleporter stay in their own simulation.
    EXPECT_EQ(Tele().sendallowed, kFalse) << c.what;
    EXPECT_TRUE(fs::exists(sim.Transfers() / "out" / "o1.gnm")) << c.what << ": kept for the next exchange";
    EXPECT_EQ(Tele().sendquota, 9) << c.what;
  }
  // The next exchange tries the server again, and in full.
  Tele().pollcountdown = 0;
  server.sent.clear();
  // The failing reply of the last case is used up, so the server answers normally, and the
  // organism kept through all the failures finally leaves.
  sharing::InternetExchange(sim.w, t);
  EXPECT_EQ(std::count(server.sent.begin(), server.sent.end(), "CD /FTP/Internet/F1/riru"), 2) << "download, send";
  EXPECT_TRUE(server.files[kPop].count("Here.pop"));
  EXPECT_FALSE(fs::exists(sim.Transfers() / "out" / "o1.gnm"));
}

// ---- the internet exchange against the test server ----

struct RealExchange : ::testing::Test {
  // The order of the members matters: the server and the password source are built from password,
  // and home is built from sim.
  const std::string password = "Pw-3vN8qT";
  SharingSim sim{"realx"};
  fs::path home = sim.dir.parent_path() / (sim.dir.filename().string() + "_server");
  testing_support::SharingServer server{home, "Vozizidur", password};
  testing_support::FixedPassword passwords{password};
  std::unique_ptr<sharing::CurlFtpClient> client;

  void SetUp() override {
    ASSERT_TRUE(server.ok()) << server.error();
    UseClient({});
    // With "try" the client goes on without TLS if the server does not offer it, which is how it
    // can log in to this test server.
    Configure(server.host(), "try");
    sim.w.internet.Nickname = "Here";
    ASSERT_TRUE(sharing::InternetModeOn(sim.w));
    sim.hooks.log.clear();
  }
  void TearDown() override {
    // The client is declared last and so destroyed first, while the world still exists. Clearing
    // the pointer keeps the world from holding one to a destroyed client.
    sim.w.ftp = nullptr;
    // With an error code, a failed removal does not throw out of the clean-up.
    std::error_code ec;
    fs::remove_all(home, ec);
  }
  void UseClient(sharing::CurlFtpClient::Options options) {
    client = std::make_unique<sharing::CurlFtpClient>(&passwords, options);
    // The world holds a plain pointer and the fixture owns the client, so every replacement must
    // be handed over again.
    sim.w.ftp = client.get();
  }
  void Configure(const std::string& host, const std::string& tls) {
    // The tests rewrite this file while the mode is on and expect the very next exchange to follow
    // it, so the settings must not be kept from one exchange to the next.
    Write(sim.dir / "sharingserver.ini", "host=" + host + "\r\ntls=" + tls + "\r\n");
  }
  Teleporter& Tele() { return sim.w.TeleporterArray[1]; }
  // One exchange of the internet teleporter, with an organism waiting to leave; its log lines.
  std::vector<std::string> Exchange() {
    // The name is the same each time, so an organism kept by a failed exchange is overwritten and
    // never more than one waits.
    Write(sim.Transfers() / "out" / "o1.gnm", OrganismBytes(sim, "Leaver", "Here"));
    sim.hooks.log.clear();
    Tele().pollcountdown = 0;
    sharing::InternetExchange(sim.w, 1);
    return sim.hooks.log;
  }
  // An accepted and a refused log-in both mean that a password has reached the server, so 0 here
  // proves that none was sent.
  int PasswordsSent() const { return server.Count("login") + server.Count("refused"); }
};

TEST_F(RealExchange, ACancelledPromptMakesNoConnectionUntilTheNextSwitchOn) {
  // An empty answer stands for a cancelled prompt. Once the listed answers are used up, the source
  // gives the right password.
  passwords.answers = {std::nullopt};
  const std::vector<std::string> skipped = {"No password for the sharing server: exchange skipped."};
  EXPECT_EQ(Exchange(), skipped);
  EXPECT_EQ(Exchange(), skipped) << "not asked again while the mode stays on";
  EXPECT_EQ(passwords.asked, 1);
  EXPECT_EQ(server.Count("connect"), 0);
  EXPECT_EQ(Tele().sendallowed, kFalse) << "robots stay in this simulation";
  sharing::InternetModeOff(sim.w);
  EXPECT_EQ(passwords.asked, 1) << "switching off asks nothing";
  EXPECT_EQ(server.Count("connect"), 0);

  // Only switching on again permits a new question; the cancelled one held for the whole time the
  // mode was on.
  ASSERT_TRUE(sharing::InternetModeOn(sim.w));
  EXPECT_TRUE(Exchange().empty());
  EXPECT_EQ(passwords.asked, 2);
  EXPECT_EQ(PasswordsSent(), server.Count("login"));
  EXPECT_TRUE(fs::exists(server.pop() / "Here.pop"));
  EXPECT_TRUE(fs::exists(server.riru() / "o1.gnm"));
  EXPECT_EQ(passwords.stored, password) << "kept once a log-in with it succeeded";
}

TEST_F(RealExchange, AWrongPasswordIsRefusedOncePerExchangeAndNeverStored) {
  // A refused password is treated differently from a cancelled prompt: the next exchange asks
  // again without the mode being switched.
  passwords.answers = {std::string("wrong-1"), std::string("wrong-2")};
  for (int exchange = 1; exchange <= 2; ++exchange) {
    EXPECT_EQ(Exchange(), std::vector<std::string>{"Login refused by the sharing server."}) << exchange;
    EXPECT_EQ(passwords.asked, exchange) << "asked again at each exchange";
    EXPECT_EQ(server.Count("refused"), exchange) << "tried once, never again unasked";
    EXPECT_EQ(server.Count("connect"), exchange);
    EXPECT_EQ(passwords.accepted, 0);
    EXPECT_EQ(passwords.refused, exchange);
    EXPECT_EQ(passwords.stored, "");
    EXPECT_TRUE(fs::exists(sim.Transfers() / "out" / "o1.gnm"));
  }
  EXPECT_TRUE(Exchange().empty());
  EXPECT_EQ(passwords.asked, 3);
  // One good exchange may log in more than once, so the test asks only for at least one log-in.
  EXPECT_GT(server.Count("login"), 0);
  EXPECT_EQ(server.Count("refused"), 2);
  EXPECT_EQ(passwords.stored, password);
  EXPECT_FALSE(fs::exists(sim.Transfers() / "out" / "o1.gnm")) << "sent at last";
}

TEST_F(RealExchange, AMisspeltTlsChoiceNeverSendsThePasswordInClear) {
  // A value that is not understood counts as the strictest choice. This server cannot meet it, so
  // the connection ends before the password is sent; with "try" below, the same server is used
  // normally.
  Configure(server.host(), "required");
  const std::vector<std::string> log = Exchange();
  EXPECT_EQ(log, (std::vector<std::string>{
                     "sharingserver.ini: the tls value \"required\" is not understood; TLS is required.",
                     "Server unreachable.  Teleporting intrasim."}));
  EXPECT_EQ(server.Count("connect"), 1) << "one attempt, the rest of the exchange skipped";
  EXPECT_EQ(PasswordsSent(), 0);
  Configure(server.host(), "try");
  EXPECT_TRUE(Exchange().empty());
  EXPECT_GT(server.Count("login"), 0);
}

TEST_F(RealExchange, AServerThatNeverAnswersCostsOneTimeOutPerExchange) {
  testing_support::SilentListener silent;
  const std::string closed = testing_support::ClosedPortHost();
  sharing::CurlFtpClient::Options options;
  options.timeoutSeconds = 1;  // the client's own time-out, short for the test
  for (bool timer : {true, false}) {
    // A new client for each pass leaves nothing over from the connections given up in the pass
    // before.
    UseClient(options);
    sim.hooks.secTimer = timer;  // the countdown ends the wait, or the client's time-out
    Configure(silent.host(), "try");
    // The listener counts over both passes, so each pass measures from its own starting number.
    const int before = silent.Connections();
    for (int exchange = 1; exchange <= 2; ++exchange) {
      EXPECT_EQ(Exchange(), std::vector<std::string>{"Server unreachable.  Teleporting intrasim."}) << timer;
      EXPECT_EQ(silent.Connections() - before, exchange) << "one connection per exchange; timer " << timer;
    }
  }
  // A closed port is refused straight away instead of staying silent, yet it leads to the same
  // message and keeps the organism too.
  Configure(closed, "try");
  EXPECT_EQ(Exchange(), std::vector<std::string>{"Server unreachable.  Teleporting intrasim."});
  EXPECT_TRUE(fs::exists(sim.Transfers() / "out" / "o1.gnm"));
}

// ---- the population scan ----

TEST(FreshByHour, NeighbouringHoursAreFresh) {
  struct Case {
    int file, now;
    bool fresh;
  };
  // Hours lie on a circle of 24 and may differ by one at most: 23 and 0 are neighbours, while 22
  // and 0 are two apart. The date plays no part.
  for (const Case& c : {Case{12, 12, true}, Case{11, 12, true}, Case{13, 12, true}, Case{10, 12, false},
                        Case{23, 0, true}, Case{0, 23, true}, Case{22, 0, false}, Case{1, 23, false}}) {
    EXPECT_EQ(sharing::FreshByHour(c.file, c.now), c.fresh) << c.file << " at " << c.now;
  }
}

struct Scan : ::testing::Test {
  SharingSim sim{"scan"};
  ScriptedFtpClient server;

  void SetUp() override {
    sim.MakeFolders();
    sim.w.ftp = &server;
    server.files[kPop];
    // The flag is set directly instead of switching the mode on, so the scan is tested with no
    // teleporter and no earlier commands to the server.
    sim.w.internet.InternetMode = kTrue;
    // Ten past midnight makes the fresh hours reach back into the day before.
    sim.clock.now = {2007, 11, 15, 0, 10, 0, 0};
  }
  void Pop(const std::string& file, const std::string& bytes, int day, int hour, int minute) {
    Write(sim.Transfers() / file, bytes);
    // The time must be set after the writing, which would otherwise replace it with the present.
    Touch(sim.Transfers() / file, 2007, 11, day, hour, minute);
  }
};

TEST_F(Scan, FreshFilesFillTheTablesAndStaleOnesGoOnBothSides) {
  Pop("A.pop", PopBytes("A", {{"Alga", 10}, {"Bug", 5}}), 14, 23, 40);  // 23:40 is fresh at 00:10
  Pop("B.pop", PopBytes("B", {}), 14, 0, 30);                           // a day old, same hour
  Pop("C.pop", PopBytes("C", {{"w", 1}, {"x", 2}, {"y", 3}, {"z", 4}}), 15, 1, 0);
  // Hour 10 is far from hour 0, so this file and its copy are stale.
  Pop("Old.pop", PopBytes("Old", {{"Gone", 1}}), 14, 10, 5);
  Pop("Old.pop.del", "copy", 14, 10, 5);
  // Fresh by its hour but too short to be read as a population file, so it adds neither a
  // simulation nor a species.
  Pop("Bad.pop", "\x05\x00", 15, 0, 5);
  server.files[kPop]["Old.pop"] = "x";

  sharing::ScanPopulationFiles(sim.w);

  EXPECT_EQ(sim.w.internet.InternetSimCount, 3);
  // Two species from A, none from B and four from C. B still counts as a simulation, with
  // population 0.
  EXPECT_EQ(sim.w.internet.InternetSpeciesCount, 6);
  // The tables follow the order of the directory listing, which is not fixed, so the names are
  // compared through a sorted map.
  std::map<std::string, int32_t> sims;
  for (int i = 1; i <= sim.w.internet.InternetSimCount; ++i) {
    sims[sim.w.internet.InternetSims[static_cast<size_t>(i)].name] = sim.w.internet.InternetSims[static_cast<size_t>(i)].population;
  }
  EXPECT_EQ(sims, (std::map<std::string, int32_t>{{"A", 15}, {"B", 0}, {"C", 10}}));
  EXPECT_FALSE(fs::exists(sim.Transfers() / "Old.pop"));
  EXPECT_FALSE(fs::exists(sim.Transfers() / "Old.pop.del"));
  EXPECT_EQ(server.files[kPop].count("Old.pop"), 0u) << "a stale population file goes on the server too";
  EXPECT_TRUE(sim.hooks.Logged("Deleted population file Old.pop"));
  EXPECT_TRUE(sim.hooks.Logged("Deleted population file Old.pop.del"));
  // The copy ending in .del exists only on this side, so the server is asked to delete nothing but
  // the file itself.
  EXPECT_EQ(std::count(server.sent.begin(), server.sent.end(), "DELETE \"Old.pop\""), 1);
  EXPECT_EQ(std::count(server.sent.begin(), server.sent.end(), "DELETE \"Old.pop.del\""), 0);
}

TEST_F(Scan, AMissingFolderFindsNothing) {
  // A count left from an earlier scan, to show that finding nothing resets it.
  sim.w.internet.InternetSimCount = 4;
  fs::remove_all(sim.dir / "Transfers");
  sharing::ScanPopulationFiles(sim.w);
  EXPECT_EQ(sim.w.internet.InternetSimCount, 0);
  EXPECT_EQ(sim.w.internet.InternetSpeciesCount, 0);
}

// ---- whole simulations ----

// Puts a robot where the internet teleporter of the simulation will take it.
int16_t IntoTheTeleporter(SharingSim& s, int16_t slot, const std::string& name) {
  engine::MoveTeleporter(s.w, 1);  // its centre follows its place
  const Teleporter& t = s.w.TeleporterArray[1];
  return s.PutRobot(slot, t.center.x, t.center.y, name);
}

bool FolderHolds(const fs::path& dir, const std::string& needle) {
  // Subfolders are searched as well, so the files under Transfers are covered.
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file() && Read(e.path()).find(needle) != std::string::npos) return true;
  }
  return false;
}

TEST(TwoSimulations, ExchangeOrganismsThroughTheSharingServer) {
  const std::string password = "Pw-7uQ2zX";
  SharingSim alpha("alpha");
  SharingSim beta("beta");
  // The server's folder lies beside the simulation folders, not inside them, because the search
  // for the password at the end goes through everything in those.
  const fs::path home = alpha.dir.parent_path() / (alpha.dir.filename().string() + "_server");
  testing_support::SharingServer server(home, "Vozizidur", password);
  ASSERT_TRUE(server.ok()) << server.error();
  testing_support::FixedPassword passwords(password);
  sharing::CurlFtpClient alphaClient(&passwords);
  sharing::CurlFtpClient betaClient(&passwords);
  alpha.w.ftp = &alphaClient;
  beta.w.ftp = &betaClient;
  for (SharingSim* s : {&alpha, &beta}) {
    s->clock.now = platform::SystemClock().Now();  // the scan compares file times with it
    Write(s->dir / "sharingserver.ini", "host=" + server.host() + "\r\n");
  }
  alpha.w.internet.Nickname = "Alpha";
  beta.w.internet.Nickname = "Beta";
  // The same click switches the mode on and, when it is on, off again, as happens to Alpha near
  // the end.
  sharing::F1Internet_Click(alpha.w);
  sharing::F1Internet_Click(beta.w);
  ASSERT_NE(alpha.w.internet.InternetMode, kFalse);
  ASSERT_NE(beta.w.internet.InternetMode, kFalse);

  // A robot enters Alpha's internet teleporter and leaves for the server.
  IntoTheTeleporter(alpha, 1, "Wanderer");
  // Entering the teleporter only puts the organism into the out folder; it stays there until an
  // exchange uploads it.
  engine::CheckTeleport(alpha.w, 1);
  EXPECT_EQ(alpha.w.RobotArray[1].exist, kFalse);
  EXPECT_TRUE(alpha.hooks.Logged("Wanderer sent to internet."));
  ASSERT_EQ(std::distance(fs::directory_iterator(alpha.Transfers() / "out"), fs::directory_iterator()), 1);

  alpha.w.TeleporterArray[1].pollcountdown = 0;
  engine::SimCycle(alpha.w);
  EXPECT_TRUE(fs::is_empty(alpha.Transfers() / "out"));
  EXPECT_EQ(alpha.w.TeleporterArray[1].teleportedout, 2) << "sent, then uploaded";
  EXPECT_FALSE(alpha.hooks.Logged("Server unreachable.  Teleporting intrasim.")) << "an empty folder is no failure";
  EXPECT_NE(alpha.w.TeleporterArray[1].sendallowed, kFalse);

  // Beta must run after Alpha: its exchange finds the organism and Alpha's population file only
  // because Alpha has already uploaded them.
  beta.w.TeleporterArray[1].pollcountdown = 0;
  engine::SimCycle(beta.w);
  EXPECT_EQ(CountRobots(beta.w, "Wanderer"), 1);
  EXPECT_TRUE(beta.hooks.Logged("Wanderer teleported in from Alpha")) << ::testing::PrintToString(beta.hooks.log);
  EXPECT_TRUE(fs::is_empty(server.riru()));

  // Reads what Beta's exchange collected. Its own file was uploaded before the collecting and came
  // back with Alpha's, so both names appear.
  sharing::ScanPopulationFiles(beta.w);
  std::vector<std::string> sims;
  for (int i = 1; i <= beta.w.internet.InternetSimCount; ++i) sims.push_back(beta.w.internet.InternetSims[static_cast<size_t>(i)].name);
  std::sort(sims.begin(), sims.end());
  EXPECT_EQ(sims, (std::vector<std::string>{"Alpha", "Beta"}));

  sharing::F1Internet_Click(alpha.w);
  EXPECT_FALSE(fs::exists(server.pop() / "Alpha.pop")) << "switching off removes the population file";
  EXPECT_TRUE(fs::exists(server.pop() / "Beta.pop"));

  // The password is in no file the program wrote.
  EXPECT_FALSE(FolderHolds(alpha.dir, password));
  EXPECT_FALSE(FolderHolds(beta.dir, password));
  std::error_code ec;
  fs::remove_all(home, ec);
}

TEST(NoServer, TheModeSwitchesOnAndTheSimulationGoesOn) {
  SharingSim s("noserver");
  // This test gives the world no client, and that must be reported like a server that does not
  // answer.
  s.w.internet.Nickname = "Solo";
  sharing::F1Internet_Click(s.w);
  ASSERT_NE(s.w.internet.InternetMode, kFalse);
  s.w.TeleporterArray[1].pollcountdown = 0;
  s.w.TeleporterArray[1].sendquota = 5;
  for (int i = 0; i < 3; ++i) engine::SimCycle(s.w);
  EXPECT_EQ(s.w.SimOpts.TotalCycles, 3);
  // Three cycles give one message: the failed exchange sets the countdown anew, so the next two
  // cycles do not try again.
  EXPECT_EQ(std::count(s.hooks.log.begin(), s.hooks.log.end(), "Server unreachable.  Teleporting intrasim."), 1);
  // Without the server's answer robots stay in this field.
  IntoTheTeleporter(s, 1, "Homebody");
  engine::CheckTeleport(s.w, 1);
  EXPECT_TRUE(s.hooks.Logged("Homebody teleported within sim."));
  EXPECT_EQ(CountRobots(s.w, "Homebody"), 1);
  sharing::F1Internet_Click(s.w);
  EXPECT_EQ(s.w.internet.InternetMode, kFalse);
  // One more cycle shows that the simulation also runs on after the internet teleporter is gone.
  engine::SimCycle(s.w);
  EXPECT_EQ(s.w.SimOpts.TotalCycles, 4);
}

}  // namespace
