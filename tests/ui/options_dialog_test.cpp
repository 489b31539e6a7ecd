// The settings dialog with its widgets: openers, the fill of every control and reading them
// back, the handlers' couplings and presets, the buttons at its foot, and "Start new" driving
// the field window's restart loop.
#include <QtTest>
#include <cmath>
#include <functional>

#include "dna/sysvars.h"
#include "model/numeric.h"
#include "model/settings.h"
#include "model/world.h"
#include "options/presets.h"
#include "platform/prompt.h"
#include "storage/paths.h"
#include "storage/settings_file.h"
#include "ui/main/field_window.h"
#include "ui/main/host.h"
#include "ui/options/options_dialog.h"
#include "ui/options/options_form.h"
#include "ui/options/advanced_physics_dialog.h"
#include "ui/options/costs_dialog.h"
#include "ui/options/energy_dialog.h"
#include "ui/options/mutation_rates_dialog.h"
#include "ui/options/options_host.h"
#include "options_test_host.h"

using model::kFalse;
using model::kTrue;

namespace {


// Routes the dialog's hooks as the field window does.
struct Scene {
  // Members are destroyed in reverse order of declaration, so the directory, the world and the
  // owner widget all outlive the form that refers to them. Keep this order when adding members.
  QTemporaryDir programDir;  // "OK" writes the internet settings file here
  model::World w;
  platform::ScriptedPrompt prompt;
  StandaloneOptionsHost host{w};
  ui::Host uiHost{w, nullptr};  // routes the dialog's hooks as in the program
  QWidget owner;
  ui::OptionsForm form{w, host, &owner};
  // The live settings in SimOpts get their defaults here. Tests change them afterwards and before
  // the dialog loads, because loading copies SimOpts into the working copy TmpOtps and fills the
  // controls from it.
  Scene() {
    w.MainDir = storage::StoredPath(programDir.path().toLocal8Bit().toStdString());
    // The host is built without a window, so it is handed this scene's form explicitly. The
    // world's hooks then lead to the same dialog that the tests drive.
    uiHost.SetOptionsForm(&form);
    w.hooks = &uiHost;
    w.prompt = &prompt;
    dna::LoadSysVars(w);
    model::SetStartupDefaults(w.SimOpts);
  }
  // Asked of the form on each use instead of being kept, since Cancel and an accepted OK leave the
  // form unloaded.
  ui::OptionsDialog* d() { return form.dialog(); }
  // Finds a control by object name and type. A misspelt name or a wrong T both give null, and
  // qFatal then ends the run with the name instead of letting a null pointer be used.
  template <typename T>
  T* c(const char* name) {
    T* widget = d()->findChild<T*>(name);
    if (widget == nullptr) qFatal("no control %s", name);
    return widget;
  }
  QString text(const char* name) { return c<QLineEdit>(name)->text(); }
  // Raises the text-changed signal but moves no focus. Boxes that commit their value on being left
  // need focusOut after this.
  void setText(const char* name, const QString& t) { c<QLineEdit>(name)->setText(t); }
  bool ticked(const char* name) { return c<QCheckBox>(name)->isChecked(); }
  // The toggled signal comes only with a change of state, so setting a box to the state it already
  // has runs no toggle handler.
  void tick(const char* name, bool on) { c<QCheckBox>(name)->setChecked(on); }
  // Does nothing on a disabled button, so a test must first bring the dialog into a state where
  // the button is enabled.
  void click(const char* name) { c<QAbstractButton>(name)->click(); }
  bool selected(const char* name) { return c<QAbstractButton>(name)->isChecked(); }
  int slider(const char* name) { return c<QSlider>(name)->value(); }
  QString combo(const char* name) { return c<QComboBox>(name)->currentText(); }
  // The event is sent straight to the box, so the window needs no real focus. sendEvent is
  // synchronous: the handlers have run when this returns.
  void focusOut(const char* name) {
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(c<QLineEdit>(name), &out);
  }
  // A user's pick from a preset box: the list opened and the entry chosen with Return.
  void pick(const char* name, const QString& entry) {
    QComboBox* box = c<QComboBox>(name);
    // findText compares exactly and with case by default, so the entry must be spelt as in the
    // list.
    const int i = box->findText(entry);
    if (i < 0) qFatal("no entry %s", qPrintable(entry));
    box->showPopup();
    // This only moves the highlight within the open list. The Return key below makes it the user's
    // choice, which is what sets off the box's activation signal.
    box->view()->setCurrentIndex(box->model()->index(i, 0));
    QTest::keyClick(box->view(), Qt::Key_Return);
    QCOMPARE(box->currentText(), entry);
  }
  // Text typed into a preset box, ended with Return or by leaving the box.
  void typeInto(const char* name, const QString& text, bool leave) {
    QComboBox* box = c<QComboBox>(name);
    // With the old text selected, the first typed key replaces it instead of adding to it.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, text);
    if (leave) {
      // The Tab reason makes this a real departure from the box. Qt does not count losing focus to
      // a popup or to another window as the end of an edit.
      QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
      QCoreApplication::sendEvent(box, &out);
    } else {
      QTest::keyClick(box, Qt::Key_Return);
    }
  }
};

// Narrowed to float so that the result can be compared exactly with the float fields of the
// settings.
float Value(const QString& t) { return static_cast<float>(model::ReadLenientNumber(t.toStdString())); }

// The settings the controls show, read back as the handlers and the commits read them.
model::SimOptions ReadControls(Scene& s, const model::SimOptions& base) {
  // Starting from a copy of the base keeps every field that has no control here. A radio group
  // with nothing selected also leaves the base's value in place.
  model::SimOptions o = base;
  auto i16 = [&](const char* n) { return model::RoundToInt16(Value(s.text(n))); };
  auto i32 = [&](const char* n) { return model::RoundToInt32(Value(s.text(n))); };
  auto b = [&](const char* n) { return model::ToBool16(s.ticked(n)); };
  o.FieldSize = static_cast<int16_t>(s.slider("FieldSizeSlide"));
  o.FieldWidth = s.c<QLabel>("FWidthLab")->text().toInt();
  o.FieldHeight = s.c<QLabel>("FHeightLab")->text().toInt();
  o.UseUserSeed = b("UserSeed");
  o.UserSeedValue = i32("UserSeedText");
  o.Toroid = b("ToroidCheck");
  o.TopDown = b("TopDownCheck");
  o.RightLeft = b("RightLeftCheck");
  o.WasteThreshold = i16("CustomWaste");
  o.FixBotRadius = b("FixBotRadius");
  o.CorpseMode = b("CorpseCheck");
  // The decay buttons are numbered from 0 but DecayType from 1, so DecayOption2 means type 3. The
  // other radio groups below use the button number as the value.
  for (int i = 0; i < 3; ++i)
    if (s.selected(QString("DecayOption%1").arg(i).toLatin1())) o.DecayType = static_cast<int16_t>(i + 1);
  o.DecaySize = Value(s.text("DecayText"));
  o.DecayPeriod = i16("FrequencyText");
  o.ChartInterval = i16("ChartInterval");
  o.PondMode = b("Pondcheck");
  o.LightIntensity = i16("LightText");
  o.Gradient = Value(s.text("Gradient"));
  o.MaxPop = i16("MaxPopText");
  o.MinVeg = i16("MinVegText");
  o.RepopAmount = i16("RepopAmountText");
  o.RepopCooldown = i16("RepopCooldownText");
  o.VegNrg = i32("MaxNRGText");
  for (int i = 0; i < 3; ++i)
    if (s.selected(QString("VEGNrgType%1").arg(i).toLatin1())) o.VegNrgType = static_cast<int16_t>(i);
  // Dividing the whole slider position by 100.0f gives the float nearest to the decimal value: 37
  // becomes exactly 0.37f. That is why SameShownFields can use == on it, and on Elasticity, where
  // -3 becomes -0.3f.
  o.BodyNrgDist = static_cast<float>(s.slider("BodyNrgDist")) / 100.0f;
  for (int i = 0; i < 3; ++i)
    if (s.selected(QString("FluidSolidRadio%1").arg(i).toLatin1())) o.FluidSolid = static_cast<int16_t>(i);
  for (int i = 0; i < 3; ++i)
    if (s.selected(QString("CostRadio%1").arg(i).toLatin1())) o.CostPreset = static_cast<int16_t>(i);
  o.MaxVel = static_cast<float>(s.slider("MaxVelSlider"));
  o.Elasticity = static_cast<float>(s.slider("Elasticity")) / 10.0f;
  o.ExchangeProp = model::ToBool16(s.selected("ExchangeProp"));
  o.ExchangeFixedNrg = i16("Fixed");
  // The box shows a percentage and the setting is a fraction: " 50" is read past its leading blank
  // and gives 0.5. The division is done in double and narrowed once.
  o.ExchangeFraction = static_cast<float>(model::ReadLenientNumber(s.text("Prop").toStdString()) / 100.0);
  // The slider holds the exponent of a power of two: position 3 gives 8, position -5 gives
  // 0.03125.
  o.MutMultiplier = std::ldexp(1.0f, s.slider("MutSlide"));
  o.MutOscill = b("MutOscill");
  o.CyclesHi = i32("CyclesHi");
  o.CyclesLo = i32("CyclesLo");
  o.F1Conditions = b("F1Check");
  o.RestartSim = b("RestartSimCheck");
  o.AutoSimMinutes = i16("AutoSimTxt");
  o.AutoSimPath = s.text("AutoSimPath").toStdString();
  o.AutoRobMinutes = i16("AutoRobTxt");
  o.AutoRobPath = s.text("AutoRobPath").toStdString();
  o.DeleteOldFiles = b("DeleteOldFiles");
  o.StripMutations = b("StripMutationsCheck");
  o.DeleteOldBotFiles = b("DeleteOldBotFilesCheck");
  o.DBEnable = b("DBEnable");
  o.DBName = s.text("DBName").toStdString();
  o.DBExcludeVegs = b("DBExcludeVegs");
  return o;
}

// A live record with a value other than the default in every field the dialog shows.
void FillLive(model::SimOptions& o) {
  o.FieldSize = 3;
  o.FieldWidth = 24000;
  o.FieldHeight = 18000;
  o.UseUserSeed = kTrue;
  o.UserSeedValue = 4321;
  // All three wrap switches are set together, because the fill ticks both single wraps whenever
  // Toroid is set. A mixed state would not survive the round trip.
  o.Toroid = kTrue;
  o.TopDown = kTrue;
  o.RightLeft = kTrue;
  o.WasteThreshold = 400;
  o.FixBotRadius = kTrue;
  o.CorpseMode = kTrue;
  o.DecayType = 3;
  o.DecaySize = 2.5f;
  o.DecayPeriod = 7;
  o.ChartInterval = 150;
  o.PondMode = kTrue;
  o.LightIntensity = 250;
  o.Gradient = 1.5f;
  o.MaxPop = 321;
  o.MinVeg = 33;
  o.RepopAmount = 4;
  o.RepopCooldown = 6;
  o.VegNrg = 77;
  o.VegNrgType = 2;
  // A whole number of hundredths, as the slider can hold nothing finer: 0.374 would come back as
  // 0.37. For the same reason Elasticity below is in whole tenths, MaxVel is whole and
  // MutMultiplier is a power of two.
  o.BodyNrgDist = 0.37f;
  o.FluidSolid = 1;
  o.CostPreset = 2;
  o.MaxVel = 90;
  o.Elasticity = -0.3f;
  o.ExchangeProp = kFalse;
  o.ExchangeFixedNrg = 350;
  o.ExchangeFraction = 0.5f;
  o.MutMultiplier = 8;
  o.MutOscill = kTrue;
  o.CyclesHi = 20000;
  o.CyclesLo = 200000;
  o.F1Conditions = kTrue;
  o.RestartSim = kTrue;
  o.AutoSimMinutes = 15;
  o.AutoSimPath = "mysim";
  o.AutoRobMinutes = 25;
  o.AutoRobPath = "mybot";
  o.DeleteOldFiles = kTrue;
  o.StripMutations = kTrue;
  o.DeleteOldBotFiles = kTrue;
  o.DBEnable = kFalse;
  o.DBName = "robots.txt";
  o.DBExcludeVegs = kTrue;
  // Together with ZGravity these are the values of the "Metal" friction preset, which the fill
  // recognises and names in FrictionCombo. They survive the fill because FluidSolid is 1; with 0
  // it would set all three to zero.
  o.StaticCoef = 0.6f;
  o.KineticCoef = 0.4f;
  o.ZGravity = 2;
}

// Compares exactly, floats included, and only the fields ReadControls takes from a control;
// friction and gravity, for instance, are left out. A new control needs a line here, one in
// ReadControls and a value in FillLive.
bool SameShownFields(const model::SimOptions& a, const model::SimOptions& b) {
  return a.FieldSize == b.FieldSize && a.FieldWidth == b.FieldWidth && a.FieldHeight == b.FieldHeight &&
         a.UseUserSeed == b.UseUserSeed && a.UserSeedValue == b.UserSeedValue && a.Toroid == b.Toroid &&
         a.TopDown == b.TopDown && a.RightLeft == b.RightLeft && a.WasteThreshold == b.WasteThreshold &&
         a.FixBotRadius == b.FixBotRadius && a.CorpseMode == b.CorpseMode && a.DecayType == b.DecayType &&
         a.DecaySize == b.DecaySize && a.DecayPeriod == b.DecayPeriod && a.ChartInterval == b.ChartInterval &&
         a.PondMode == b.PondMode && a.LightIntensity == b.LightIntensity && a.Gradient == b.Gradient &&
         a.MaxPop == b.MaxPop && a.MinVeg == b.MinVeg && a.RepopAmount == b.RepopAmount &&
         a.RepopCooldown == b.RepopCooldown && a.VegNrg == b.VegNrg && a.VegNrgType == b.VegNrgType &&
         a.BodyNrgDist == b.BodyNrgDist && a.FluidSolid == b.FluidSolid && a.CostPreset == b.CostPreset &&
         a.MaxVel == b.MaxVel && a.Elasticity == b.Elasticity && a.ExchangeProp == b.ExchangeProp &&
         a.ExchangeFixedNrg == b.ExchangeFixedNrg && a.ExchangeFraction == b.ExchangeFraction &&
         a.MutMultiplier == b.MutMultiplier && a.MutOscill == b.MutOscill && a.CyclesHi == b.CyclesHi &&
         a.CyclesLo == b.CyclesLo && a.F1Conditions == b.F1Conditions && a.RestartSim == b.RestartSim &&
         a.AutoSimMinutes == b.AutoSimMinutes && a.AutoSimPath == b.AutoSimPath &&
         a.AutoRobMinutes == b.AutoRobMinutes && a.AutoRobPath == b.AutoRobPath &&
         a.DeleteOldFiles == b.DeleteOldFiles && a.StripMutations == b.StripMutations &&
         a.DeleteOldBotFiles == b.DeleteOldBotFiles && a.DBEnable == b.DBEnable && a.DBName == b.DBName &&
         a.DBExcludeVegs == b.DBExcludeVegs;
}

// Runs `act` on the modal window once it is open, then closes it.
void WhenModal(std::function<void(QWidget*)> act) {
  // Must be called before the click that opens the window. That click blocks in the window's own
  // event loop, and this zero timer fires inside it. The lambda holds a copy of `act`, since it
  // runs after this function has returned.
  QTimer::singleShot(0, [act] {
    QWidget* m = QApplication::activeModalWidget();
    if (m == nullptr) qFatal("no modal window");
    act(m);
    // Closing the window ends its event loop, which lets the blocked click in the test return.
    m->close();
  });
}

// Replaces a box's text as typing does.
void Type(QLineEdit* box, const char* text) {
  // Key events are used because setText does not raise the text-edited signal that typing does.
  // The selection makes the first key replace the old text.
  box->selectAll();
  QTest::keyClicks(box, text);
}

}  // namespace

// Qt Test runs each private slot as a test of its own. The class has no members, and every test
// builds its own world, so nothing carries over from one to the next.
class OptionsDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void openersSelectTheirTabAndModality() {
    for (int tab = 0; tab <= 6; ++tab) {
      for (const bool modal : {true, false}) {
        Scene s;
        // The starting values are all wrong on purpose: no such tab, the opposite modality, not
        // visible. If the inspection never runs, the comparisons below fail.
        int shownTab = -1;
        bool shownModal = !modal;
        bool visible = false;
        auto inspect = [&] {
          shownTab = s.d()->SSTab1()->currentIndex();
          shownModal = s.d()->isModal();
          visible = s.d()->isVisible();
          // Cancelling is part of the inspection because a modal opening returns only once the
          // dialog is closed.
          s.click("Cancel");
        };
        // A modal opening blocks, so the inspection is queued beforehand and runs inside the
        // dialog's event loop. A modeless opening returns at once and is inspected afterwards.
        if (modal) QTimer::singleShot(0, inspect);
        s.form.OpenOptionsDialog(tab, modal);
        if (!modal) inspect();
        QCOMPARE(shownTab, tab);
        QCOMPARE(shownModal, modal);
        QVERIFY(visible);
        QCOMPARE(s.host.netEventHidden, 1);
        QVERIFY(!s.form.Loaded());
        QCOMPARE(s.w.optionsform.Canc, kTrue);
      }
    }
  }

  // On a small screen (the test platform's is 800 x 600) the dialog fits, tabs scrolling, with
  // every button at its foot in view; it can be made as small as 1024 x 768 allows on any tab.
  void fitsASmallScreenWithItsFootButtons() {
    for (int tab = 0; tab <= 6; ++tab) {
      Scene s;
      s.form.OpenOptionsDialog(tab, false);
      ui::OptionsDialog* d = s.d();
      QVERIFY(d->isVisible());
      // The layout's own minimum and an explicitly set one can differ. expandedTo takes the larger
      // of the two in each direction, which is the size the dialog really cannot go below.
      const QSize least = d->minimumSizeHint().expandedTo(d->minimumSize());
      // The limit of 1000 x 700 leaves 24 pixels of width and 68 of height on a 1024 x 768 screen
      // for what surrounds the dialog.
      QVERIFY2(least.width() <= 1000 && least.height() <= 700,
               qPrintable(QString("tab %1: at least %2 x %3").arg(tab).arg(least.width()).arg(least.height())));
      const QRect screen = d->screen()->availableGeometry();
      QVERIFY(screen.contains(d->geometry()));
      for (const char* name : {"LoadSettings", "SaveSettings", "PauseButton", "OKButton", "StartNew", "Cancel"}) {
        QPushButton* b = s.c<QPushButton>(name);
        QVERIFY(b->isVisible());
        // A button's own position is relative to its parent, which may be a nested widget. mapTo
        // turns it into the dialog's coordinates, so it can be compared with the dialog's
        // rectangle.
        const QRect onDialog(b->mapTo(d, QPoint(0, 0)), b->size());
        QVERIFY2(d->rect().contains(onDialog), name);
      }
      d->hide();
    }
  }

  void toolbarOpenerReopensTheLastTabAndTellsWhetherItCommitted() {
    Scene s;
    // This first opening on tab 4 only leaves a tab to be remembered; even a cancelled dialog does
    // so.
    QTimer::singleShot(0, [&] { s.click("Cancel"); });
    s.form.OpenOptionsDialog(4, true);
    int shownTab = -1;
    QTimer::singleShot(0, [&] {
      shownTab = s.d()->SSTab1()->currentIndex();
      s.click("OKButton");
    });
    // The call blocks until the dialog closes. It returns true when "OK" closed it, and false
    // below, where Escape acts as a cancel.
    QVERIFY(s.form.StartNewSimulationButton());
    QCOMPARE(shownTab, 4);
    QTimer::singleShot(0, [&] { QTest::keyClick(s.d(), Qt::Key_Escape); });
    QVERIFY(!s.form.StartNewSimulationButton());
  }

  void newSimulationMenuShowsTheSpeciesTabModeless() {
    Scene s;
    // Set before the opening, because the fill takes its values from the live settings at that
    // moment.
    s.w.SimOpts.MaxPop = 55;
    s.form.newsim_Click();
    QVERIFY(s.form.Visible());
    QCOMPARE(s.d()->SSTab1()->currentIndex(), 0);
    QVERIFY(!s.d()->isModal());
    QCOMPARE(s.text("MaxPopText"), QString("55"));
    s.click("Cancel");
  }

  void aMenuOpenerAfterASimulationStartSeesTheLiveSettings() {
    Scene s;
    s.w.SimOpts.MaxPop = 10;
    s.form.FillScriptCombos();  // a simulation start loads the dialog hidden
    QVERIFY(s.form.Loaded());
    QVERIFY(!s.form.Visible());
    QCOMPARE(s.text("MaxPopText"), QString("10"));
    QVERIFY(!s.host.secTimer);
    s.w.SimOpts.MaxPop = 20;  // the live settings move on
    // Opening a dialog that is already loaded fills it again from the live settings. Without that
    // the box would still show 10, and the "OK" below would write 10 over the live 20.
    s.form.OpenOptionsDialog(1, false);
    QCOMPARE(s.text("MaxPopText"), QString("20"));
    QCOMPARE(s.w.TmpOtps.MaxPop, 20);
    s.click("OKButton");
    QCOMPARE(s.w.SimOpts.MaxPop, 20);
  }

  void fillThenReadBackGivesTheWorkingCopy() {
    Scene s;
    FillLive(s.w.SimOpts);
    // Loads and fills the dialog without showing it, which is enough for the controls to hold
    // their values.
    s.form.EnsureLoaded();
    // The working copy serves as the base, so fields without a control are equal from the start
    // and the comparison speaks only for what the controls show.
    const model::SimOptions read = ReadControls(s, s.w.TmpOtps);
    QVERIFY(SameShownFields(read, s.w.TmpOtps));
    // And the working copy is the live record: nothing in it was a handler's odd case.
    QVERIFY(SameShownFields(s.w.TmpOtps, s.w.SimOpts));
    QCOMPARE(s.combo("FrictionCombo"), QString("Metal"));
    // 8 is 2 to the power 3, so the slider stands at 3 and its caption gives the multiplier
    // itself.
    QCOMPARE(s.c<QLabel>("MutLab")->text(), QString("8 X"));
    QCOMPARE(s.text("Prop"), QString(" 50"));
    QCOMPARE(s.c<QSlider>("Elasticity")->toolTip(), QString("-0.3"));
    QCOMPARE(s.c<ui::UpDown>("FixUpDn")->value(), 350);
  }

  void fillPassesValuesThroughTheirHandlers() {
    struct Case {
      const char* what;
      std::function<void(model::SimOptions&)> set;
      std::function<bool(const model::SimOptions&)> after;
    };
    // Each case changes the live settings, loads the dialog and looks at the working copy. Putting
    // a value into a control runs its handler, which writes back what the control can hold: an
    // elasticity of 0.33 puts the slider at 3, and 0.3 comes back.
    const std::vector<Case> cases = {
        {"waste 0 becomes -1", [](auto& o) { o.WasteThreshold = 0; }, [](auto& o) { return o.WasteThreshold == -1; }},
        {"decay type 0 becomes 1", [](auto& o) { o.DecayType = 0; }, [](auto& o) { return o.DecayType == 1; }},
        {"multiplier 0 becomes 1", [](auto& o) { o.MutMultiplier = 0; }, [](auto& o) { return o.MutMultiplier == 1; }},
        {"one wrap ticks both", [](auto& o) { o.Toroid = kTrue, o.TopDown = kFalse, o.RightLeft = kFalse; },
         [](auto& o) { return o.Toroid && o.TopDown && o.RightLeft; }},
        {"max velocity whole", [](auto& o) { o.MaxVel = 60.4f; }, [](auto& o) { return o.MaxVel == 60.0f; }},
        {"elasticity in tenths", [](auto& o) { o.Elasticity = 0.33f; }, [](auto& o) { return o.Elasticity == 0.3f; }},
        {"body share in hundredths", [](auto& o) { o.BodyNrgDist = 0.374f; },
         [](auto& o) { return o.BodyNrgDist == 0.37f; }},
        {"fluid zeroes friction", [](auto& o) { o.FluidSolid = 0, o.ZGravity = 2, o.StaticCoef = 0.6f; },
         [](auto& o) { return o.ZGravity == 0 && o.StaticCoef == 0 && o.KineticCoef == 0; }},
        {"solid zeroes drag", [](auto& o) { o.FluidSolid = 1, o.Viscosity = 0.01, o.Density = 1e-7; },
         [](auto& o) { return o.Viscosity == 0 && o.Density == 0; }},
        {"no costs but the live multiplier",
         [](auto& o) { o.CostPreset = 0, o.Costs.fill(3.0f), o.Costs[model::CostX] = 1.5f; },
         [](auto& o) {
           // Every cost was set to 3 and the multiplier to 1.5. The "no costs" preset zeroes all
           // entries but the one at CostX, so that one is compared with 1.5.
           for (int i = 0; i < model::kCostEntries; ++i)
             if (o.Costs[i] != (i == model::CostX ? 1.5f : 0.0f)) return false;
           return true;
         }},
        {"contest costs", [](auto& o) { o.CostPreset = 1, o.Costs.fill(3.0f), o.Costs[model::CostX] = 1.5f; },
         [](auto& o) { return o.Costs[0] == 0 && o.Costs[model::ConditionCost] == 0.004f && o.Costs[model::CostX] == 1.5f; }},
    };
    for (const Case& c : cases) {
      // A new scene for each case, since it is the first load that is being tested and values from
      // an earlier case must not remain.
      Scene s;
      c.set(s.w.SimOpts);
      s.form.EnsureLoaded();
      QVERIFY2(c.after(s.w.TmpOtps), c.what);
      s.form.Unload();
    }
  }

  void fillNamesTheRoundsSpinnerAndStoredPresets() {
    Scene s;
    // With 0 rounds stored, the spinner stands at 5 while the text box and the stored count stay
    // 0. Setting up the spinner must not write its value back.
    s.w.contest.ContestRounds = 0;
    s.form.EnsureLoaded();
    QCOMPARE(s.c<ui::UpDown>("ContestsUpDn")->value(), 5);
    QCOMPARE(s.text("ContestsText"), QString("0"));
    QCOMPARE(s.w.contest.ContestRounds, int16_t{0});
    QCOMPARE(s.c<QPushButton>("ToCosts")->isEnabled(), true);  // custom costs
  }

  void wrapBoxesAreCoupled() {
    Scene s;
    s.form.EnsureLoaded();
    // ToroidCheck drives both single wraps. While it is ticked, unticking either wrap unticks all
    // three boxes, because the field no longer wraps on every side.
    s.tick("ToroidCheck", true);
    QVERIFY(s.ticked("TopDownCheck") && s.ticked("RightLeftCheck"));
    s.tick("TopDownCheck", false);
    QVERIFY(!s.ticked("ToroidCheck") && !s.ticked("RightLeftCheck"));
    QCOMPARE(s.w.TmpOtps.Toroid, kFalse);
    QCOMPARE(s.w.TmpOtps.TopDown, kFalse);
    QCOMPARE(s.w.TmpOtps.RightLeft, kFalse);
    // Ticking both wraps one after the other does not tick ToroidCheck, so the next untick leaves
    // the other wrap alone.
    s.tick("RightLeftCheck", true);
    s.tick("TopDownCheck", true);
    s.tick("RightLeftCheck", false);  // Torroidal unticked: only this wrap changes
    QVERIFY(s.ticked("TopDownCheck"));
    QCOMPARE(s.w.TmpOtps.TopDown, kTrue);
  }

  void generalTabHandlers() {
    Scene s;
    s.form.EnsureLoaded();
    // The test for zero is made on the number as typed, before rounding: "0" and an empty box give
    // -1, while "0.4" is not zero and only then rounds to 0.
    const struct {
      const char* text;
      int16_t waste;
    } wastes[] = {{"0", -1}, {"", -1}, {"0.4", 0}, {"400", 400}};
    for (const auto& c : wastes) {
      // The 7 guarantees that the next text is a change and raises its signal, and that the
      // expected value cannot be left over from the case before.
      s.setText("CustomWaste", "7");
      s.setText("CustomWaste", c.text);
      QCOMPARE(s.w.TmpOtps.WasteThreshold, c.waste);
    }
    // The field-size slider applies its preset only when the user moves it.
    QSlider* size = s.c<QSlider>("FieldSizeSlide");
    // The key press counts as a move by the user, which setValue would not. End picks the largest
    // field, 96000 x 72000, and Home the smallest.
    QTest::keyClick(size, Qt::Key_End);
    QCOMPARE(s.w.TmpOtps.FieldWidth, 96000);
    QCOMPARE(s.c<QLabel>("FHeightLab")->text(), QString("72000"));
    QTest::keyClick(size, Qt::Key_Home);
    QCOMPARE(s.w.TmpOtps.FieldWidth, 9327);
    QCOMPARE(s.w.TmpOtps.FieldSize, int16_t{1});
    // Light and sediment clamps on leaving their boxes.
    s.tick("Pondcheck", true);
    // The light value is held to 0 to 1000 and the sediment gradient to at most 20, but only once
    // the box is left; until then the user may be in the middle of a number.
    s.setText("LightText", "5000");
    s.focusOut("LightText");
    QCOMPARE(s.w.TmpOtps.LightIntensity, int16_t{1000});
    s.setText("LightText", "-7");
    s.focusOut("LightText");
    QCOMPARE(s.w.TmpOtps.LightIntensity, int16_t{0});
    s.setText("Gradient", "35");
    s.focusOut("Gradient");
    QCOMPARE(s.text("Gradient"), QString("20"));
    QCOMPARE(s.w.TmpOtps.Gradient, 20.0f);
    ui::UpDown* gradient = s.c<ui::UpDown>("GradientUpDn");
    QCOMPARE(gradient->value(), 100);
    // The limit of 20 applies to leaving the box, not to the spinner: one step up from position
    // 100 gives 20.4, in the box as well as in the working copy.
    gradient->stepBy(1);
    QCOMPARE(s.w.TmpOtps.Gradient, 20.4f);
    QCOMPARE(s.text("Gradient"), QString("20.4"));
    // The preview follows light, sediment and scaling factor.
    s.setText("LightText", "100");
    s.setText("Gradient", "1");
    // Written straight into the working copy, so no handler runs and the preview does not change
    // yet. It picks the height up when the next text change recomputes the bands.
    s.w.TmpOtps.FieldHeight = 12000;
    s.setText("EnergyScalingFactor", "40");
    ui::LightStrataView* strata = s.d()->findChild<ui::LightStrataView*>("LightStrata");
    QCOMPARE(strata->levels()[15], int16_t{255});
    // A larger scaling factor darkens the preview: the same band falls from 255 at a factor of 40
    // to 28 at 1000.
    s.setText("EnergyScalingFactor", "1000");
    QCOMPARE(strata->levels()[15], int16_t{28});
    // An emptied factor box is refilled with 1 at once, without having to be left.
    s.setText("EnergyScalingFactor", "");
    QCOMPARE(s.text("EnergyScalingFactor"), QString("1"));
    // Vegetable energy and its explanation.
    s.click("VEGNrgType1");
    QCOMPARE(s.w.TmpOtps.VegNrgType, int16_t{1});
    QCOMPARE(s.c<QPlainTextEdit>("VegNRGTypeText")->toPlainText(),
             QString("Veggy nrg is independant of reproduction methods."));
    s.c<QSlider>("BodyNrgDist")->setValue(37);
    QCOMPARE(s.w.TmpOtps.BodyNrgDist, 0.37f);
  }

  void physicsAndCostsHandlers() {
    Scene s;
    s.form.EnsureLoaded();
    // Cost preset 1 brings its own values, so the button to the costs dialog is disabled. Preset 2
    // is the custom one and enables it again.
    s.click("CostRadio1");
    QVERIFY(!s.c<QPushButton>("ToCosts")->isEnabled());
    QCOMPARE(s.w.TmpOtps.Costs[model::ShotFormationCost], 2.0f);
    s.click("CostRadio2");
    QVERIFY(s.c<QPushButton>("ToCosts")->isEnabled());
    // A freshly loaded dialog's drag box shows its design text: "Fluid" changes no drag.
    Scene f;
    f.w.SimOpts.FluidSolid = 2;
    // A value that none of the drag entries used here sets, so it shows whether clicking "Fluid"
    // has applied one.
    f.w.SimOpts.Viscosity = 0.5;
    f.w.SimOpts.ZGravity = 3;
    f.form.EnsureLoaded();
    f.c<QComboBox>("DragCombo")->setEditText("Set Drag");
    f.click("FluidSolidRadio0");
    // "Fluid" does take away the floor's gravity at once, although it leaves the drag values
    // alone.
    QCOMPARE(f.w.TmpOtps.ZGravity, 0.0f);
    QCOMPARE(f.w.TmpOtps.Viscosity, 0.5);
    QVERIFY(f.c<QComboBox>("DragCombo")->isEnabled());
    QVERIFY(!f.c<QPushButton>("ToPhysics")->isEnabled());
    f.pick("DragCombo", "Thin Fluid");
    QCOMPARE(f.w.TmpOtps.Viscosity, 0.000025);
    QCOMPARE(f.w.TmpOtps.Density, 1e-7);
    // Text that matches an entry apart from its case is still only text: clicking "Fluid" leaves
    // the viscosity at the "Thin Fluid" value.
    f.c<QComboBox>("DragCombo")->setEditText("thick fluid");
    f.click("FluidSolidRadio0");
    QCOMPARE(f.w.TmpOtps.Viscosity, 0.000025);
    f.click("FluidSolidRadio1");
    f.pick("FrictionCombo", "Metal");
    QCOMPARE(f.w.TmpOtps.ZGravity, 2.0f);
    QCOMPARE(f.w.TmpOtps.StaticCoef, 0.6f);
    QCOMPARE(f.w.TmpOtps.KineticCoef, 0.4f);
    // Going over to custom physics keeps the values of the preset before it, so the user starts
    // from "Metal" and can change it in the advanced dialog.
    f.click("FluidSolidRadio2");
    QVERIFY(f.c<QPushButton>("ToPhysics")->isEnabled());
    QCOMPARE(f.w.TmpOtps.ZGravity, 2.0f);
    f.c<QSlider>("Elasticity")->setValue(-3);
    QCOMPARE(f.w.TmpOtps.Elasticity, -0.3f);
    QCOMPARE(f.c<QSlider>("Elasticity")->toolTip(), QString("-0.3"));
    // The stored energy is held to 0 to 10000 and made whole, while the box keeps what was typed.
    // Here 25000 is stored as 10000 and 12.5 as 12, with the text unchanged.
    const struct {
      const char* text;
      int16_t nrg;
    } fixed[] = {{"25000", 10000}, {"-5", 0}, {"12.5", 12}};
    for (const auto& c : fixed) {
      f.setText("Fixed", c.text);
      f.focusOut("Fixed");
      QCOMPARE(f.w.TmpOtps.ExchangeFixedNrg, c.nrg);
      QCOMPARE(f.text("Fixed"), QString(c.text));
    }
    f.setText("Prop", "50");
    QCOMPARE(f.w.TmpOtps.ExchangeFraction, 1.0f);  // typing alone changes nothing
    f.focusOut("Prop");
    QCOMPARE(f.w.TmpOtps.ExchangeFraction, 0.5f);
  }

  // Typed text applies no preset, in any letter case, with Return or on leaving the box; a
  // choice from the list does (also with the arrow keys).
  void presetBoxesApplyOnlyAChoiceFromTheList() {
    Scene s;
    s.w.SimOpts.FluidSolid = 0;  // the drag box is enabled, the friction box not
    // These start values differ from what the entries tried below would set, so an entry that was
    // applied by mistake shows up as a change.
    s.w.SimOpts.Viscosity = 0.5;
    s.w.SimOpts.BangEfficiency = 0.5f;
    s.w.SimOpts.Brownian = 0.25f;
    s.w.SimOpts.YGravity = 0.5f;
    s.form.EnsureLoaded();
    // The lists are opened and keyed through below, and that needs a dialog that is really on
    // screen.
    s.d()->show();
    // A reference into the world, so the lambdas below read the value of the moment and not one
    // taken when the table was built.
    model::SimOptions& o = s.w.TmpOtps;
    // Each row names an entry, the value before and the value it sets. The 0.2 for "Earth" goes
    // through float first, because a float 0.2 widened to double is not the double 0.2 and the
    // comparison would fail.
    const struct {
      const char* box;
      const char* entry;
      std::function<double()> field;
      double before, chosen;
    } boxes[] = {
        {"DragCombo", "Thick Fluid", [&] { return o.Viscosity; }, 0.5, 0.01},
        {"EfficiencyCombo", "Ideal", [&] { return double(o.BangEfficiency); }, 0.5, 1.0},
        {"BrownianCombo", "Bacteria", [&] { return double(o.Brownian); }, 0.25, 0.5},
        {"GravityCombo", "Earth", [&] { return double(o.YGravity); }, 0.5, double(0.2f)},
    };
    for (const auto& b : boxes) {
      const QString entry(b.entry);
      // Three spellings, each ended in two ways, make six attempts per box, and none may change
      // the field. The exact spelling is among them, so it is the typing that is ignored and not a
      // mismatch in case.
      for (const QString& typed : {entry.toLower(), entry.toUpper(), entry}) {
        for (const bool leave : {false, true}) {
          s.typeInto(b.box, typed, leave);
          QCOMPARE(b.field(), b.before);
        }
      }
      s.pick(b.box, entry);
      QCOMPARE(b.field(), b.chosen);
    }
    // "Thick Fluid" sets the density along with the viscosity, which the table does not check.
    QCOMPARE(o.Density, 1e-7);
    // A click on an entry of the opened list.
    QComboBox* brownian = s.c<QComboBox>("BrownianCombo");
    brownian->showPopup();
    // visualRect gives viewport coordinates, so the click must go to the viewport and not to the
    // view itself.
    const QRect animal = brownian->view()->visualRect(brownian->model()->index(brownian->findText("Animal"), 0));
    QTest::mouseClick(brownian->view()->viewport(), Qt::LeftButton, {}, animal.center());
    QCOMPARE(o.Brownian, 0.0f);
    // The arrow keys choose the next entry.
    QComboBox* gravity = s.c<QComboBox>("GravityCombo");
    // Setting the index from code is no choice by the user. It only places the box on "None", from
    // where the Down key moves to "Moon".
    gravity->setCurrentIndex(gravity->findText("None"));
    QTest::keyClick(gravity, Qt::Key_Down);
    QCOMPARE(gravity->currentText(), QString("Moon"));
    QCOMPARE(o.YGravity, 0.05f);

    s.click("FluidSolidRadio1");  // "Solid" enables the friction box
    // Set after the click on "Solid" and different from the 2 that "Metal" brings, so it tells
    // whether typing applied the preset.
    o.ZGravity = 3;
    s.typeInto("FrictionCombo", "metal", false);
    s.typeInto("FrictionCombo", "Metal", true);
    QCOMPARE(o.ZGravity, 3.0f);
    s.pick("FrictionCombo", "Metal");
    QCOMPARE(o.ZGravity, 2.0f);
    QCOMPARE(o.StaticCoef, 0.6f);
  }

  void mutationContestAndLeagueHandlers() {
    Scene s;
    s.form.EnsureLoaded();
    QSlider* mut = s.c<QSlider>("MutSlide");
    // The multiplier is 2 to the power of the position. Positions up to 0 are captioned as
    // fractions, so 0 reads "1/ 1 X"; above 0 the caption starts with a blank. No position repeats
    // the one before it, so each setValue is a change and runs the handler.
    const struct {
      int position;
      float multiplier;
      const char* caption;
    } positions[] = {{5, 32.0f, " 32 X"}, {-5, 0.03125f, "1/ 32 X"}, {0, 1.0f, "1/ 1 X"}, {2, 4.0f, " 4 X"}};
    for (const auto& p : positions) {
      mut->setValue(p.position);
      QCOMPARE(s.w.TmpOtps.MutMultiplier, p.multiplier);
      QCOMPARE(s.c<QLabel>("MutLab")->text(), QString(p.caption));
    }
    // League mode needs contest conditions and ticks them. The coupling runs one way: leaving
    // league mode below keeps F1Check ticked.
    s.tick("LeagueCheck", true);
    QVERIFY(s.ticked("F1Check"));
    QCOMPARE(s.w.TmpOtps.F1Conditions, kTrue);
    QCOMPARE(s.w.league.LeagueMode, kTrue);
    QCOMPARE(s.w.TmpOtps.LeagueOnStart, kTrue);
    QVERIFY(s.selected("Leaguetype0"));
    s.tick("LeagueCheck", false);
    QVERIFY(s.ticked("F1Check"));
    QCOMPARE(s.w.league.LeagueMode, kFalse);
    // Choosing this league type turns league mode on again and fills in the league's name.
    s.click("LeageSBOption");
    QCOMPARE(s.text("LeaguenameControl"), QString("Shortbot"));
    QVERIFY(s.ticked("LeagueCheck"));
    s.setText("MaxRoundsToDrawText", "12");
    // A negative count is refused and the last good value, 12, stays stored.
    s.setText("MaxRoundsToDrawText", "-3");
    QCOMPARE(s.w.contest.MaxRoundsToDraw, int16_t{12});
    s.c<ui::UpDown>("ContestsUpDn")->stepBy(1);
    QCOMPARE(s.text("ContestsText"), QString("6"));
    QCOMPARE(s.w.contest.ContestRounds, int16_t{6});
    // The switch also reaches the world's restart state at once, without waiting for "OK".
    s.tick("RestartSimCheck", true);
    QCOMPARE(s.w.restarts.RestartWhenDead, kTrue);
  }

  void scriptsAreAddedListedAndDeleted() {
    Scene s;
    s.form.EnsureLoaded();
    QComboBox* item = s.c<QComboBox>("Item");
    QCOMPARE(item->itemText(0), QString("None"));
    QCOMPARE(item->currentText(), QString());
    s.c<QComboBox>("Condition")->setCurrentText("Robot loses");
    // The blank in front belongs to the entry and is kept, which is why the listed script below
    // has two blanks before "nrg".
    item->setCurrentText(" nrg");
    s.c<QComboBox>("Action")->setCurrentText("Kill robot");
    s.click("AddScript");
    QListWidget* list = s.c<QListWidget>("Scripts");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString(" 1:  If Robot loses Sysvar --  nrg -- then Kill robot"));
    // Without a selected row nothing is deleted; the user only gets a message.
    s.click("DelScript");
    QCOMPARE(s.prompt.Messages().back(), std::string("No Script selected"));
    list->setCurrentRow(0);
    s.click("DelScript");
    QCOMPARE(list->count(), 0);
    // The script listed as 1 is kept at index 1 of the array. A number of 0 there shows that its
    // slot no longer holds a script.
    QCOMPARE(s.w.scripts.ScriptArray[1].number, int16_t{0});
  }

  void databaseControls() {
    QTemporaryDir dir;
    Scene s;
    const std::string db = storage::StoredPath(dir.filePath("robots.txt").toStdString());
    // The file must really exist on disk, as the question about appending is asked about an
    // existing database.
    QFile f(dir.filePath("robots.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    s.w.SimOpts.DBEnable = kTrue;
    s.w.SimOpts.DBName = db;
    // The answer is queued before the load, because filling in the database name already asks the
    // question.
    s.prompt.answers = {platform::Answer::Cancel};
    s.form.EnsureLoaded();  // the fill asks, and Cancel switches recording off
    QCOMPARE(s.prompt.shown.size(), size_t{1});
    QCOMPARE(s.text("DBName"), QString());
    QVERIFY(!s.ticked("DBEnable"));
    QCOMPARE(s.w.TmpOtps.DBEnable, kFalse);
    // Not recording: the controls are on and "Stop Database Recording" off.
    QVERIFY(s.c<QCheckBox>("DBEnable")->isEnabled());
    QVERIFY(!s.c<QPushButton>("StopDBRec")->isEnabled());
    // The argument says whether the settings may be edited. False is the recording state: the name
    // is locked and only the stop button can be used.
    s.form.DBOptsEnable(false);
    QVERIFY(!s.c<QLineEdit>("DBName")->isEnabled());
    QVERIFY(s.c<QPushButton>("StopDBRec")->isEnabled());
    s.tick("DBEnable", true);
    // Stopping ends the recording in the live settings only. The working copy and its tick box
    // keep the user's wish, and the controls can be edited again.
    s.click("StopDBRec");
    QCOMPARE(s.w.SimOpts.DBEnable, kFalse);
    QCOMPARE(s.w.TmpOtps.DBEnable, kTrue);
    QVERIFY(s.ticked("DBEnable"));
    QVERIFY(s.c<QCheckBox>("DBEnable")->isEnabled());

    // "Browse..." leaves the question about an existing file to the name's handler: its save
    // dialog asks none of its own, so only "append new records?" is asked.
    s.prompt.shown.clear();
    s.prompt.files = {db};
    s.prompt.answers = {platform::Answer::OK};
    s.click("DBBrowse");
    QCOMPARE(s.prompt.shown.size(), size_t{2});
    QCOMPARE(s.prompt.shown[0].kind, platform::ScriptedPrompt::Shown::SaveFile);
    QCOMPARE(s.prompt.shown[0].overwrite, platform::Overwrite::CallerAsks);
    QCOMPARE(s.prompt.shown[1].text, std::string("Existing database: append new records?"));
    QCOMPARE(s.prompt.shown[1].icon, platform::Icon::Question);
    QCOMPARE(s.w.TmpOtps.DBName, db);
  }

  void loadSettingsListsTheFilesSpecies() {
    QTemporaryDir dir;
    const std::string file = storage::StoredPath(dir.filePath("three.set").toStdString());
    {
      // A second world writes the file and is gone before the scene exists, so what the test finds
      // later can only have come through the file. savesett takes its values from the working
      // copy, hence TmpOtps throughout.
      model::World src;
      platform::ScriptedPrompt p;
      src.prompt = &p;
      model::SetStartupDefaults(src.TmpOtps);
      src.TmpOtps.SpeciesCount = 3;
      for (int k = 0; k < 3; ++k) src.TmpOtps.Specie[k].Name = "file" + std::to_string(k) + ".txt";
      src.TmpOtps.Specie[0].Veg = kTrue;
      src.TmpOtps.MaxPop = 77;
      QVERIFY(storage::savesett(src, file));
    }
    Scene s;
    // More species than the file has, so rows left over from the live list would show in the
    // count.
    s.w.SimOpts.SpeciesCount = 5;
    for (int k = 0; k < 5; ++k) s.w.SimOpts.Specie[k].Name = "live" + std::to_string(k) + ".txt";
    s.w.SimOpts.Costs[model::CostX] = 2.5f;
    s.form.EnsureLoaded();
    QCOMPARE(s.c<QListWidget>("SpecList")->count(), 5);
    // A species selected on the species tab; the fill afterwards selects none before it
    // clears the property boxes, so the file's species keep their switches.
    s.c<QListWidget>("SpecList")->setCurrentRow(0);
    QCOMPARE(s.w.optionsform.CurrSpec, int16_t{0});
    // Ticked so that clearing the box during the load is a real change and runs its handler. Were
    // species 0 still selected then, the handler would take the vegetable switch away from the
    // file's first species.
    s.tick("SpecVeg", true);
    s.prompt.files = {file};
    s.click("LoadSettings");
    QListWidget* list = s.c<QListWidget>("SpecList");
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QString("file0.txt"));
    QCOMPARE(s.w.optionsform.CurrSpec, int16_t{-1});
    QCOMPARE(s.w.TmpOtps.Specie[0].Veg, kTrue);
    QVERIFY(!s.ticked("SpecVeg"));
    // The comment is read from the species' file, which is not there.
    QCOMPARE(s.w.TmpOtps.Specie[0].Comment, std::string("ATTENTION!  NOT A VALID BOT FILE."));
    QCOMPARE(s.text("MaxPopText"), QString("77"));
    QCOMPARE(s.w.TmpOtps.Costs[model::CostX], 2.5f);  // the live multiplier
  }

  void footButtons() {
    Scene s;
    // The button's caption tells the present state, not what a click will do: a running simulation
    // reads "Unpaused".
    s.w.Active = kTrue;
    s.form.EnsureLoaded();
    QCOMPARE(s.c<QPushButton>("PauseButton")->text(), QString("Unpaused"));
    s.click("PauseButton");
    QCOMPARE(s.c<QPushButton>("PauseButton")->text(), QString("Paused"));
    QCOMPARE(s.w.Active, kFalse);
    // Contest conditions refuse "Change" and keep the dialog.
    s.tick("F1Check", true);
    s.click("OKButton");
    QVERIFY(s.form.Loaded());
    QCOMPARE(s.prompt.Messages().size(), size_t{1});
    s.tick("F1Check", false);
    // "OK" trims the blanks around the nickname and cuts the autosave path down to its bare name:
    // "..\\saves\\x.sim" becomes "x", without folder or extension.
    s.setText("IntName", "  Nick  ");
    s.setText("AutoSimPath", "..\\saves\\x.sim");
    s.click("OKButton");
    QVERIFY(!s.form.Loaded());
    // The simulation was paused above, and an accepted "OK" sets it running again.
    QCOMPARE(s.w.Active, kTrue);
    QCOMPARE(s.w.internet.Nickname, std::string("Nick"));
    QCOMPARE(s.w.SimOpts.AutoSimPath, std::string("x"));
    QVERIFY(s.host.timer2);
    // The nickname box takes at most ten typed characters.
    s.form.EnsureLoaded();
    QLineEdit* nick = s.c<QLineEdit>("IntName");
    nick->clear();
    QTest::keyClicks(nick, "abcdefghijklmn");
    QCOMPARE(nick->text(), QString("abcdefghij"));
    QCOMPARE(s.c<QLineEdit>("password")->echoMode(), QLineEdit::Password);
    QCOMPARE(s.text("password"), QString());
    QTest::keyClick(s.d(), Qt::Key_Escape);
    QVERIFY(!s.form.Loaded());
    QCOMPARE(s.w.optionsform.Canc, kTrue);
  }

  void subDialogsOpenFromTheirButtonsOnTheWorkingCopy() {
    Scene s;
    // Custom physics and custom costs are what enable the two buttons. A click on a disabled one
    // would open nothing, and the queued WhenModal would end the run for want of a modal window.
    s.w.SimOpts.FluidSolid = options::kCustomPhysics;
    s.w.SimOpts.CostPreset = 2;  // custom costs
    s.w.SimOpts.SpeciesCount = 1;
    s.w.SimOpts.Specie[0].Name = "A.txt";
    s.w.SimOpts.Specie[0].Mutables.MutEnabled = kTrue;
    s.form.OpenOptionsDialog(ui::OptionsDialog::kPhysicsTab, false);
    QString title;
    const auto open = [&](const char* button, std::function<void(QWidget*)> act) {
      // Cleared first, so that a window that fails to open cannot pass with the title of the one
      // before. The lambda may hold `title` by reference because the click returns only after the
      // window has closed.
      title.clear();
      WhenModal([&title, act](QWidget* m) {
        title = m->windowTitle();
        act(m);
      });
      s.click(button);
    };
    open("ToPhysics", [](QWidget* m) { qobject_cast<ui::PhysicsOptions*>(m)->toggle(0)->click(); });
    QCOMPARE(title, QString("Advanced Physics Options"));
    QCOMPARE(s.w.TmpOtps.ZeroMomentum, kTrue);
    open("ToCosts", [](QWidget* m) { Type(qobject_cast<ui::CostsForm*>(m)->box(options::CostsModel::Box::CostX), "2"); });
    QCOMPARE(title, QString("Costs"));
    QCOMPARE(s.w.TmpOtps.Costs[model::CostX], 2.0f);
    QCOMPARE(s.w.SimOpts.Costs[model::CostX], 2.0f);  // the multiplier acts at once
    open("Energy", [](QWidget* m) { qobject_cast<ui::EnergyForm*>(m)->dayCycles()->click(); });
    QCOMPARE(title, QString("Energy Management"));
    // Compared with the opposite of the live value, so the check holds whichever way the default
    // stands.
    QCOMPARE(s.w.TmpOtps.DayCycles, s.w.SimOpts.DayCycles != kFalse ? kFalse : kTrue);
    // The species tab's "Mutation rates" on the selected species.
    s.d()->SSTab1()->setCurrentIndex(ui::OptionsDialog::kSpeciesTab);
    s.c<QListWidget>("SpecList")->setCurrentRow(0);
    open("MutRatesBut", [](QWidget* m) { Type(qobject_cast<ui::MutationsProbability*>(m)->rateBox(), "250"); });
    QCOMPARE(title, QString("Mutation Probabilities"));
    // Only the size of the rate is compared; its sign is left open here.
    QCOMPARE(std::abs(s.w.TmpOtps.Specie[0].Mutables.Probs[0]), 250.0f);
    // Cancelling the dialog keeps the live multiplier the costs dialog wrote.
    s.click("Cancel");
    QCOMPARE(s.w.SimOpts.Costs[model::CostX], 2.0f);
    // Unlike the cost multiplier, this switch was changed in the working copy alone, and Cancel
    // drops it.
    QCOMPARE(s.w.SimOpts.ZeroMomentum, kFalse);
  }

  void startNewReplacesTheRunningSimulationBetweenCycles() {
    QTemporaryDir programDir;  // "Start new" writes the internet settings file here
    model::World w;
    w.MainDir = storage::StoredPath(programDir.path().toLocal8Bit().toStdString());
    platform::ScriptedPrompt prompt;
    w.prompt = &prompt;
    dna::LoadSysVars(w);
    model::SetStartupDefaults(w.SimOpts);
    w.SimOpts.FieldWidth = 1600;
    w.SimOpts.FieldHeight = 1200;
    w.Active = kTrue;
    ui::Host uiHost(w, nullptr);
    w.hooks = &uiHost;
    ui::Form1 field(w, nullptr, uiHost);
    field.renderer.Resize(80, 60);
    // The host made the dialog when the field window registered; it serves the dialog.
    ui::OptionsForm& form = *uiHost.optionsForm();
    // A single answer is queued, for the one confirmation that "Start new" asks.
    prompt.answers = {platform::Answer::Yes};  // the field window is visible: "Are you sure?"
    int passes = 0;
    int cyclesOfNew = -1;
    // Called after each pass of the field window's loop. StartSimul does not return until the loop
    // ends, so everything done while it runs has to happen in here.
    field.afterPass = [&] {
      ++passes;
      if (passes == 3) {
        form.EnsureLoaded();
        w.TmpOtps.MaxPop = 42;
        // This only requests the new simulation. The settings are committed after the pass is
        // over, so the current cycle finishes on the old ones.
        form.StartNew_Click();
        QCOMPARE(w.SimOpts.MaxPop == 42, false);  // nothing is committed inside the cycle
      }
      // Catches the cycle count in the first pass that sees the new settings; the test for a
      // negative value keeps later passes from overwriting it.
      if (w.SimOpts.MaxPop == 42 && cyclesOfNew < 0) cyclesOfNew = w.SimOpts.TotalCycles;
      // Three passes after the request leave room for the replacement to happen, and then the loop
      // is told to end so that StartSimul returns.
      if (passes == 6) field.RequestQuit();
    };
    field.StartSimul();
    QCOMPARE(w.SimOpts.MaxPop, int16_t{42});
    QCOMPARE(cyclesOfNew, 0);  // the new simulation counted its first cycle 0
    QVERIFY(field.timers.SecTimerEnabled());
  }

  void restartsLoopInTheFieldWindowsDriver() {
    model::World w;
    w.SimOpts.FieldWidth = 1600;
    w.SimOpts.FieldHeight = 1200;
    w.Active = kTrue;
    // An empty field asks for a restart every cycle (each start's dialog fill takes the switch
    // from the settings).
    w.SimOpts.RestartSim = kTrue;
    w.restarts.RestartWhenDead = kTrue;
    ui::Host uiHost(w, nullptr);
    w.hooks = &uiHost;
    ui::Form1 field(w, nullptr, uiHost);
    field.renderer.Resize(80, 60);
    // Each simulation runs one cycle and asks for the next; the driver starts it, and its
    // events still run between restarts.
    QTimer watch;
    // A timer with interval 0 fires whenever events are processed. If the driver stopped doing
    // that between restarts, the quit would never be asked for and StartSimul would not return.
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (field.cyclesRun() >= 4) field.RequestQuit();
    });
    watch.start(0);
    field.StartSimul();
    QVERIFY(field.cyclesRun() >= 4);
    // One cycle per simulation means that four cycles take four simulations, with three restarts
    // between them.
    QVERIFY(w.restarts.RestartCount >= 3);
    QVERIFY(!field.loopRunning());
  }
};

// Supplies main with a QApplication and runs the class's slots. The .moc file is included because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
