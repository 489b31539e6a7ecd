/*
 * Checks the sharing transfers from the text level up to a live FTP exchange. The first tests
 * cover pure steps: parsing listings and settings, and building local and upload names. The others
 * put a client into the world's ftp pointer, call an operation such as DownloadRiru or UploadFile,
 * and judge it by return value, log lines, files at both ends and the FtpWait countdown. While an
 * operation waits it yields to the simulation's hooks, which can count down or switch the mode
 * off. ScriptedServer plays replies from a list; RealServer uses CurlFtpClient over a connection.
 */
#include "sharing/transfers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/teleporters.h"
#include "sharing/curl_ftp_client.h"
#include "sharing/ftp_client.h"
#include "sharing/server_settings.h"
#include "sharing_hooks.h"
#include "sharing_server.h"

namespace {

namespace fs = std::filesystem;
using model::InternetPicture;
using model::kFalse;
using model::kTrue;
using sharing::FtpCommand;
using sharing::ScriptedFtpClient;
using testing_support::SharingSim;

// The scripted server keys its folders by the full path with /FTP in front, while UploadFile is
// given the part after it, such as /Internet/F1/riru.
constexpr const char* kRiru = "/FTP/Internet/F1/riru";
constexpr const char* kPop = "/FTP/Internet/F1/pop";

using testing_support::Read;
using testing_support::Write;

// Entry 0 of a list holds the count as text, so the names begin at entry 1.
std::vector<std::string> Names(const sharing::FileNameList& list) {
  std::vector<std::string> out;
  for (int i = 1; i <= sharing::ListedCount(list); ++i) out.push_back(list[static_cast<size_t>(i)]);
  return out;
}

// ---- the listing ----

TEST(ListingParse, KeepsPlainNamesWithTheEndingUpToTheFirstShortLine) {
  struct Case {
    const char* what;
    std::string listing;
    std::vector<std::string> names;
  };
  // A name must carry the exact lower-case ending with something before it, and may hold no
  // separator, no double dot, no leading dot, no quote and no control character. An unfit line
  // such as "sub" is skipped, but a line of one character or none ends the list. Only CR LF closes
  // a line, so a last line without it is dropped, as is a whole listing with bare LF.
  const std::vector<Case> cases = {
      {"two names", "a.gnm\r\nb.gnm\r\n", {"a.gnm", "b.gnm"}},
      {"other endings and case", "a.GNM\r\nb.pop\r\nc.gnmx\r\nd.gnm\r\n", {"d.gnm"}},
      {"the ending alone", ".gnm\r\nx.gnm\r\n", {"x.gnm"}},
      {"separators and ..", "d/a.gnm\r\nd\\b.gnm\r\n..c.gnm\r\nc..gnm\r\ne.gnm\r\n", {"e.gnm"}},
      {"subfolder lines", "sub\r\nf.gnm\r\n", {"f.gnm"}},
      {"second line empty", "a.gnm\r\n\r\nb.gnm\r\n", {"a.gnm"}},
      {"a line of one character", "a.gnm\r\nx\r\nb.gnm\r\n", {"a.gnm"}},
      {"last line without CR LF", "a.gnm\r\nb.gnm", {"a.gnm"}},
      {"LF alone ends no line", "a.gnm\nb.gnm\n", {}},
      {"hostile names", "\"q.gnm\r\n.hidden.gnm\r\na\x01z.gnm\r\n'x.gnm\r\nok.gnm\r\n", {"ok.gnm"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    sharing::FileNameList list;
    // An entry from an earlier listing must not survive a shorter one. No case yields five names,
    // so entry 5 has to be empty after each parse.
    list[5] = "stale";
    sharing::ParseOrganismFileList(c.listing, list);
    EXPECT_EQ(Names(list), c.names) << c.what;
    EXPECT_EQ(list[0], std::to_string(c.names.size())) << c.what;
    EXPECT_EQ(list[5], c.names.size() >= 5 ? c.names[4] : "") << c.what;
  }
  // The same parser rules with the other ending; a blank inside a name is allowed.
  sharing::FileNameList pops;
  sharing::ParsePopFileList("Zoo.pop\r\nx.gnm\r\nNewbie 731.pop\r\n", pops);
  EXPECT_EQ(Names(pops), (std::vector<std::string>{"Zoo.pop", "Newbie 731.pop"}));
}

TEST(ListingParse, HoldsAtMost150Names) {
  // Offers ten names more than the list holds. Entry 150 is checked so that the surplus is seen to
  // be cut from the end, with the order kept.
  std::string listing;
  for (int i = 1; i <= 160; ++i) listing += "bot" + std::to_string(i) + ".gnm\r\n";
  sharing::FileNameList list;
  sharing::ParseOrganismFileList(listing, list);
  EXPECT_EQ(list[0], "150");
  EXPECT_EQ(list[150], "bot150.gnm");
}

TEST(LocalNames, StayInsideTheirFolder) {
  SharingSim s("names");
  const std::string folder = sharing::InFolder(s.w);
  const auto inside = sharing::LocalFileIn(s.w, folder, "a.gnm");
  ASSERT_TRUE(inside);
  EXPECT_EQ(fs::path(*inside).parent_path(), (s.dir / "Transfers" / "F1" / "in"));
  // LocalFileIn yields nothing for these instead of a repaired name, so a caller has to test the
  // result before using it.
  for (const char* bad : {"", ".", "..", "../a.gnm", "a/b.gnm", "a\\b.gnm", ".x.gnm", "a\"b.gnm", "a\nb.gnm"}) {
    EXPECT_FALSE(sharing::LocalFileIn(s.w, folder, bad)) << bad;
  }
}

// ---- the server settings ----

TEST(ServerSettings, AnyTlsChoiceButTryRequiresTls) {
  struct Case {
    std::string line;
    sharing::TlsMode tls;
    bool understood;
  };
  // Only "try", in any case and with blanks around it, permits a connection without TLS. A value
  // that is not understood falls to the stricter Require and leaves a note, so a typing error
  // cannot weaken the setting. A missing line is different: it gives the default, Try, without a
  // note.
  const std::vector<Case> cases = {
      {"tls=try", sharing::TlsMode::Try, true},
      {"tls = TRY ", sharing::TlsMode::Try, true},
      {"tls=require", sharing::TlsMode::Require, true},
      {"TLS=Require", sharing::TlsMode::Require, true},
      {"tls=required", sharing::TlsMode::Require, false},
      {"tls=yes", sharing::TlsMode::Require, false},
      {"tls=", sharing::TlsMode::Require, false},
      {"tls=tryy", sharing::TlsMode::Require, false},
      {"; no tls line: the default", sharing::TlsMode::Try, true},
  };
  for (const Case& c : cases) {
    // Starts with text in it to show that the parser empties the note when the line is understood.
    std::string note = "stale";
    const sharing::FtpAccount a = sharing::ParseServerSettings("host=example.org\r\n" + c.line + "\r\n", &note);
    EXPECT_EQ(a.tls, c.tls) << c.line;
    EXPECT_EQ(note.empty(), c.understood) << c.line << ": " << note;
  }
  std::string note;
  sharing::ParseServerSettings("tls=required\r\n", &note);
  EXPECT_EQ(note, "sharingserver.ini: the tls value \"required\" is not understood; TLS is required.");
}

// ---- the upload name ----

TEST(MakeUploadName, CodesTheSettingsAndTheDate) {
  struct Case {
    const char* what;
    float storesCost;
    bool proportional;
    int16_t fixedNrg;
    std::string expected;
  };
  // Fractions are written in hundredths and rounded down: 0.66 gives mf66 and 0.5 gives bm50. The
  // float 0.04f is slightly less than 0.04, so a hundred times it is just under 4 and the code is
  // sc3. The exchange kind shows in tt: 1 is proportional, with fraction 1 as et100, and 2 is
  // fixed, with 500 as et50000.
  const std::vector<Case> cases = {
      {"the example", 0.0f, true, 0, "dt071115cn00mf66bm50sf0ac0sc0ce0et100tt1rc50000.gnm"},
      {"stores cost 0.04 lies below 0.04", 0.04f, true, 0, "dt071115cn00mf66bm50sf0ac0sc3ce0et100tt1rc50000.gnm"},
      {"fixed exchange", 0.0f, false, 500, "dt071115cn00mf66bm50sf0ac0sc0ce0et50000tt2rc50000.gnm"},
  };
  for (const Case& c : cases) {
    SharingSim s("upname");
    model::SimOptions& o = s.w.SimOpts;
    o.BangEfficiency = 0.66f;
    o.Brownian = 0.5f;
    o.Costs[model::StoresCost] = c.storesCost;
    o.ExchangeProp = c.proportional ? kTrue : kFalse;
    o.ExchangeFraction = 1.0f;
    o.ExchangeFixedNrg = c.fixedNrg;
    // A scripted draw keeps the name the same in every run.
    s.w.rng.scripted.push_back(0.5f);
    EXPECT_EQ(sharing::MakeUploadName(s.w, 1), c.expected) << c.what;
  }
  SharingSim s("upname");
  s.w.SimOpts.Brownian = -0.015f;  // rounded down: -2
  // A hundred times -0.015 is about -1.5. Cutting toward zero would give -1, so this tells
  // rounding down apart from a plain conversion to int.
  const std::string name = sharing::MakeUploadName(s.w, 1);
  EXPECT_NE(name.find("bm-2sf"), std::string::npos) << name;
}

// ---- operations against a scripted server ----

struct ScriptedServer : ::testing::Test {
  // Members shared by the scripted tests. The world only points to server, so each test can swap
  // in another client or queue replies before it calls an operation.
  SharingSim sim{"scripted"};
  ScriptedFtpClient server;
  int16_t t = 0;

  void SetUp() override {
    sim.MakeFolders();
    sim.w.ftp = &server;
    sim.w.internet.InternetMode = kTrue;
    // Naming the key is enough to create the empty folder in the map.
    server.files[kRiru];
    server.files[kPop];
    t = engine::AddTeleporter(sim.w, kFalse, kFalse, 100.0f, kTrue);
    // Starts without permission, so that a true SendAllowed later proves that DownloadRiru granted
    // it.
    sim.w.TeleporterArray[static_cast<size_t>(t)].sendallowed = kFalse;
  }
  std::string In(const std::string& name) const { return (sim.Transfers() / "in" / name).string(); }
  // Writes the file through the real file system but returns the path built from OutFolder, the
  // form that UploadFile is given.
  std::string Local(const std::string& name) {
    const fs::path p = sim.Transfers() / "out" / name;
    Write(p, "organism " + name);
    return sharing::OutFolder(sim.w) + name;
  }
  bool SendAllowed() const { return sim.w.TeleporterArray[static_cast<size_t>(t)].sendallowed != kFalse; }
};

TEST_F(ScriptedServer, DownloadRiruFetchesTheCountedNamesDownwardsAndDeletesEach) {
  for (int i = 1; i <= 5; ++i) server.files[kRiru]["a" + std::to_string(i) + ".gnm"] = "bot" + std::to_string(i);
  EXPECT_TRUE(sharing::DownloadRiru(sim.w, 3, t));
  // With a count of 3 out of five names, the work starts at the third name and goes down to the
  // first; a4 and a5 stay on the server. Each organism is fetched under a .del name and deleted
  // remotely before the next one is fetched, so an interruption leaves the rest untouched on the
  // server.
  const std::string expected = std::string("CLOSE\nCD /FTP/Internet/F1/riru\nDIR\n") +
                               "GET \"a3.gnm\" \"" + In("a3.gnm.del") + "\"\nDELETE \"a3.gnm\"\n" +
                               "GET \"a2.gnm\" \"" + In("a2.gnm.del") + "\"\nDELETE \"a2.gnm\"\n" +
                               "GET \"a1.gnm\" \"" + In("a1.gnm.del") + "\"\nDELETE \"a1.gnm\"\nCLOSE\n";
  EXPECT_EQ(server.Transcript(), expected);
  // Index 4 is the first DELETE, counting the opening CLOSE, CD, DIR and GET before it.
  EXPECT_EQ(server.timeouts[4], 10) << "a delete waits 10 s for the server";
  EXPECT_EQ(server.files[kRiru].size(), 2u);
  EXPECT_EQ(server.files[kRiru].count("a4.gnm"), 1u);
  EXPECT_EQ(Read(In("a2.gnm")), "bot2");
  EXPECT_EQ(Read(In("a2.gnm.del")), "bot2") << "the downloaded copy stays";
  EXPECT_TRUE(SendAllowed());
  EXPECT_EQ(sim.hooks.pictures, (std::vector<InternetPicture>{InternetPicture::ServerGood}));
}

TEST_F(ScriptedServer, DownloadRiruWithoutOrganismsIsFalseAndQuiet) {
  // A file with another ending does not count as an organism. The false result means that nothing
  // was fetched, not that the server failed: no line is logged and the permission to send is
  // granted.
  server.files[kRiru]["notes.txt"] = "x";
  EXPECT_FALSE(sharing::DownloadRiru(sim.w, 10, t));
  EXPECT_TRUE(sim.hooks.log.empty());
  EXPECT_TRUE(SendAllowed());
  EXPECT_TRUE(sharing::DownloadRiru(sim.w, 0, t) == false) << "no names: false whatever the count";
}

TEST_F(ScriptedServer, UnreachableServerWithdrawsThePermissionToSend) {
  sharing::NullFtpClient none;
  sim.w.ftp = &none;
  EXPECT_FALSE(sharing::DownloadRiru(sim.w, 10, t));
  EXPECT_FALSE(SendAllowed());
  EXPECT_EQ(sim.hooks.log, (std::vector<std::string>{"Server unreachable.  Teleporting intrasim."}));
  EXPECT_EQ(sim.hooks.pictures.back(), InternetPicture::ServerBad);
  // The failed upload leaves the organism in the out folder, where it can be sent later.
  EXPECT_FALSE(sharing::UploadFile(sim.w, "x.gnm", Local("x.gnm"), "/Internet/F1/riru"));
  EXPECT_EQ(sim.hooks.log.back(), "Unable to upload organism");
  EXPECT_TRUE(fs::exists(sim.Transfers() / "out" / "x.gnm"));
  EXPECT_FALSE(sharing::DownloadPopFiles(sim.w));
  sharing::DeleteRemotePopFile(sim.w, "x.pop");
  EXPECT_EQ(sim.hooks.log.size(), 2u) << "the population transfers log nothing themselves";
}

TEST_F(ScriptedServer, FailedDownloadLeavesNoFileUnderTheName) {
  server.files[kRiru]["a1.gnm"] = "new";
  Write(In("a1.gnm.del"), "old");
  // Replies are used up in order by the commands, and CLOSE takes none. An empty pair of braces is
  // an ordinary success.
  server.replies = {{}, {}, {.responseCode = 550}};  // CD, DIR, then the GET fails
  EXPECT_FALSE(sharing::DownloadRiru(sim.w, 5, t));
  EXPECT_FALSE(fs::exists(In("a1.gnm")));
  EXPECT_FALSE(fs::exists(In("a1.gnm.del"))) << "the earlier copy went before the attempt";
  EXPECT_EQ(server.files[kRiru].count("a1.gnm"), 1u) << "not deleted when not fetched";
  EXPECT_TRUE(sim.hooks.log.empty());
}

TEST_F(ScriptedServer, UploadTimeOutsKeepTheLocalFile) {
  struct Case {
    const char* what;
    std::deque<ScriptedFtpClient::Reply> replies;
    std::string subfolder;
    std::string line;
  };
  // A server that hangs lets the countdown run out, and the line logged depends on which of the
  // two commands was waiting. A refusal comes back at once and gives the general line.
  const std::vector<Case> cases = {
      {"change of folder", {{.hang = true}}, "/Internet/F1/riru", "Time out getting FTP Directory of bots"},
      {"the same line for population files", {{.hang = true}}, "/Internet/F1/pop",
       "Time out getting FTP Directory of bots"},
      {"the upload itself", {{}, {.hang = true}}, "/Internet/F1/riru", "Time out uploading organism"},
      {"refused by the server", {{}, {.responseCode = 553}}, "/Internet/F1/riru", "Unable to upload organism"},
  };
  for (const Case& c : cases) {
    sim.hooks.log.clear();
    server.replies = c.replies;
    EXPECT_FALSE(sharing::UploadFile(sim.w, "b.gnm", Local("b.gnm"), c.subfolder)) << c.what;
    EXPECT_EQ(sim.hooks.log, std::vector<std::string>{c.line}) << c.what;
    EXPECT_TRUE(fs::exists(sim.Transfers() / "out" / "b.gnm")) << c.what;
    // Tells the two endings apart: 0 means that the countdown ended the wait, 30 that the reply
    // came before anything was counted.
    EXPECT_EQ(sim.w.internet.FtpWait, c.line == "Unable to upload organism" ? 30 : 0) << c.what;
  }
}

TEST_F(ScriptedServer, UploadDeletesTheLocalFileOnceTheServerHasIt) {
  // Both commands answer only after three polls. The upload has to wait for each of them, since
  // the local file may be deleted only when the server has taken it.
  server.replies = {{.busyPolls = 3}, {.busyPolls = 3}};
  EXPECT_TRUE(sharing::UploadFile(sim.w, "c.gnm", Local("c.gnm"), "/Internet/F1/riru"));
  EXPECT_EQ(server.files[kRiru]["c.gnm"], "organism c.gnm");
  EXPECT_FALSE(fs::exists(sim.Transfers() / "out" / "c.gnm"));
  EXPECT_TRUE(sim.hooks.log.empty());
}

TEST_F(ScriptedServer, SwitchingOffEndsEveryWaitAtOnce) {
  for (int i = 1; i <= 3; ++i) server.files[kRiru]["a" + std::to_string(i) + ".gnm"] = "bot";
  server.replies = {{}, {.busyPolls = 1000}};  // the listing takes long
  // The mode goes off during the first wait, while the listing would stay busy for 1000 polls. At
  // most two yields are allowed, and the time left in FtpWait shows that the switch ended the wait
  // and not the countdown.
  sim.hooks.duringWait = [&] { sim.w.internet.InternetMode = kFalse; };
  EXPECT_FALSE(sharing::DownloadRiru(sim.w, 10, t));
  EXPECT_LE(sim.hooks.yields, 2);
  EXPECT_GT(sim.w.internet.FtpWait, 0) << "the countdown still holds time";
  EXPECT_EQ(server.files[kRiru].size(), 3u);
}

TEST_F(ScriptedServer, TheCountdownStandsStillWhileTheTimerIsStopped) {
  sim.hooks.secTimer = false;  // paused, or the options dialog loaded
  // After 60 busy polls the client itself reports a failed connection. With the timer stopped this
  // is the only thing that can end the wait, so the general line is logged and not one of the
  // time-out lines.
  server.replies = {{.busyPolls = 60, .connectionFailed = true}};  // ended by the client's time-out
  EXPECT_FALSE(sharing::UploadFile(sim.w, "d.gnm", Local("d.gnm"), "/Internet/F1/riru"));
  EXPECT_GE(sim.hooks.yields, 59) << "the wait lasted past the 30 s of the countdown";
  EXPECT_EQ(sim.w.internet.FtpWait, 30);
  EXPECT_EQ(sim.hooks.log, std::vector<std::string>{"Unable to upload organism"});
}

TEST_F(ScriptedServer, RemovalWaitsForItsCommandsWithTheModeOff) {
  server.files[kPop]["Me.pop"] = "summary";
  // The downloads give up when the mode is off, but the removal must still finish its commands, or
  // the summary would stay on the server after sharing was switched off.
  sim.w.internet.InternetMode = kFalse;
  server.replies = {{.busyPolls = 3}, {.busyPolls = 3}};
  sharing::DeleteRemotePopFile(sim.w, "Me.pop");
  EXPECT_EQ(server.files[kPop].count("Me.pop"), 0u);
  EXPECT_EQ(server.sent.back(), "CLOSE");
  // A server that never answers holds it no longer than the client's time-out.
  server.files[kPop]["Me.pop"] = "summary";
  server.replies = {{.hang = true}};
  // The counter runs on across calls, so it is set back to measure the second removal alone.
  sim.hooks.yields = 0;
  sharing::DeleteRemotePopFile(sim.w, "Me.pop");
  EXPECT_LE(sim.hooks.yields, 80);
  EXPECT_EQ(server.files[kPop].count("Me.pop"), 1u);
}

TEST_F(ScriptedServer, CloseWaitsForTheClientAtMostItsTimeOut) {
  server.replies = {{.hang = true}};
  // Started directly on the client, so that a command is still pending when FtpClose is called.
  // The close waits at least 30 yields for it, and CLOSE goes out as the last command even though
  // no answer came.
  ASSERT_TRUE(server.Execute(FtpCommand::Dir()));
  sharing::FtpClose(sim.w);
  EXPECT_GE(sim.hooks.yields, 30);
  EXPECT_LE(sim.hooks.yields, 40);
  EXPECT_EQ(server.sent.back(), "CLOSE");
  EXPECT_FALSE(server.StillExecuting());
}

TEST_F(ScriptedServer, HostileListedNamesNeverLeaveTheFolder) {
  // These names sit in the server's listing, so they pass through the parser as well as the local
  // name check. One good name among them shows that unfit entries are skipped without ending the
  // whole transfer.
  server.files[kPop]["../escape.pop"] = "x";
  server.files[kPop]["..\\escape.pop"] = "x";
  server.files[kPop]["/tmp/abs.pop"] = "x";
  server.files[kPop][".hidden.pop"] = "x";
  server.files[kPop]["\"q\".pop"] = "x";
  server.files[kPop]["Fine.pop"] = "summary";
  EXPECT_TRUE(sharing::DownloadPopFiles(sim.w));
  std::vector<std::string> arrived;
  // Walks the whole simulation folder, not just the transfer folder, so a file written to a wrong
  // place inside it is found too.
  for (const auto& e : fs::recursive_directory_iterator(sim.dir)) {
    if (e.is_regular_file()) arrived.push_back(fs::relative(e.path(), sim.dir).string());
  }
  // The directory iterator gives no fixed order, so the list is sorted before it is compared.
  std::sort(arrived.begin(), arrived.end());
  EXPECT_EQ(arrived, (std::vector<std::string>{"Transfers/F1/Fine.pop", "Transfers/F1/Fine.pop.del"}));
  EXPECT_FALSE(fs::exists(sim.dir.parent_path() / "escape.pop"));
}

// ---- against a real FTP server ----

struct RealServer : ::testing::Test {
  SharingSim sim{"real"};
  // The order of these members matters: home is derived from sim.dir, and server is started on
  // home. The server's folder lies beside the simulation's folder, not in it, so neither side's
  // files turn up in the other's.
  fs::path home = sim.dir.parent_path() / (sim.dir.filename().string() + "_server");
  testing_support::SharingServer server{home, "Vozizidur", "pw-9f3Kq"};
  testing_support::FixedPassword passwords;
  int16_t t = 0;

  void SetUp() override {
    // A fatal failure here keeps the test body from running, so a server that did not start shows
    // up as its own error and not as a failed transfer.
    ASSERT_TRUE(server.ok()) << server.error();
    sim.MakeFolders();
    sim.w.internet.InternetMode = kTrue;
    passwords.password = "pw-9f3Kq";
    Configure(server.host(), "try");
    t = engine::AddTeleporter(sim.w, kFalse, kFalse, 100.0f, kTrue);
  }
  void TearDown() override {
    // The error code keeps a failed clean-up from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(home, ec);
  }
  // Rewrites the whole settings file. Tests also call it after the client was constructed and
  // expect the new values to count, so the client must not read the settings in its constructor.
  void Configure(const std::string& host, const std::string& tls) {
    Write(sim.dir / "sharingserver.ini", "host=" + host + "\r\nuser=Vozizidur\r\ntls=" + tls + "\r\n");
  }
};

TEST_F(RealServer, UploadListDownloadAndDelete) {
  sharing::CurlFtpClient client(&passwords);
  sim.w.ftp = &client;
  const fs::path out = sim.Transfers() / "out";
  for (const char* name : {"one.gnm", "two.gnm"}) {
    Write(out / name, std::string("bytes of ") + name);
    ASSERT_TRUE(sharing::UploadFile(sim.w, name, sharing::OutFolder(sim.w) + name, "/Internet/F1/riru")) << name;
    EXPECT_FALSE(fs::exists(out / name));
  }
  EXPECT_EQ(Read(server.riru() / "two.gnm"), "bytes of two.gnm");
  // No partial file may remain beside the finished one.
  EXPECT_FALSE(fs::exists(server.riru() / "two.gnm.part"));
  Write(sim.Transfers() / "Me.pop", "summary");
  ASSERT_TRUE(sharing::UploadFile(sim.w, "Me.pop", sharing::TransfersFolder(sim.w) + "Me.pop", "/Internet/F1/pop"));
  Write(sim.Transfers() / "Me.pop", "summary 2");  // a second upload replaces the first
  ASSERT_TRUE(sharing::UploadFile(sim.w, "Me.pop", sharing::TransfersFolder(sim.w) + "Me.pop", "/Internet/F1/pop"));
  EXPECT_EQ(Read(server.pop() / "Me.pop"), "summary 2");

  EXPECT_TRUE(sharing::DownloadRiru(sim.w, 10, t));
  EXPECT_EQ(Read(sim.Transfers() / "in" / "one.gnm"), "bytes of one.gnm");
  EXPECT_EQ(Read(sim.Transfers() / "in" / "two.gnm"), "bytes of two.gnm");
  EXPECT_TRUE(fs::is_empty(server.riru())) << "each organism is removed from the server once fetched";

  // Population files arrive directly in the transfers folder, organisms in its "in" folder. They
  // are also left on the server, so a download can fetch the same file again.
  EXPECT_TRUE(sharing::DownloadPopFiles(sim.w));
  EXPECT_EQ(Read(sim.Transfers() / "Me.pop"), "summary 2");
  EXPECT_TRUE(fs::exists(server.pop() / "Me.pop")) << "population files stay on the server";
  sharing::DeleteRemotePopFile(sim.w, "Me.pop");
  EXPECT_FALSE(fs::exists(server.pop() / "Me.pop"));
  EXPECT_TRUE(sim.hooks.log.empty());
  EXPECT_EQ(passwords.asked, 1) << "asked once, then held";
}

TEST_F(RealServer, RefusedLogInsAreToldApartFromAnUnreachableServer) {
  struct Case {
    const char* what;
    std::string password;
    std::string tls;
    std::string line;
    int passwordsSent;
  };
  // The log tells a refused login apart from a connection that never got that far. With TLS
  // required and a server without it, no password may be sent. The misspelt value counts as
  // required and must end the same way.
  const std::vector<Case> cases = {
      {"wrong password", "nope", "try", "Login refused by the sharing server.", 1},
      {"TLS required, the server has none", "pw-9f3Kq", "require", "Server unreachable.  Teleporting intrasim.", 0},
      {"TLS choice misspelt", "pw-9f3Kq", "required", "Server unreachable.  Teleporting intrasim.", 0},
  };
  for (const Case& c : cases) {
    // A new client for each case, because a client remembers a refused password and would not try
    // again.
    sharing::CurlFtpClient client(&passwords);
    sim.w.ftp = &client;
    passwords.password = c.password;
    passwords.accepted = passwords.refused = 0;
    Configure(server.host(), c.tls);
    sim.hooks.log.clear();
    // The server's counts run over all cases, so the case is judged by the difference. Accepted
    // and refused logins are added up because either one means that a password was sent.
    const int sent = server.Count("login") + server.Count("refused");
    EXPECT_FALSE(sharing::DownloadRiru(sim.w, 10, t)) << c.what;
    EXPECT_EQ(sim.hooks.log, std::vector<std::string>{c.line}) << c.what;
    EXPECT_EQ(server.Count("login") + server.Count("refused") - sent, c.passwordsSent) << c.what;
    EXPECT_EQ(passwords.accepted, 0) << c.what;
    EXPECT_EQ(passwords.refused, c.passwordsSent) << c.what;
  }
}

TEST_F(RealServer, ARefusedPasswordIsNotTriedAgainUntilTheClientMayAsk) {
  sharing::CurlFtpClient client(&passwords);
  sim.w.ftp = &client;
  // Scripts the first answer only. The next question falls back to the right password set in
  // SetUp.
  passwords.answers = {std::string("nope")};
  EXPECT_FALSE(sharing::DownloadRiru(sim.w, 10, t));
  EXPECT_EQ(server.Count("refused"), 1);
  // The operations after it make no connection and send no password.
  Write(sim.Transfers() / "Me.pop", "summary");
  EXPECT_FALSE(sharing::UploadFile(sim.w, "Me.pop", sharing::TransfersFolder(sim.w) + "Me.pop", "/Internet/F1/pop"));
  EXPECT_FALSE(sharing::DownloadPopFiles(sim.w));
  sharing::DeleteRemotePopFile(sim.w, "Me.pop");
  // Still one connection after four operations. Of the three that came after the refusal only the
  // upload logs a line, which makes two with the download's own.
  EXPECT_EQ(server.Count("connect"), 1);
  EXPECT_EQ(passwords.asked, 1);
  EXPECT_EQ(sim.hooks.log, (std::vector<std::string>{"Login refused by the sharing server.",
                                                      "Login refused by the sharing server."}));
  // Allowed to ask again, it asks, and the right password gets in and is kept.
  client.AllowPasswordRetry(sharing::PasswordRetry::Refused);
  EXPECT_TRUE(sharing::UploadFile(sim.w, "Me.pop", sharing::TransfersFolder(sim.w) + "Me.pop", "/Internet/F1/pop"));
  EXPECT_EQ(passwords.asked, 2);
  EXPECT_EQ(server.Count("login"), 1);
  EXPECT_EQ(passwords.accepted, 1);
  EXPECT_EQ(passwords.stored, "pw-9f3Kq");
  EXPECT_TRUE(sharing::DownloadPopFiles(sim.w));
  EXPECT_EQ(passwords.accepted, 1) << "reported once";
}

TEST_F(RealServer, WithoutAPasswordNoConnectionIsMade) {
  sharing::CurlFtpClient client(&passwords);
  sim.w.ftp = &client;
  // Stands for a user who gives no password. The client then stays away from the server
  // altogether, and serverTrouble records the reason since the log stays empty.
  passwords.answers = {std::nullopt};
  EXPECT_FALSE(sharing::DownloadRiru(sim.w, 10, t));
  EXPECT_FALSE(sharing::DownloadPopFiles(sim.w));
  EXPECT_EQ(server.Count("connect"), 0);
  EXPECT_TRUE(sim.hooks.log.empty()) << "the exchange reports the missing password";
  EXPECT_EQ(sim.w.internet.serverTrouble, model::ServerTrouble::NoPassword);
  // A refused password is asked for again at every exchange; a missing one only after the
  // mode was switched on again.
  client.AllowPasswordRetry(sharing::PasswordRetry::Refused);
  EXPECT_FALSE(sharing::DownloadPopFiles(sim.w));
  EXPECT_EQ(passwords.asked, 1);
  client.AllowPasswordRetry(sharing::PasswordRetry::RefusedOrNone);
  EXPECT_FALSE(sharing::DownloadPopFiles(sim.w)) << "no population file there yet";
  EXPECT_EQ(passwords.asked, 2);
  EXPECT_EQ(server.Count("login"), 1);
}

TEST_F(RealServer, ServerDownAndServerSilentEndInBoundedWaits) {
  testing_support::SilentListener silent;
  struct Case {
    const char* what;
    std::string host;
    bool secTimer;
    std::string uploadLine;
  };
  // The first host answers at once with a refused connection. The silent one accepts no talk at
  // all, so one of two limits must end the wait: the client's time-out, which gives the general
  // line, or the countdown, which gives the time-out line.
  const std::vector<Case> cases = {
      {"nothing listens", testing_support::ClosedPortHost(), true, "Unable to upload organism"},
      {"silent, the client's time-out ends it", silent.host(), false, "Unable to upload organism"},
      {"silent, the countdown ends it", silent.host(), true, "Time out getting FTP Directory of bots"},
  };
  for (const Case& c : cases) {
    sharing::CurlFtpClient::Options options;
    // Sets the two limits far apart so that it is clear which one acts: 1 second when the
    // countdown stands still, 30 seconds when the countdown is to come first.
    options.timeoutSeconds = c.secTimer ? 30 : 1;
    sharing::CurlFtpClient client(&passwords, options);
    sim.w.ftp = &client;
    sim.hooks.secTimer = c.secTimer;
    Configure(c.host, "try");
    sim.hooks.log.clear();
    const auto start = std::chrono::steady_clock::now();
    if (!c.secTimer) {
      EXPECT_FALSE(sharing::DownloadRiru(sim.w, 10, t)) << c.what;
      EXPECT_EQ(sim.hooks.log, std::vector<std::string>{"Server unreachable.  Teleporting intrasim."}) << c.what;
      sim.hooks.log.clear();
    }
    Write(sim.Transfers() / "out" / "e.gnm", "e");
    EXPECT_FALSE(sharing::UploadFile(sim.w, "e.gnm", sharing::OutFolder(sim.w) + "e.gnm", "/Internet/F1/riru"));
    EXPECT_EQ(sim.hooks.log, std::vector<std::string>{c.uploadLine}) << c.what;
    EXPECT_TRUE(fs::exists(sim.Transfers() / "out" / "e.gnm")) << c.what;
    // Measured in real time. The bound lies below the client's 30 seconds, so in the last case the
    // countdown must have ended the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << c.what;
  }
}

}  // namespace
