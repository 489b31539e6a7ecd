// Plays a contest or a league of sample robots in a field window of its own, starting every
// round again while a restart is requested, as "Start new" does; for looking at the contest
// results window and the league table window under a window manager. Environment:
//   VZ_LOOK_ROUNDS   rounds of the contest (default 5)
//   VZ_LOOK_FIELD    field width and height in twips, e.g. "4000x3000" (default 6000x4500)
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <string>

#include "model/settings.h"
#include "model/world.h"
#include "platform/clock.h"
#include "sharing/league.h"
#include "storage/paths.h"
#include "ui/main/field_window.h"
#include "ui/main/host.h"
#include "ui/main/qt_prompt.h"

namespace contest_look {

struct Species {
  const char* file;
  int qty;
  int nrg;
  bool veg;
  int32_t color;  // 24-bit blue-green-red
};

// A league table of its own, so that no question comes first: the ranks and their files.
struct Ladder {
  const char* name;
  std::vector<const char*> ranks;
};

inline int Run(int argc, char** argv, std::vector<Species> species, const Ladder* ladder) {
  QApplication app(argc, argv);
  QTemporaryDir folder;
  model::World w;
  ui::QtPrompt prompt(nullptr);
  platform::SystemClock clock;
  w.prompt = &prompt;
  w.clock = &clock;
  ui::Host host(w, nullptr);
  ui::Form1 field(w, nullptr, host);
  w.hooks = &host;
  field.setWindowTitle("Field");
  field.resize(640, 480);
  field.move(40, 40);
  const QString assets = QStringLiteral(VZ_ASSETS) + "/robots/";

  QTimer::singleShot(0, &field, [&] {
    w.MainDir = storage::StoredPath(folder.path().toStdString());
    field.Form_Load();
    model::SimOptions& o = w.SimOpts;
    model::SetStartupDefaults(o);
    const QStringList size = qEnvironmentVariable("VZ_LOOK_FIELD", "6000x4500").split('x');
    o.FieldWidth = size.value(0).toInt();
    o.FieldHeight = size.value(1).toInt();
    o.SpeciesCount = 0;
    for (const Species& s : species) {
      model::SpeciesRecord& r = o.Specie[static_cast<size_t>(o.SpeciesCount++)];
      r.Name = s.file;
      r.Path = storage::StoredPath(assets.toStdString());
      r.Path.pop_back();  // no final separator
      r.Qty = static_cast<int16_t>(s.qty);
      r.StartNrg = static_cast<int16_t>(s.nrg);
      r.Veg = model::ToBool16(s.veg);
      r.PosBottom = 1.0f;
      r.PosRight = 1.0f;
      r.Color = s.color;
    }
    w.contest.ContestRounds = static_cast<int16_t>(qEnvironmentVariableIntValue("VZ_LOOK_ROUNDS") > 0
                                                   ? qEnvironmentVariableIntValue("VZ_LOOK_ROUNDS")
                                                   : 5);
    o.F1Conditions = model::kTrue;
    w.contest.ContestNumber = 0;
    w.contest.ContestMode = model::kTrue;
    model::CopyLiveToWorking(w);
    if (ladder != nullptr) {
      const QString leagues = folder.path() + "/Leagues";
      const QString robots = leagues + "/" + ladder->name + "league";
      QDir().mkpath(robots);
      QFile table(leagues + "/" + ladder->name + "leaguetable.txt");
      table.open(QIODevice::WriteOnly);
      int rank = 1;
      for (const char* name : ladder->ranks) {
        QFile::copy(assets + name + ".txt", robots + "/" + name + ".txt");
        table.write((QString::number(rank++) + " - " + name + "\r\n").toLatin1());
      }
      table.close();
      w.league.LeagueName = ladder->name;
      o.LeagueOnStart = model::kTrue;
      sharing::BeginLeague(w);
    }
    w.restarts.RestartRequest = model::kTrue;
    while (w.restarts.RestartRequest != model::kFalse && !field.quitRequested()) {
      w.restarts.RestartRequest = model::kFalse;
      field.StartSimul();
    }
  });
  return app.exec();
}

}  // namespace contest_look
