// A world set up for shooting tests: shot cost 2 (or as given), cost multiplier 1, a 16000 x 12000
// field and a hit range of 5000; robots with body and energy 1000 at a given place.
#pragma once

#include <memory>
#include <string>

#include "engine/random.h"
#include "engine/robot_table.h"
#include "engine/world.h"

namespace shot_fixture {

inline std::unique_ptr<engine::World> MakeWorld(float shotCost = 2.0f) {
  auto w = std::make_unique<engine::World>();
  w->SimOpts.Costs[engine::ShotFormationCost] = shotCost;
  w->SimOpts.Costs[engine::CostX] = 1.0f;
  w->SimOpts.FieldWidth = 16000;
  w->SimOpts.FieldHeight = 12000;
  w->ShotHitRange = 5000.0f;
  return w;
}

inline int16_t AddRobot(engine::World& w, float x, float y, float radius, const std::string& name) {
  int16_t n = engine::AllocateRobot(w);
  engine::Robot& r = w.RobotArray[n];
  r.exist = engine::kTrue;
  r.body = 1000.0f;
  r.nrg = 1000.0f;
  r.radius = radius;
  r.pos = engine::VectorSet(x, y);
  r.FName = name;
  return n;
}

}  // namespace shot_fixture
