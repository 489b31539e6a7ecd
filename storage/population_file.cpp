#include "storage/population_file.h"

#include <algorithm>
#include <cstdint>

#include "engine/world.h"
#include "storage/binio.h"
#include "storage/paths.h"

namespace storage {

namespace {

// The field window shows the hourglass for as long as the file is worked on.
class BusyPointer {
 public:
  explicit BusyPointer(engine::World& w) : w_(w) { w_.Hooks().SetBusyPointer(true); }
  ~BusyPointer() { w_.Hooks().SetBusyPointer(false); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  engine::World& w_;
};

void WriteText32(ByteWriter& out, const std::string& s) {
  out.I32(static_cast<int32_t>(s.size()));
  out.Raw(s);
}

std::string ReadText32(ByteReader& in) {
  const int32_t n = in.I32();
  if (n < 0 || static_cast<size_t>(n) > in.Left()) throw FileError("Bad text in population file");
  std::string s(static_cast<size_t>(n), '\0');
  in.ReadOver(s);
  return s;
}

}  // namespace

void SavePopulationFile(engine::World& w, const std::string& path) {
  BusyPointer busy(w);
  const engine::SimOptions& o = w.SimOpts;
  const int count = std::min<int>(std::max<int>(o.SpeciesCount, 0), engine::kSpeciesSlots);
  int16_t living = 0;
  for (int k = 0; k < count; ++k) {
    if (o.Specie[k].Population > 0) ++living;
  }
  ByteWriter out;
  WriteText32(out, w.svc.Nickname);
  out.I16(living);
  for (int k = 0; k < count; ++k) {
    const engine::SpeciesRecord& s = o.Specie[k];
    if (s.Population <= 0) continue;
    WriteText32(out, s.Name);
    out.I16(s.Population);
    out.I16(s.Veg);
    out.I32(s.Color);
    out.EndMarker();
  }
  // Replaces the old summary only once the new one is written whole.
  SaveFileAtomically(NativePath(w, path), out.Data());
}

void LoadPopulationFile(engine::World& w, const std::string& path) {
  BusyPointer busy(w);
  LoadPopulationFileFromBytes(w, ReadWholeFile(NativePath(w, path)));
}

void LoadPopulationFileFromBytes(engine::World& w, std::string bytes) {
  engine::ServiceState& svc = w.svc;
  const int sim = svc.InternetSimCount;
  if (sim < 0 || sim >= engine::kInternetEntries) throw FileError("Too many simulations");
  ByteReader in(std::move(bytes));
  engine::InternetSim& entry = svc.InternetSims[sim];
  entry.population = 0;
  ReadText32(in);  // the nickname; the caller names the entry after the file
  const int16_t k = in.I16();
  const int first = std::max<int>(svc.InternetSpeciesCount, 0);
  int stored = 0;
  for (int i = 0; i < k; ++i) {
    engine::SpeciesRecord s;
    s.Name = ReadText32(in);
    s.Population = in.I16();
    s.Veg = in.I16();
    s.Color = in.I32();
    in.SkipUpTo(3);  // the end marker, not checked
    entry.population = static_cast<int32_t>(static_cast<int64_t>(entry.population) + s.Population);
    const int at = first + i;
    if (at >= engine::kInternetEntries) continue;
    engine::SpeciesRecord& slot = svc.InternetSpecies[at];
    slot.Name = std::move(s.Name);
    slot.Population = s.Population;
    slot.Veg = s.Veg;
    slot.Color = s.Color;
    ++stored;
  }
  svc.InternetSpeciesCount = static_cast<int16_t>(first + stored);
}

}  // namespace storage
