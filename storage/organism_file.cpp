#include "storage/organism_file.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "dna/mutations.h"
#include "model/random.h"
#include "model/robot_slots.h"
#include "model/world.h"
#include "storage/binio.h"
#include "storage/paths.h"
#include "storage/robot_record.h"

namespace storage {

namespace {

constexpr int kLastSpeciesSlot = model::kSpeciesSlots - 1;  // 76: reused once the table is full

int FreeRobotSlots(const World& w) {
  int free = 0;
  for (int i = 1; i <= model::kMaxRobots; ++i) {
    if (w.RobotArray[i].exist == kFalse) ++free;
  }
  return free;
}

bool SpeciesKnown(const World& w, const std::string& name) {
  const int count = std::min<int>(w.SimOpts.SpeciesCount, model::kSpeciesSlots);
  for (int k = count - 1; k >= 0; --k) {
    if (w.SimOpts.Specie[k].Name == name) return true;
  }
  return false;
}

}  // namespace

bool SaveOrganism(World& w, const std::string& path, int16_t n, std::string* error) {
  if (n < 1 || n >= model::kRobotSlots || w.RobotArray[n].exist == kFalse) {
    if (error != nullptr) *error = "No live robot to save";
    return false;
  }
  ClusterList list{};
  list[0] = n;
  model::ListOrganismMembers(w, list);
  int16_t count = 0;
  while (count < kMaxOrganismMembers && list[count] > 0) ++count;
  try {
    ByteWriter out;
    out.I16(count);
    for (int i = 0; i < count; ++i) {
      w.RobotArray[list[i]].lastown = w.internet.Nickname;
      WriteRobotRecord(w, out, list[i]);
    }
    SaveFileAtomically(NativePath(w, path), out.Data());
    return true;
  } catch (const std::exception& e) {
    if (error != nullptr) *error = e.what();
    return false;
  }
}

namespace {

// Reads and checks every record before any robot is placed, so a refused file leaves the
// robot table and the species as they were. FileError when the file is refused.
int16_t LoadOrganismFrom(World& w, ByteReader& in, float x, float y) {
  std::vector<Robot> members;
  const int16_t count = in.I16();
  if (count <= 0) throw FileError("The organism file holds no robot");
  if (count > kMaxOrganismMembers) throw FileError("Bad member count in organism file");
  members.resize(static_cast<size_t>(count));
  for (Robot& r : members) {
    ReadRobotRecord(w, in, r);
    // A member that does not exist would leave its slot free for the next member.
    if (r.exist == kFalse) throw FileError("A member of the organism does not exist");
  }
  const int n = static_cast<int>(members.size());
  if (FreeRobotSlots(w) < n) throw FileError("The robot table is full");

  ClusterList list{};
  for (int i = 0; i < n; ++i) {
    const int16_t slot = model::AllocateRobot(w);
    list[i] = slot;
    w.RobotArray[slot] = std::move(members[i]);
    RebuildLoadedRobot(w, slot);
    if (!SpeciesKnown(w, w.RobotArray[slot].FName)) AddSpecieFromRobot(w, slot);
  }
  if (x > -1.0f && y > -1.0f) TranslateOrganism(w, list, x, y);
  RelinkOrganismTies(w, list, n);
  return list[n - 1];
}

// Runs a load; 0 with the error's text in `error` (when given) when it throws.
template <class F>
int16_t Reported(std::string* error, F&& load) {
  try {
    return load();
  } catch (const std::exception& e) {
    if (error != nullptr) *error = e.what();
    return 0;
  }
}

}  // namespace

int16_t LoadOrganism(World& w, const std::string& path, float x, float y, std::string* error) {
  const std::string native = NativePath(w, path);
  return Reported(error, [&] {
    return NamingFile(native, [&] {
      ByteReader in = ByteReader::OpenFile(native, kOrganismFileLimit);
      return LoadOrganismFrom(w, in, x, y);
    });
  });
}

int16_t LoadOrganismFromBytes(World& w, std::string bytes, float x, float y, std::string* error) {
  return Reported(error, [&] {
    ByteReader in(std::move(bytes));
    return LoadOrganismFrom(w, in, x, y);
  });
}

int16_t LoadOrganismAtRandom(World& w, const std::string& path, float xLow, float xHigh,
                             float yLow, float yHigh, std::string* error) {
  const float x = static_cast<float>(model::Random(w, xLow, xHigh));
  const float y = static_cast<float>(model::Random(w, yLow, yHigh));
  return LoadOrganism(w, path, x, y, error);
}

int16_t AddSpecieFromRobot(World& w, int16_t slot) {
  const Robot& r = w.RobotArray[slot];
  model::SimOptions& live = w.SimOpts;
  const int16_t k = static_cast<int16_t>(std::clamp<int>(live.SpeciesCount, 0, kLastSpeciesSlot));
  if (live.SpeciesCount < kLastSpeciesSlot) live.SpeciesCount = static_cast<int16_t>(k + 1);

  model::SpeciesRecord& s = live.Specie[k];
  s.Name = r.FName;
  s.Veg = r.veg;
  s.DisableVision = r.DisableVision;
  s.DisableDNA = r.DisableDNA;
  s.DisableMovementSysvars = r.DisableMovementSysvars;
  s.DisableReproduction = r.DisableReproduction;
  s.VirusImmune = r.VirusImmune;
  s.Population = 1;
  s.Color = r.color;
  dna::SetDefaultMutationRates(s.Mutables);
  s.Mutables.MutEnabled = r.Mutables.MutEnabled;
  s.Qty = 5;
  s.StartNrg = 3000;
  s.Native = kFalse;

  // The name comes from a file: only a plain file name is looked up in the robots folder.
  if (!r.FName.empty() && storage::SafeFileBaseName(r.FName) == r.FName) {
    namespace fs = std::filesystem;
    const fs::path file(NativePath(w, w.MainDir + "\\robots\\" + r.FName));
    std::error_code ec;
    if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0 && !ec) {
      s.Native = kTrue;
      w.Hooks().AddInsertableSpecies(s.Name);
    }
  }
  s.Path = w.MainDir + "\\robots";

  w.TmpOtps.Specie[k] = s;
  w.TmpOtps.SpeciesCount = live.SpeciesCount;
  return k;
}

void TranslateOrganism(World& w, const ClusterList& list, float x, float y) {
  if (list[0] <= 0) return;
  const Robot& first = w.RobotArray[list[0]];
  const float dx = x - first.pos.x;
  const float dy = y - first.pos.y;
  for (int i = 0; i < kMaxOrganismMembers && list[i] > 0; ++i) {
    Robot& r = w.RobotArray[list[i]];
    r.pos.x += dx;
    r.pos.y += dy;
  }
}

void RelinkOrganismTies(World& w, const ClusterList& list, int n) {
  n = std::clamp(n, 0, kMaxOrganismMembers);
  for (int i = 0; i < n; ++i) {
    if (list[i] <= 0) break;
    Robot& r = w.RobotArray[list[i]];
    // Every slot is mapped, also those behind the first 0 that ends the tie list, so no tie
    // keeps a slot number from the file.
    for (int j = 1; j < model::kTieSlots; ++j) {
      if (r.ties[j].partner <= 0) continue;
      const int16_t saved = r.ties[j].partner;
      int16_t now = 0;
      for (int m = 0; m < n && list[m] > 0; ++m) {
        if (w.RobotArray[list[m]].savedSlot == saved) {
          now = list[m];
          break;
        }
      }
      r.ties[j].partner = now;  // 0 cuts a tie to a robot outside the organism
    }
  }
}

}  // namespace storage
