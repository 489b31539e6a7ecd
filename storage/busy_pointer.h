// The field window's hourglass for as long as a file is worked on: set when made, back to the
// arrow when it goes (also when the work throws).
#pragma once

#include "model/world.h"

namespace storage {

class BusyPointer {
 public:
  explicit BusyPointer(model::World& w) : w_(w) {
    if (w_.hooks != nullptr) w_.hooks->SetBusyPointer(true);
  }
  ~BusyPointer() {
    if (w_.hooks != nullptr) w_.hooks->SetBusyPointer(false);
  }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  model::World& w_;
};

}  // namespace storage
