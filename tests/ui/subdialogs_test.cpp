// The settings sub-dialogs and the shapes and teleporter dialogs as windows: user edits reach
// the records through the widgets' signals, filling from code runs no rule twice, the modal
// openers return with their edits made, the modeless dialogs are kept and refilled.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include "dna/mutations.h"
#include "engine/scenes.h"
#include "model/settings.h"
#include "model/world.h"
#include "options/mutation_rates_model.h"
#include "platform/prompt.h"
#include "ui/main/host.h"
#include "ui/options/advanced_physics_dialog.h"
#include "ui/options/costs_dialog.h"
#include "ui/options/energy_dialog.h"
#include "ui/options/mutation_rates_dialog.h"
#include "ui/options/shapes_dialog.h"
#include "ui/options/subdialogs.h"
#include "ui/options/teleporter_dialog.h"
#include "ui/options/up_down.h"

using model::kFalse;
using model::kTrue;

namespace {

// The world holds a pointer to the prompt beside it, so a Scene has to stay where it was built
// while its world is in use.
struct Scene {
  model::World w;
  platform::ScriptedPrompt prompt;
  Scene() {
    w.prompt = &prompt;
    engine::scenes::FillWithShapesAndTeleporters(w, 4, 10);
    // The rates are set after the fill, so the tests start from known numbers such as a point rate
    // of 1001.
    for (auto& s : w.TmpOtps.Specie) dna::SetDefaultMutationRates(s.Mutables);
  }
};

// Replaces the text of a box as a user would. Without selectAll the keys would be added to the old
// text. The keys arrive one at a time, so "250" passes through "2" and "25", and a handler on the
// text signal sees those too.
void Type(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, text);
}

// Runs `step` on the modal dialog that the next opener shows, then closes it.
void OnNextModal(const std::function<void(QWidget*)>& step) {
  // The zero timer fires once an event loop runs, which is the loop of the modal opener, so this
  // must be queued before the opener is called. The step is captured by value because it runs
  // after this function has returned.
  QTimer::singleShot(0, [step] {
    QWidget* modal = QApplication::activeModalWidget();
    QVERIFY(modal != nullptr);
    step(modal);
    // A failed check inside the step returns from the step alone, so the close still happens and
    // the opener does not block the test.
    modal->close();
  });
}

}  // namespace

// Qt Test runs the private slots as test cases. Each builds its own Scene, so edits to one world
// do not reach the next case.
class SubdialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void mutationRatesDialogEditsTheRecordThroughItsWidgets() {
    Scene s;
    model::MutationRates& r = s.w.TmpOtps.Specie[2].Mutables;
    ui::MutationsProbability d(s.w, 2);
    // A number that is not negative is shown with a blank where the minus sign would stand, hence
    // " 1001" here and "-1" below.
    QCOMPARE(d.figureBox()->text(), QString(" 1001"));
    // These two kinds have no button in the dialog, and the accessor answers null for them, so
    // callers must check.
    QVERIFY(d.typeButton(model::MutAmplification) == nullptr);
    QVERIFY(d.typeButton(model::MutTranslocation) == nullptr);
    QVERIFY(d.typeButton(model::MutPoint)->isChecked());

    Type(d.rateBox(), "250");
    QCOMPARE(r.Probs[model::MutPoint], 250.0f);
    // Disabling keeps the rate and turns its sign: 250 becomes -250, so the magnitude survives in
    // the record.
    d.enabledButton()->click();
    QCOMPARE(r.Probs[model::MutPoint], -250.0f);
    QCOMPARE(d.enabledButton()->text(), QString("Disabled"));

    d.typeButton(model::MutMajorDeletion)->click();
    QVERIFY(d.helpBox()->toPlainText().startsWith("A relatively long series"));
    QCOMPARE(d.meanBox()->text(), QString(" 3"));
    // The bounds lie two deviations from the mean: 3 - 2 x 2 = -1 and 3 + 2 x 2 = 7.
    Type(d.stdDevBox(), "2");
    QCOMPARE(d.lowerBox()->text(), QString("-1"));
    QCOMPARE(d.upperBox()->text(), QString(" 7"));
    QCOMPARE(r.StdDev[model::MutMajorDeletion], 2.0f);
  }

  void mutationSliderIsStoredWhenItLosesTheFocus() {
    Scene s;
    model::MutationRates& r = s.w.TmpOtps.Specie[0].Mutables;
    ui::MutationsProbability d(s.w, 0);
    d.show();
    // Focus moves between widgets need a window that is really on screen, so the test waits for it
    // before touching the slider.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.slider()->setFocus();
    d.slider()->setValue(35);
    QCOMPARE(r.PointValuePct, 80);  // moving stores nothing yet
    d.meanBox()->setFocus();
    // The focus change may be delivered through the event loop, so the comparison is retried until
    // the value arrives.
    QTRY_COMPARE(r.PointValuePct, 35);
  }

  void robotRatesGoThroughSlot50AndComeBack() {
    Scene s;
    s.w.SelectedRobot = 3;
    model::Robot& robot = s.w.RobotArray[3];
    robot.exist = kTrue;
    dna::SetDefaultMutationRates(robot.Mutables);
    // This is a copy, not a reference, so it still holds the state from before the dialog and can
    // prove that slot 50 was put back.
    const model::SpeciesRecord slot50 = s.w.TmpOtps.Specie[50];
    OnNextModal([](QWidget* modal) {
      auto* d = qobject_cast<ui::MutationsProbability*>(modal);
      QVERIFY(d != nullptr);
      Type(d->rateBox(), "77");
    });
    // The call returns after the queued step has closed the dialog; by then the typed 77 must be
    // in the robot's own rates.
    ui::ShowRobotMutationRatesDialog(s.w, nullptr);
    QCOMPARE(robot.Mutables.Probs[model::MutPoint], 77.0f);
    QCOMPARE(s.w.TmpOtps.Specie[50].Mutables.Probs[model::MutPoint], slot50.Mutables.Probs[model::MutPoint]);
    QCOMPARE(s.w.TmpOtps.Specie[50].Name, slot50.Name);
  }

  void physicsDialogFillsOnActivationAndShowsTheReynoldsNumber() {
    Scene s;
    model::SetStartupDefaults(s.w.TmpOtps);
    ui::PhysicsOptions d(s.w);
    // The dialog is never shown here, so the filling that activation brings is called by hand.
    d.Activated();
    QCOMPARE(d.sliderLabel(options::PhysicsModel::kBangEfficiency)->text(), QString(" 66%"));
    Type(d.fluidBox(0), "50");
    Type(d.fluidBox(1), "10");
    // Box 2 is a result: it follows from the values typed into the other boxes and is not typed
    // itself.
    QCOMPARE(d.fluidBox(2)->text(), QString("0.24"));
    // Slider steps are hundredths: 75 is stored as 0.75 and shown without the leading zero.
    d.slider(options::PhysicsModel::kKineticCoef)->setValue(75);
    QCOMPARE(s.w.TmpOtps.KineticCoef, 0.75f);
    QCOMPARE(d.sliderLabel(options::PhysicsModel::kKineticCoef)->text(), QString(" .75"));
    d.toggle(1)->click();
    QCOMPARE(s.w.TmpOtps.PlanetEaters, kTrue);
    QVERIFY(d.infoBox()->toPlainText().startsWith("Planet Eaters gives"));
    d.toggle(1)->click();
    QVERIFY(!d.planetEatersBox()->isEnabled());
  }

  void costsDialogMultiplierIsLive() {
    Scene s;
    OnNextModal([&s](QWidget* modal) {
      auto* d = qobject_cast<ui::CostsForm*>(modal);
      QVERIFY(d != nullptr);
      Type(d->box(options::CostsModel::Box::CostX), "2");
      // The multiplier reaches the running options while the dialog is still open; the checks on
      // TmpOtps follow after it has closed.
      QCOMPARE(s.w.SimOpts.Costs[model::CostX], 2.0f);
      // The logarithmic age cost excludes the linear one and swaps cost box 8 for box 9.
      d->ageCostLog()->click();
      QVERIFY(!d->linearAgeCost()->isEnabled());
      QVERIFY(!d->costBox(8)->isVisibleTo(d));
      QVERIFY(d->costBox(9)->isVisibleTo(d));
      // findChild takes the first tool button of the up-down pair; one click on it brings the
      // threshold to 10.
      d->upDown(options::CostsModel::Box::BotNoCostThreshold)->findChild<QToolButton*>()->click();
      QCOMPARE(s.w.TmpOtps.Costs[model::BotNoCostThreshold], 10.0f);
    });
    ui::ShowCostsDialog(s.w, nullptr);
    QCOMPARE(s.w.TmpOtps.Costs[model::CostX], 2.0f);
    QCOMPARE(s.w.TmpOtps.SavedCostX, 2.0f);
    QCOMPARE(s.w.TmpOtps.Costs[model::AgeCostLog], 1.0f);
  }

  void energyDialogCutsThePeriod() {
    Scene s;
    s.w.TmpOtps.DayCycles = kTrue;
    ui::EnergyForm d(s.w);
    QLineEdit* period = d.box(options::EnergyModel::Box::DayPeriod);
    QVERIFY(period->isEnabled());
    // 40000 does not fit the 16-bit period, so both the text and the record are cut to 32000.
    Type(period, "40000");
    QCOMPARE(period->text(), QString("32000"));
    QCOMPARE(s.w.TmpOtps.DayPeriod, int16_t{32000});
    // The stored mode is not the button's index: button 1 stores mode 2.
    d.modeButton(1)->click();
    QCOMPARE(s.w.TmpOtps.ThresholdMode, int16_t{2});
    // Day cycles were on at the start, so this click turns them off; the period is locked and it
    // is left as day.
    d.dayCycles()->click();
    QVERIFY(!period->isEnabled());
    QCOMPARE(s.w.TmpOtps.Daytime, kTrue);
  }

  void shapesDialogIsKeptAndActsOnTheRunningWorld() {
    Scene s;
    QWidget owner;
    ui::ObstacleForm* d = ui::ShowShapesDialog(s.w, &owner);
    QCOMPARE(ui::ShowShapesDialog(s.w, &owner), d);
    QSignalSpy changed(d, &ui::ObstacleForm::shapesChanged);
    // Shapes sit in slots from 1 up to the count. All are recoloured in one go, with a single
    // signal and not one per shape.
    d->blackColor()->click();
    for (int i = 1; i <= s.w.ObstacleCount; ++i) QCOMPARE(s.w.ObstacleArray[static_cast<size_t>(i)].color, 0);
    QCOMPARE(changed.count(), 1);
    const int16_t before = s.w.ObstacleCount;
    d->addShape()->click();
    QCOMPARE(s.w.ObstacleCount, int16_t(before + 1));

    // The wall thickness follows a mouse click on the slider, not the keyboard.
    d->wallThicknessSlider()->setFocus();
    QTest::keyClick(d->wallThicknessSlider(), Qt::Key_Right);
    QCOMPARE(s.w.shapeDialogs.MazeWall, int16_t{50});
    // Which value a click at this point gives depends on the widget style, so the record is
    // compared with the slider and not with a fixed number.
    QTest::mouseClick(d->wallThicknessSlider(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(s.w.shapeDialogs.MazeWall, int16_t(d->wallThicknessSlider()->value()));

    // Filling again changes nothing; "OK" hides and keeps the dialog.
    const auto colours = s.w.ObstacleArray;
    ui::ShowShapesDialog(s.w, &owner);
    for (int i = 1; i <= s.w.ObstacleCount; ++i)
      QCOMPARE(s.w.ObstacleArray[static_cast<size_t>(i)].color, colours[static_cast<size_t>(i)].color);
    d->hide();
    QCOMPARE(ui::ShowShapesDialog(s.w, &owner), d);
    // The close box unloads it: the next opening makes another.
    d->close();
    // A deletion posted by the close waits for an event loop, and none runs here, so it is carried
    // out by hand. The old pointer may dangle afterwards, which is why the next check asks just
    // for a dialog and does not compare addresses.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(ui::ShowShapesDialog(s.w, &owner) != nullptr);
  }

  void teleporterDialogMakesAndEditsTeleporters() {
    Scene s;
    QWidget owner;
    ui::TeleportForm* d = ui::ShowTeleporterDialog(s.w, false, &owner);
    QCOMPARE(d->windowTitle(), QString("New Teleporter"));
    QVERIFY(!d->statistics()->isVisibleTo(d));
    QVERIFY(!d->networkPath()->isEnabled());
    // The choice of kind decides which fields can be edited; the internet kind opens the inbound
    // cycle.
    d->kindOption(options::TeleporterModel::kInternet)->click();
    QVERIFY(d->inboundCycle()->isEnabled());
    QSignalSpy changed(d, &ui::TeleportForm::teleportersChanged);
    d->okButton()->click();
    QVERIFY(!d->isVisible());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(s.w.TeleporterCount, int16_t{4});
    QCOMPARE(s.w.TeleporterArray[4].internet, kTrue);

    // A double click on the inbound teleporter opens its properties in the same dialog.
    s.w.SelectedTeleporter = 2;
    // The selection must be set before this call, since the dialog is filled from the selected
    // teleporter.
    QCOMPARE(ui::ShowTeleporterDialog(s.w, true, &owner), d);
    QCOMPARE(d->windowTitle(), QString("Teleporter Properties"));
    QVERIFY(d->statistics()->isVisibleTo(d));
    QVERIFY(d->kindOption(options::TeleporterModel::kInbound)->isChecked());
    QVERIFY(!d->veggies()->isEnabled());
    QCOMPARE(d->sizeSlider()->value(), 500);
    QVERIFY(d->fixed()->isChecked());
    QCOMPARE(d->height(), 6705 / 15);

    // Unconfirmed changes are lost when the dialog becomes active again.
    Type(d->inboundCycle(), "44");
    QEvent activate(QEvent::WindowActivate);
    // Activation refills the boxes from the record, so the typed 44 gives way to the stored 10.
    QApplication::sendEvent(d, &activate);
    QCOMPARE(d->inboundCycle()->text(), QString("10"));

    Type(d->riruPerPoll(), "3");
    // The box was ticked, so this click clears it, and OK then writes the teleporter as drifting.
    d->fixed()->click();
    d->okButton()->click();
    QCOMPARE(s.w.TeleporterArray[2].botsperpoll, int16_t{3});
    QCOMPARE(s.w.TeleporterArray[2].driftx, kTrue);

    // Cancel writes nothing. The host's route opens the same dialog.
    ui::Host host(s.w, &owner);
    QCOMPARE(host.ShowTeleporterDialog(true), d);
    Type(d->riruPerPoll(), "9");
    d->cancelButton()->click();
    QCOMPARE(s.w.TeleporterArray[2].botsperpoll, int16_t{3});
  }
};

// The macro supplies main and the application object. The moc include has to stay because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(SubdialogsTest)
#include "subdialogs_test.moc"
