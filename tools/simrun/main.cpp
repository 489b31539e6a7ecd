// simrun: runs a world without a window.
#include <cstdio>
#include <cstring>

#include "engine/world.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::fprintf(stderr, "simrun: option %s is not available yet\n", argv[i]);
    return 2;
  }
  engine::World world;
  (void)world;
  return 0;
}
