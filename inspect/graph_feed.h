// Population statistics and graph feeding: the thirteen graphs, the statistics of one point
// of each, and the feeding that hands them to the graph windows' data by series name.
//
//  1 Populations                     robots per species (Robot.FName)
//  2 Mutations (Species Average)     mean of mut + mo
//  3 Average Age                     mean of age / 100
//  4 Offspring                       mean of son
//  5 Energy                          mean of nrg
//  6 DNA length                      mean of DnaLen
//  7 DNA Cond statements             mean of condNum
//  8 Mutations/DNA len               mean of (mut + mo) / DnaLen, robots with DnaLen 0 left out
//  9 Total Energy/Species (x1000)    sum of (10 body + nrg) * 0.001
// 10 Dynamic Costs                   six series of the dynamic-cost settings
// 11 Species Diversity               distinct subspecies values per species
// 12 Internet Species Populations    species of the other simulations, summed by name
// 13 Internet Sim Populations        population of each other simulation
//
// Means are rounded to one decimal, halves to even. Every live robot counts, corpses
// ("Corpse") and walls ("Wall") as series of their own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "inspect/graph_data.h"
#include "inspect/model_names.h"

namespace inspect {

constexpr int kNameSlots = 77;          // the name list of one feed: slots 0..76, 1..75 filled
constexpr int kInternetNameSlots = 101; // InternetSpeciesNames: slots 0..100, 1..99 filled
constexpr int kStatColumns = kGraphCount + 1;  // graph numbers 0..13

// The slot of `name` in the list, adding it when there is room; 0 when the list is full
// (the last slot is never filled).
int16_t FindOrAddName(const std::string& name, std::span<std::string> list);
// The filled slots from slot 1 up to the first empty one, at most 76.
int16_t CountNames(std::span<const std::string> list);

// The graphs of the field window: slots 1..13 by graph number, each empty or holding the data
// of one graph window, which it keeps until the program ends; and the series names of graph
// 12, which only grow while the program runs.
struct GraphTable {
  std::array<std::unique_ptr<GraphData>, kStatColumns> GraphWindows;
  std::array<std::string, kInternetNameSlots> InternetSpeciesNames;

  bool Filled(int16_t n) const { return n >= 1 && n <= kGraphCount && GraphWindows[static_cast<size_t>(n)] != nullptr; }
  GraphData* Graph(int16_t n) { return Filled(n) ? GraphWindows[static_cast<size_t>(n)].get() : nullptr; }
};

// The statistics of one feed: the name list and the values by (name slot, graph number).
// Row 0 collects robots whose names found no slot and is never shown.
struct GraphStatistics {
  std::array<std::string, kNameSlots> names;
  std::array<std::array<float, kStatColumns>, kNameSlots> table{};
  float& At(int slot, int graph) { return table[static_cast<size_t>(slot)][static_cast<size_t>(graph)]; }
  float At(int slot, int graph) const { return table[static_cast<size_t>(slot)][static_cast<size_t>(graph)]; }
};

// Fills the statistics for graph g (1..13), or for all of them when g is 0, in one pass over
// the robots. Two results depend on g: with g = 0 the graph 9 sum of a name is rounded to two
// decimals after each robot, and the cost multiplier of graph 10 is rounded to four decimals
// only when g is 10. Graph 12's names are added to the table's InternetSpeciesNames.
void GraphStats(model::World& w, GraphTable& graphs, GraphStatistics& stats, int16_t g);

// Opens graph n (1..13) in the table: a new slot gets reset data; the caption is set in every
// case. Returns the graph's data, or nullptr for a number outside 1..13.
GraphData* OpenGraph(GraphTable& graphs, int16_t n, const std::string& caption);

// Computes and records one point for graph n (1..13), or for every filled slot when n is 0;
// other numbers do nothing. Graph 12 (and the feed of all graphs, whatever is open) first
// writes this simulation's population file into "\Transfers\F1\" and rescans the others'.
void FeedGraph(model::World& w, GraphTable& graphs, int16_t n);

// The feed at the graph interval: the same as FeedGraph(k) for every filled slot k in
// ascending order, with the statistics gathered in one pass over the robots.
void FeedFilledGraphs(model::World& w, GraphTable& graphs);

// Erases the data of every filled slot, shown or closed.
void ResetGraphs(GraphTable& graphs);

// Writes this simulation's population summary to "\Transfers\F1\" + Nickname + ".pop" under the
// program folder, then rescans the population files of the other simulations. The summary is
// skipped silently when that folder does not exist (internet mode never switched on); other
// write failures reach the caller.
void PublishAndScanPopulations(model::World& w);

}  // namespace inspect
