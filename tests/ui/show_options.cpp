// Opens the settings dialog on its own, on a given tab, for looking at it under a window
// manager:  show_options [TAB]   (0 "Species" ... 6 "Recording"; default 1)
#include <QApplication>
#include <QMainWindow>

#include "dna/sysvars.h"
#include "model/settings.h"
#include "model/world.h"
#include "options/presets.h"
#include "ui/main/qt_prompt.h"
#include "ui/options/options_form.h"
#include "options_test_host.h"


// Fills a world by hand with settings, three species, internet details and two scripts, so that
// the dialog's tabs have something to show, then opens the form on the chosen tab. The defaults go
// in first and the single values after them, since the defaults would otherwise overwrite them.
// StandaloneOptionsHost stands in for the main window, and nothing here runs a simulation cycle.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Text that is no number gives 0, so a mistyped argument opens the first tab.
  const int tab = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1;
  QMainWindow owner;
  owner.setWindowTitle("owner");
  owner.resize(900, 600);
  owner.show();
  model::World w;
  ui::QtPrompt prompt(&owner);
  w.prompt = &prompt;
  dna::LoadSysVars(w);
  model::SetStartupDefaults(w.SimOpts);
  model::SimOptions& o = w.SimOpts;
  o.FieldSize = 2;
  o.PondMode = model::kTrue;
  o.LightIntensity = 100;
  o.Gradient = 2.0f;
  o.CorpseMode = model::kTrue;
  o.DecayType = 2;
  o.DecaySize = 20.0f;
  o.DecayPeriod = 5;
  o.MutMultiplier = 4.0f;
  o.CyclesHi = 10000;
  o.CyclesLo = 100000;
  o.AutoSimPath = "autosim";
  o.AutoRobPath = "autobot";
  o.AutoSimMinutes = 30;
  o.DBName = "robots.txt";
  options::ApplyFrictionPreset(o, "Metal");
  const char* names[] = {"Sunflower.txt", "Forager.txt", "Linker.txt"};
  o.SpeciesCount = 3;
  for (int k = 0; k < 3; ++k) o.Specie[static_cast<size_t>(k)].Name = names[k];
  w.internet.Nickname = "Explorer";
  w.internet.FtpServer = "sharing.example";
  w.internet.FtpLogin = "Vozizidur";
  w.scripts.ScriptArray[1] = {"Kill robot", "Robot loses", 1, " nrg"};
  w.scripts.ScriptArray[2] = {"Take Snapshot", "Robot gains", 2, " body"};
  StandaloneOptionsHost host(w);
  // The form is declared after owner, its parent, and so is destroyed first; otherwise owner would
  // delete a child that lives on the stack.
  ui::OptionsForm form(w, host, &owner);
  form.OpenOptionsDialog(tab, false);
  return app.exec();
}
