/*
 * Passes head counts per species between simulations as a small binary summary. Saving builds the
 * summary in memory from the live species table before it touches the disk; loading adds one
 * summary to the internet tables, at the position the caller has set. No field is labelled in the
 * data, so the order of writes in SavePopulationFile and of reads in LoadPopulationFrom must
 * change together.
 */
#include "storage/population_file.h"

#include <algorithm>
#include <cstdint>

#include "model/world.h"
#include "storage/binio.h"
#include "storage/busy_pointer.h"
#include "storage/paths.h"

namespace storage {

void SavePopulationFile(model::World& w, const std::string& path) {
  BusyPointer busy(w);
  const model::SimOptions& o = w.SimOpts;
  const int count = std::min<int>(std::max<int>(o.SpeciesCount, 0), model::kSpeciesSlots);
  int16_t living = 0;
  // The count stands ahead of the entries, so it needs a pass of its own. Its test must match the
  // skip in the loop below, or a reader would expect the wrong number of entries.
  for (int k = 0; k < count; ++k) {
    if (o.Specie[k].Population > 0) ++living;
  }
  ByteWriter out;
  WriteText32(out, w.internet.Nickname);
  out.I16(living);
  for (int k = 0; k < count; ++k) {
    const model::SpeciesRecord& s = o.Specie[k];
    if (s.Population <= 0) continue;
    WriteText32(out, s.Name);
    out.I16(s.Population);
    out.I16(s.Veg);
    out.I32(s.Color);
    out.EndMarker();
  }
  // Replaces the old summary only once the new one is written whole.
  const std::string native = NativePath(w, path);
  NamingFile(native, [&] { SaveFileAtomically(native, out.Data()); });
}

void LoadPopulationFile(model::World& w, const std::string& path) {
  BusyPointer busy(w);
  const std::string native = NativePath(w, path);
  NamingFile(native, [&] {
    ByteReader in = ByteReader::OpenFile(native, kPopulationFileLimit);
    LoadPopulationFrom(w, in);
  });
}

void LoadPopulationFrom(model::World& w, ByteReader& in) {
  model::InternetState& internet = w.internet;
  const int sim = internet.InternetSimCount;
  if (sim < 0 || sim >= model::kInternetEntries) throw FileError("Too many simulations");
  model::InternetSim& entry = internet.InternetSims[sim];
  // Clears what an earlier load left in this entry, since the loop adds to it.
  entry.population = 0;
  ReadText32(in, "population file");  // the nickname; the caller names the entry after the file
  const int16_t k = in.I16();
  const int first = std::max<int>(internet.InternetSpeciesCount, 0);
  int stored = 0;
  for (int i = 0; i < k; ++i) {
    model::SpeciesRecord s;
    s.Name = ReadText32(in, "population file");
    s.Population = in.I16();
    s.Veg = in.I16();
    s.Color = in.I32();
    in.SkipUpTo(3);  // the end marker, not checked
    entry.population = static_cast<int32_t>(static_cast<int64_t>(entry.population) + s.Population);
    const int at = first + i;
    // Goes on reading when the table is full, for the sum: with room for 2 of 5 species, all 5 are
    // summed and the species count grows by 2.
    if (at >= model::kInternetEntries) continue;
    model::SpeciesRecord& slot = internet.InternetSpecies[at];
    slot.Name = std::move(s.Name);
    slot.Population = s.Population;
    slot.Veg = s.Veg;
    slot.Color = s.Color;
    ++stored;
  }
  internet.InternetSpeciesCount = static_cast<int16_t>(first + stored);
}

}  // namespace storage
