// A world set up for shooting tests: shot cost 2 (or as given), cost multiplier 1, a 16000 x 12000
// field and a hit range of 5000; robots with body and energy 1000 at a given place.
#pragma once

#include <memory>
#include <string>

#include "model/random.h"
#include "engine/robot_table.h"
#include "model/world.h"

namespace shot_fixture {

inline std::unique_ptr<model::World> MakeWorld(float shotCost = 2.0f) {
  auto w = std::make_unique<model::World>();
  w->SimOpts.Costs[model::ShotFormationCost] = shotCost;
  w->SimOpts.Costs[model::CostX] = 1.0f;
  w->SimOpts.FieldWidth = 16000;
  w->SimOpts.FieldHeight = 12000;
  w->ShotHitRange = 5000.0f;
  return w;
}

inline int16_t AddRobot(model::World& w, float x, float y, float radius, const std::string& name) {
  int16_t n = model::AllocateRobot(w);
  model::Robot& r = w.RobotArray[n];
  r.exist = model::kTrue;
  r.body = 1000.0f;
  r.nrg = 1000.0f;
  r.radius = radius;
  r.pos = model::VectorSet(x, y);
  r.FName = name;
  return n;
}

}  // namespace shot_fixture
