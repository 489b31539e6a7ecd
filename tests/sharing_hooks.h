// A world for tests of the internet sharing, in a temporary program folder, with hooks that
// record the log, the button pictures and the window requests. Each yield moves the clock on
// by one second and, while `secTimer` is on, counts FtpWait down as the one-second timer does
// while a transfer waits.
#pragma once

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "model/world.h"
#include "platform/clock.h"
#include "platform/prompt.h"
#include "sharing/exchange.h"
#include "sharing/ftp_client.h"
#include "sharing/transfers.h"
#include "storage/binio.h"
#include "storage/paths.h"
#include "temp_dir.h"

namespace testing_support {

inline std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Write(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A population summary as another simulation writes it: its nickname, then each species with
// its population (vegetable flag 0, colour 255).
inline std::string PopBytes(const std::string& nickname,
                            const std::vector<std::pair<std::string, int16_t>>& species) {
  storage::ByteWriter out;
  out.I32(static_cast<int32_t>(nickname.size()));
  out.Raw(nickname);
  out.I16(static_cast<int16_t>(species.size()));
  for (const auto& [name, population] : species) {
    out.I32(static_cast<int32_t>(name.size()));
    out.Raw(name);
    out.I16(population);
    out.I16(0);
    out.I32(255);
    out.EndMarker();
  }
  return out.Take();
}

// The sharing server's password as a test gives it: the queued answers first (nothing: the
// user cancelled), then `password`. `stored` plays the credential store: the last password
// given goes there when the client reports it accepted, and leaves it when refused.
class FixedPassword : public sharing::PasswordSource {
 public:
  std::string password;
  std::deque<std::optional<std::string>> answers;
  int asked = 0;
  int accepted = 0;
  int refused = 0;
  std::optional<std::string> given;
  std::string stored;
  explicit FixedPassword(std::string p = "") : password(std::move(p)) {}
  std::optional<std::string> Password(const std::string&, const std::string&) override {
    ++asked;
    given = password;
    if (!answers.empty()) {
      given = answers.front();
      answers.pop_front();
    }
    return given;
  }
  void Accepted(const std::string&, const std::string&) override {
    ++accepted;
    if (given) stored = *given;
  }
  void Refused(const std::string&, const std::string&) override {
    ++refused;
    if (given && stored == *given) stored.clear();
  }
};

// Records the lines drawn on the field during a cycle.
class LineCanvas : public model::FieldCanvas {
 public:
  std::vector<std::string>* calls = nullptr;
  void FieldRectangle(float, float, float, float, int32_t, bool) override {}
  void FieldLine(float, float, float, float, int32_t color) override { calls->push_back("line " + std::to_string(color)); }
  void FieldCircle(float, float, float, int32_t) override {}
  void TeleporterFrame(float, float, float, float, int16_t) override {}
};

class SharingHooks : public model::EngineHooks {
 public:
  model::World* w = nullptr;
  platform::FixedClock* clock = nullptr;
  bool secTimer = true;
  std::function<void()> duringWait;  // runs at each yield
  int yields = 0;
  std::vector<std::string> log;
  std::vector<std::string> calls;
  std::vector<model::InternetPicture> pictures;
  std::string caption;

  void Yield() override {
    ++yields;
    clock->ticks += 1000;
    if (secTimer) sharing::CountDownFtpWait(*w);
    if (duringWait) duringWait();
  }
  void AddLog(const std::string& text) override { log.push_back(text); }
  void SetLogCaption(const std::string& c) override { caption = c; }
  void ShowLogWindow() override { calls.push_back("show log"); }
  void UnloadLogWindow() override { calls.push_back("unload log"); }
  void ShowInternetPicture(model::InternetPicture p) override { pictures.push_back(p); }
  void ShowInternetBackPressure() override { pictures.push_back(model::InternetPicture::BackPressure); }
  void SetInternetMenuCheck(bool on) override { calls.push_back(on ? "check on" : "check off"); }
  void ShowInternetMarks(bool on) override { calls.push_back(on ? "marks on" : "marks off"); }
  void NewGraph(int16_t n, const std::string& caption) override {
    calls.push_back("graph " + std::to_string(n) + " " + caption);
  }
  void CloseGraph(int16_t n) override { calls.push_back("close graph " + std::to_string(n)); }
  model::FieldCanvas* FieldSurface() override {
    canvas.calls = &calls;
    return &canvas;
  }
  LineCanvas canvas;

  bool Logged(const std::string& text) const {
    for (const std::string& s : log)
      if (s == text) return true;
    return false;
  }
  bool Called(const std::string& text) const {
    for (const std::string& s : calls)
      if (s == text) return true;
    return false;
  }
};

// One simulation of the tests: its world, program folder, clock, prompt and hooks.
struct SharingSim {
  model::World w;
  SharingHooks hooks;
  platform::FixedClock clock;
  platform::ScriptedPrompt prompt;
  std::filesystem::path dir;

  explicit SharingSim(const std::string& tag) {
    dir = vztest::MakeTempDir("vz-" + tag);
    w.MainDir = storage::StoredPath(dir.string());
    hooks.w = &w;
    hooks.clock = &clock;
    w.hooks = &hooks;
    w.clock = &clock;
    w.prompt = &prompt;
    clock.now = {2007, 11, 15, 12, 0, 0, 0};
    w.SimOpts.FieldWidth = 16000;
    w.SimOpts.FieldHeight = 12000;
    w.SimOpts.MaxVel = 60.0f;
  }
  ~SharingSim() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  SharingSim(const SharingSim&) = delete;
  SharingSim& operator=(const SharingSim&) = delete;

  std::filesystem::path Transfers() const { return dir / "Transfers" / "F1"; }
  // A live robot of one token of DNA in slot n, at (x, y).
  int16_t PutRobot(int16_t n, float x, float y, const std::string& name) {
    model::Robot& r = w.RobotArray[static_cast<size_t>(n)];
    r = model::Robot{};
    r.exist = model::kTrue;
    r.body = 1000;
    r.nrg = 3000;
    r.radius = 60.0f;
    r.pos = {x, y, 0.0f};
    r.FName = name;
    r.dna = {{}, {1, 5}, {10, 1}};
    if (n > w.HighestRobotSlot) w.HighestRobotSlot = n;
    return n;
  }
  void MakeFolders() const {
    std::filesystem::create_directories(Transfers() / "in");
    std::filesystem::create_directories(Transfers() / "out");
  }
};

}  // namespace testing_support
