// The time to draw one frame of the field: loads a simulation file, resumes it as the desktop
// program does, and draws it whole into an image of the given size, as the field window's
// renderer does every pass of the main loop. Prints milliseconds per frame (fastest and median
// of the timed frames) and a hash of the last frame's pixels, so that a change to the
// renderer can be checked to draw the same picture.
//
//   bench_frame FILE.sim [--frames N] [--size W H] [--cycles C] [--png OUT.png]
//
// --cycles runs C cycles of the engine between frames (default 0: the same world every frame);
// --png writes the last frame, to compare two renderers by eye or pixel by pixel.
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/cycle.h"
#include "engine/sim_control.h"
#include "model/world.h"
#include "storage/sim_file.h"
#include "ui/main/renderer.h"

namespace {

[[noreturn]] void Usage() {
  std::fprintf(stderr, "usage: bench_frame FILE.sim [--frames N] [--size W H] [--cycles C] [--png OUT.png]\n");
  std::exit(2);
}

long Number(const char* s, long lo, long hi) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (end == s || *end != '\0' || v < lo || v > hi) Usage();
  return v;
}

uint64_t PixelHash(const QImage& img) {
  uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < img.height(); ++y) {
    const uchar* line = img.constScanLine(y);
    for (int x = 0; x < img.width() * 4; ++x) {
      h ^= line[x];
      h *= 1099511628211ull;
    }
  }
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  std::string file, png;
  long frames = 200, width = 1200, height = 900, cycles = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) {
      frames = Number(argv[++i], 1, 1000000);
    } else if (a == "--size" && i + 2 < argc) {
      width = Number(argv[++i], 1, 10000);
      height = Number(argv[++i], 1, 10000);
    } else if (a == "--cycles" && i + 1 < argc) {
      cycles = Number(argv[++i], 0, 1000000);
    } else if (a == "--png" && i + 1 < argc) {
      png = argv[++i];
    } else if (!a.empty() && a[0] != '-' && file.empty()) {
      file = a;
    } else {
      Usage();
    }
  }
  if (file.empty()) Usage();
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qargc = 1;
  QGuiApplication app(qargc, argv);

  auto w = std::make_unique<model::World>();
  engine::PrepareFieldWindow(*w);
  try {
    storage::LoadSimulation(*w, file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cannot load %s: %s\n", file.c_str(), e.what());
    return 1;
  }
  engine::ResumeLoadedSimulation(*w);

  ui::FieldRenderer r(*w);
  r.Resize(static_cast<int>(width), static_cast<int>(height));
  r.scale.left = 0.0f;
  r.scale.top = 0.0f;
  r.scale.width = static_cast<float>(w->SimOpts.FieldWidth);
  r.scale.height = static_cast<float>(w->SimOpts.FieldHeight);
  r.visiblew = r.scale.width;

  int live = 0;
  for (int n = 1; n <= w->HighestRobotSlot; ++n) live += w->RobotArray[static_cast<size_t>(n)].exist != 0;
  for (int k = 0; k < 10; ++k) r.Redraw();  // warm-up: caches, first-frame flags
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(frames));
  for (long f = 0; f < frames; ++f) {
    for (long c = 0; c < cycles; ++c) engine::SimCycle(*w);
    const auto t0 = std::chrono::steady_clock::now();
    r.Redraw();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("robots %d shots-bound %d size %ldx%ld frames %ld\n", live, w->ShotArrayBound, width, height, frames);
  std::printf("ms/frame fastest %.3f median %.3f\n", ms.front(), ms[ms.size() / 2]);
  std::printf("pixels %016llx\n", static_cast<unsigned long long>(PixelHash(r.image())));
  if (!png.empty() && !r.image().save(QString::fromStdString(png), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", png.c_str());
    return 1;
  }
  return 0;
}
