// The program's own modal dialogs open above the windows that stay on top (the getting-started
// window, the about box, the graph windows), as its prompts do: hidden under one, a modal dialog
// would block it and the program would look hung. Each keeps the parent and place it is given.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "dna/mutations.h"
#include "dna/sysvars.h"
#include "engine/scenes.h"
#include "model/settings.h"
#include "model/world.h"
#include "options_test_host.h"
#include "platform/prompt.h"
#include "ui/inspect/family_window.h"
#include "ui/options/colour_picker.h"
#include "ui/options/options_dialog.h"
#include "ui/options/options_form.h"
#include "ui/options/subdialogs.h"

namespace {

// How a dialog stood when it showed.
struct Placed {
  bool seen = false;
  bool modal = false;
  bool staysOnTop = false;
  QWidget* parent = nullptr;
  // The window it belongs to for the window manager (null: the whole program).
  QWindow* belongsTo = nullptr;
  QRect place;
};

Placed PlacedNow(QWidget& d) {
  Placed p;
  p.seen = d.isVisible();
  p.modal = d.isModal();
  p.staysOnTop = (d.windowFlags() & Qt::WindowStaysOnTopHint) != 0;
  p.parent = d.parentWidget();
  p.belongsTo = d.windowHandle() != nullptr ? d.windowHandle()->transientParent() : nullptr;
  p.place = d.geometry();
  return p;
}

// Records the modal dialog that the next opener shows, then closes it.
void OnNextModal(Placed& placed) {
  QTimer::singleShot(0, [&placed] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    placed = PlacedNow(*modal);
    modal->close();
  });
}

struct Scene {
  model::World w;
  platform::ScriptedPrompt prompt;
  StandaloneOptionsHost host{w};
  // The main window: the dialogs' parent, off the screen's centre so that a dialog centred over
  // it stands elsewhere than one centred on the screen.
  QWidget owner;
  ui::OptionsForm form{w, host, &owner};
  ui::FieldLink link;
  ui::FamilyWindow family{w, link, &owner};
  Scene() {
    w.prompt = &prompt;
    dna::LoadSysVars(w);
    model::SetStartupDefaults(w.SimOpts);
    engine::scenes::FillWithShapesAndTeleporters(w, 4, 10);
    for (auto& s : w.TmpOtps.Specie) dna::SetDefaultMutationRates(s.Mutables);
    owner.setGeometry(20, 30, 300, 200);
    owner.show();
  }
};

}  // namespace

class DialogsAboveTest : public QObject {
  Q_OBJECT
 private slots:
  void modalDialogsOpenAboveWindowsThatStayOnTop();
};

void DialogsAboveTest::modalDialogsOpenAboveWindowsThatStayOnTop() {
  Scene s;
  using Open = std::function<void()>;
  const std::pair<const char*, Open> dialogs[] = {
      {"options, modal", [&] { s.form.OpenOptionsDialog(ui::OptionsDialog::kSpeciesTab, true); }},
      {"options, toolbar", [&] { s.form.StartNewSimulationButton(); }},
      {"mutation rates", [&] { ui::ShowMutationRatesDialog(s.w, 2, &s.owner); }},
      {"custom physics", [&] { ui::ShowAdvancedPhysicsDialog(s.w, &s.owner); }},
      {"costs", [&] { ui::ShowCostsDialog(s.w, &s.owner); }},
      {"energy", [&] { ui::ShowEnergyDialog(s.w, &s.owner); }},
      {"colour", [&] { ui::PickColour(0x336699, &s.owner); }},
      {"family ties", [&] { s.family.mostra(); }},
  };
  // The getting-started window, the about box, the graph windows: windows that stay on top.
  QWidget topmost(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
  for (const auto& [name, open] : dialogs) {
    Placed alone;  // opened with no window on top
    OnNextModal(alone);
    open();
    topmost.show();
    Placed beside;
    OnNextModal(beside);
    open();
    topmost.hide();
    QVERIFY2(alone.seen && beside.seen, name);
    QVERIFY2(alone.modal && beside.modal, name);
    // Alone it is a window of its parent as ever.
    QVERIFY2(alone.belongsTo == s.owner.windowHandle(), name);
    // Beside a window that stays on top, it stays on top too and belongs to the whole program
    // rather than to the main window, whose layer lies under such windows.
    QVERIFY2(beside.staysOnTop, name);
    QVERIFY2(beside.belongsTo == nullptr, name);
    // Either way it keeps its parent and opens where it did.
    QVERIFY2(alone.parent == &s.owner && beside.parent == &s.owner, name);
    QVERIFY2(alone.place == beside.place, qPrintable(QString("%1: %2,%3 then %4,%5").arg(name)
                                                         .arg(alone.place.x()).arg(alone.place.y())
                                                         .arg(beside.place.x()).arg(beside.place.y())));
  }

  // "New Simulation" shows the dialog modeless; it opens above such windows too.
  topmost.show();
  s.form.newsim_Click();
  ui::OptionsDialog* d = s.form.dialog();
  QVERIFY(d != nullptr);
  const Placed modeless = PlacedNow(*d);
  QVERIFY(modeless.seen && !modeless.modal);
  QVERIFY(modeless.staysOnTop);
  QVERIFY(modeless.belongsTo == nullptr);
  QCOMPARE(modeless.parent, &s.owner);
  d->close();
}

QTEST_MAIN(DialogsAboveTest)
#include "dialogs_above_test.moc"
