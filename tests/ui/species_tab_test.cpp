// The species tab: what a selection shows, the quick buttons and switches, the colour list
// with the colour picker, and the placement box driven by synthesised mouse events.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "model/world.h"
#include "platform/prompt.h"
#include "storage/paths.h"
#include "ui/options/colour_picker.h"
#include "ui/options/placement_editor.h"
#include "ui/options/species_tab.h"

using model::kFalse;
using model::kTrue;

namespace {

// Drives the species tab through its own controls and checks both what they show and what lands in
// the species records. Each Scene builds a temporary program folder with two robot files, a new
// world and a visible tab, so tests using it share no edits. A test prepares a record through
// Slot, calls Select so that the tab fills its controls from it, works a control or the placement
// box, and reads the record back. The placement tests also look at the box's model, which counts
// in twips, 15 to a pixel.
struct Scene {
  QTemporaryDir dir;
  std::unique_ptr<model::World> world = std::make_unique<model::World>();
  model::World& w = *world;
  platform::ScriptedPrompt prompt;
  // Declared last so that it is destroyed first, while the world and the prompt it works with
  // still exist.
  std::unique_ptr<ui::SpeciesTab> tab;

  Scene() {
    namespace fs = std::filesystem;
    const fs::path robots = fs::path(dir.path().toStdString()) / "robots";
    fs::create_directories(robots);
    std::ofstream(robots / "A.txt", std::ios::binary) << "'alpha\ncond\nstart\nstop\n";
    // Binary mode keeps the line ends as written, \r\n here and \n in A.txt. The tags in the
    // comment let a test see that the comment box shows them as plain characters.
    std::ofstream(robots / "B.txt", std::ios::binary) << "'beta <b>bold</b>\r\n'two\r\ncond\r\n";
    w.MainDir = storage::StoredPath(dir.path().toStdString());
    w.prompt = &prompt;
    tab = std::make_unique<ui::SpeciesTab>(w);
    tab->show();
    tab->DragInit();
    for (const char* name : {"A.txt", "B.txt"}) {
      // The caller raises SpeciesCount, and only when additem accepts the robot. A.txt ends up in
      // record 0 and B.txt in record 1, matching their rows in the list.
      if (tab->additem(w.MainDir + "\\robots\\" + name)) ++w.TmpOtps.SpeciesCount;
    }
  }
  model::SpeciesRecord& Slot(int k) { return w.TmpOtps.Specie[static_cast<size_t>(k)]; }
  template <class T>
  T* Find(const char* name) {
    // A missing control ends the whole run through qFatal, so callers use the result without a
    // null check.
    T* c = tab->findChild<T*>(name);
    if (c == nullptr) qFatal("no control %s", name);
    return c;
  }
  void Select(int row) { Find<QListWidget>("SpecList")->setCurrentRow(row); }
  QPushButton* Quick(const char* name, const QString& text) {
    // The quick buttons of one group share an object name, so the caption is what tells them
    // apart.
    for (QPushButton* b : tab->findChildren<QPushButton*>(name))
      if (b->text() == text) return b;
    qFatal("no quick button %s", qPrintable(text));
  }
  ui::PlacementEditor* Box() { return Find<ui::PlacementEditor>("IPB"); }
};

// A pixel inside a grip of the placement box.
QPoint GripPixel(const ui::PlacementEditor* box, options::Grip g) {
  // Grip boxes are in twips while mouse events need pixels, so the grip's centre is worked out
  // first and then converted.
  const options::TwipBox& b = box->Model().GripBox(g);
  return ui::PlacementEditor::PixelOf(b.Left + b.Width / 2, b.Top + b.Height / 2);
}

// Sends one press, one move and one release. The release is with the left button whatever button
// pressed, because a right release does not end a drag; a right-button drag would otherwise stay
// open.
void Drag(QWidget* w, Qt::MouseButton button, QPoint from, QPoint to) {
  QTest::mousePress(w, button, Qt::NoModifier, from);
  QTest::mouseMove(w, to);
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to);
}

// Runs `act` on the modal window once it is open.
void WhenModal(std::function<void(QWidget*)> act) {
  // Call this before the code that opens the window, since that code blocks until the window
  // closes. The zero timer then fires inside the window's own event loop. The action is copied
  // into the timer's function because WhenModal has returned by then.
  QTimer::singleShot(0, [act] {
    QWidget* m = QApplication::activeModalWidget();
    if (m == nullptr) qFatal("no modal window");
    act(m);
  });
}

}  // namespace

class SpeciesTabTest : public QObject {
  Q_OBJECT
 private slots:
  // Filling the controls sets off their change handlers, so this checks the record as well as the
  // display: a fill must leave the record with the values it had.
  void selectingShowsTheSpecies() {
    Scene s;
    s.Slot(1).Veg = kTrue;
    s.Slot(1).Mutables.MutEnabled = kFalse;
    s.Select(1);
    QCOMPARE(s.w.optionsform.CurrSpec, int16_t{1});
    QCOMPARE(s.Find<QGroupBox>("Frame1")->title(), QString("Properties for:B.txt"));
    // The fill writes numbers with a leading blank, while the spinners write them without one, as
    // in "6".
    QCOMPARE(s.Find<QLineEdit>("SpecQty")->text(), QString(" 5"));
    QCOMPARE(s.Find<QLineEdit>("SpecNrg")->text(), QString(" 3000"));
    QVERIFY(s.Find<QCheckBox>("SpecVeg")->isChecked());
    QVERIFY(!s.Find<QCheckBox>("BlockSpec")->isChecked());
    // The tick means the reverse of the field: it is set when MutEnabled is kFalse, and the rates
    // button is then disabled.
    QVERIFY(s.Find<QCheckBox>("MutEnabledCheck")->isChecked());
    QVERIFY(!s.Find<QPushButton>("MutRatesBut")->isEnabled());
    // Comment lines lose their leading apostrophe and their \r, the tags stay as text, and the
    // cond line is left out.
    QCOMPARE(s.Find<QPlainTextEdit>("CommentBox")->toPlainText(), QString("beta <b>bold</b>\ntwo\n"));
    QCOMPARE(s.Slot(1).Qty, int16_t{5});  // the fill wrote the same values back
    QCOMPARE(s.Slot(1).Veg, kTrue);

    s.Find<QCheckBox>("MutEnabledCheck")->setChecked(false);
    QCOMPARE(s.Slot(1).Mutables.MutEnabled, kTrue);
    QVERIFY(s.Find<QPushButton>("MutRatesBut")->isEnabled());
  }

  // Selecting a species moves the colour list to its ColorIndex but must not replace its Color.
  // Index 42 has no entry, so the list shows none (-1) and the record still keeps 42.
  void colourListShowsTheEntryWithoutApplyingIt() {
    Scene s;
    auto* list = s.Find<QComboBox>("SpecCol");
    const struct {
      int16_t index;
      int shown;
    } cases[] = {{8, 8}, {9, 9}, {2, 2}, {42, -1}};
    for (const auto& c : cases) {
      // Moves to the other row first, because selecting a row that is already current signals no
      // change and the controls would not be filled again.
      s.Select(1);
      s.Slot(0).ColorIndex = c.index;
      s.Slot(0).Color = 12345;
      s.Select(0);
      QCOMPARE(list->currentIndex(), c.shown);
      QCOMPARE(s.Slot(0).Color, 12345);
      QCOMPARE(s.Slot(0).ColorIndex, c.index);
    }
  }

  // Entry 9 opens the picker. Closing it keeps the old colour although ColorIndex is already 9;
  // confirming it stores the new one.
  void customColourFromThePicker() {
    Scene s;
    s.Select(0);
    s.Slot(0).Color = 3947720;
    auto* list = s.Find<QComboBox>("SpecCol");

    WhenModal([](QWidget* m) { m->close(); });
    // Qt sends activated for a user's choice and not for a change made by code, so the test emits
    // it itself.
    emit list->activated(9);
    QCOMPARE(s.Slot(0).Color, 3947720);
    QCOMPARE(s.Slot(0).ColorIndex, int16_t{9});

    WhenModal([](QWidget* m) {
      auto* form = qobject_cast<ui::ColorForm*>(m);
      QVERIFY(form != nullptr);
      QCOMPARE(form->Slider(ui::ColorForm::Red)->value(), 200);  // opened on the species' colour
      form->Slider(ui::ColorForm::Green)->setValue(100);
      form->UseColor()->click();
    });
    emit list->activated(9);
    // Red is the lowest byte, then green, then blue. 3947720 is 200 + 60 * 256 + 60 * 65536, and
    // raising green from 60 to 100 adds 40 * 256 = 10240, giving 3957960.
    QCOMPARE(s.Slot(0).Color, 3957960);
  }

  void quickButtonsWriteOnlyForASelectedSpecies() {
    Scene s;
    s.Select(0);
    s.Quick("IndNum", "15")->click();
    s.Quick("InNrg", "30000")->click();
    QCOMPARE(s.Slot(0).Qty, int16_t{15});
    QCOMPARE(s.Slot(0).StartNrg, int16_t{30000});

    // The dialog's fill selects no species: the properties name none and take no edits.
    s.Slot(0).Veg = kTrue;
    s.Select(0);
    // Clearing sets CurrSpec to -1 and unticks the boxes. The record's Veg has to survive that, so
    // the untick must not be written back.
    s.tab->ClearSpeciesControls();
    QCOMPARE(s.w.optionsform.CurrSpec, int16_t{-1});
    QVERIFY(!s.Find<QCheckBox>("SpecVeg")->isChecked());
    QCOMPARE(s.Slot(0).Veg, kTrue);
    auto* frame = s.Find<QGroupBox>("Frame1");
    QVERIFY(!frame->isEnabled());
    QCOMPARE(frame->title(), QString("Properties for:"));
    auto* list = s.Find<QListWidget>("SpecList");
    QVERIFY(list->selectedItems().isEmpty());
    // With CurrSpec at -1 the click has no record to write to, so the quantity stays at the 15 set
    // earlier.
    s.Quick("IndNum", "30")->click();
    QCOMPARE(s.Slot(0).Qty, int16_t{15});

    // A click on an entry selects it again.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(0)).center());
    QCOMPARE(s.w.optionsform.CurrSpec, int16_t{0});
    QVERIFY(frame->isEnabled());
    QCOMPARE(frame->title(), QString("Properties for:A.txt"));
  }

  // Neither a click below the entries nor a control-click on the selected one empties the
  // selection: the properties go on naming and editing the same species.
  void theSelectionStaysWithTheSpeciesThePropertiesName() {
    Scene s;
    auto* list = s.Find<QListWidget>("SpecList");
    auto* frame = s.Find<QGroupBox>("Frame1");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    QCOMPARE(s.w.optionsform.CurrSpec, int16_t{1});
    // Three pixels above the lower edge of the list; the next check makes sure that neither of the
    // two entries reaches down there.
    const QPoint below(list->viewport()->width() / 2, list->viewport()->height() - 3);
    QVERIFY(list->itemAt(below) == nullptr);
    const QPoint onSelected = list->visualItemRect(list->item(1)).center();
    for (const auto& [at, keys] : {std::pair{below, Qt::KeyboardModifiers(Qt::NoModifier)},
                                   std::pair{onSelected, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
      // By default a control-click on the selected entry of a single-selection list deselects it,
      // which would leave the properties naming a species that the list no longer marks.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, at);
      QCOMPARE(s.w.optionsform.CurrSpec, int16_t{1});
      QCOMPARE(list->selectedItems().size(), 1);
      QCOMPARE(list->row(list->selectedItems().front()), 1);
      QVERIFY(frame->isEnabled());
      QCOMPARE(frame->title(), QString("Properties for:B.txt"));
    }
    s.Quick("IndNum", "30")->click();
    QCOMPARE(s.Slot(1).Qty, int16_t{30});
    QCOMPARE(s.Slot(0).Qty, int16_t{5});
  }

  // Quantity steps by 1 and stops at 0 and 200. Energy goes from 3000 down to 2500 and from 31900
  // up to just 32000, while 10 stays at 10 on the way down instead of dropping to 0.
  void spinnersStepTheirNumberWithinTheirRange() {
    Scene s;
    s.Select(0);
    const struct {
      const char* box;
      const char* text;
      const char* arrow;
      const char* result;
    } cases[] = {{"SpecQty", " 5", "Up", "6"},         {"SpecQty", "200", "Up", "200"},
                 {"SpecQty", "0", "Down", "0"},        {"SpecNrg", " 3000", "Down", "2500"},
                 {"SpecNrg", "31900", "Up", "32000"},  {"SpecNrg", "10", "Down", "10"}};
    for (const auto& c : cases) {
      auto* box = s.Find<QLineEdit>(c.box);
      box->setText(c.text);
      // Each spinner is named after its text box with "UpDn" added, and its two arrows are
      // children called Up and Down.
      s.Find<QWidget>((std::string(c.box) + "UpDn").c_str())->findChild<QToolButton*>(c.arrow)->click();
      QCOMPARE(box->text(), QString(c.result));
    }
    // The last row for each box leaves 0 and 10, which shows that text changes in the boxes reach
    // the record.
    QCOMPARE(s.Slot(0).Qty, int16_t{0});
    QCOMPARE(s.Slot(0).StartNrg, int16_t{10});
  }

  void deleteDisablesThePropertiesUntilTheNextSelection() {
    Scene s;
    s.Select(0);
    s.Find<QPushButton>("DelSpec")->click();
    QCOMPARE(s.Find<QListWidget>("SpecList")->count(), 1);
    QCOMPARE(s.Find<QListWidget>("SpecList")->item(0)->text(), QString("B.txt"));
    QVERIFY(!s.Find<QGroupBox>("Frame1")->isEnabled());
    // B.txt has moved up to row 0 together with its record, so selecting that row shows its name
    // rather than the deleted one.
    s.Select(0);
    QVERIFY(s.Find<QGroupBox>("Frame1")->isEnabled());
    QCOMPARE(s.Find<QGroupBox>("Frame1")->title(), QString("Properties for:B.txt"));
  }

  // ---- the placement box ----

  void movingKeepsTheCursorsDistanceToTheCorner() {
    Scene s;
    s.Slot(0).PosLeft = 0.5f;
    s.Slot(0).PosTop = 0.5f;
    s.Select(0);
    ui::PlacementEditor* box = s.Box();
    const options::CRect start = box->Model().ControlPixels();
    // The box is 2775 by 1695 twips, or 185 by 113 pixels. Half of that is 92.5 and 56.5 pixels,
    // which come out as 93 and 57.
    QCOMPARE(start.Left, 93);
    QCOMPARE(start.Top, 57);
    // A press on the box outside the rectangle.
    Drag(box, Qt::LeftButton, QPoint(10, 10), QPoint(20, 15));
    // The rectangle moves by the cursor's travel, 10 and 5 pixels, and does not jump to the
    // cursor: the left edge goes from 93 to 103 pixels, which is 1545 twips.
    QCOMPARE(box->Model().Control().Left, float((93 + 10) * 15));
    QCOMPARE(box->Model().Control().Top, float((57 + 5) * 15));
    QCOMPARE(s.Slot(0).PosLeft, (93 + 10) * 15 / 2775.0f);
    QCOMPARE(s.Slot(0).PosTop, (57 + 5) * 15 / 1695.0f);
    // The move pushes the right and bottom edges past the box, so their fractions are held at 1.
    QCOMPARE(s.Slot(0).PosRight, 1.0f);
    QCOMPARE(s.Slot(0).PosBottom, 1.0f);
  }

  void droppingPartlyOutsideTheBoxLimitsTheFractions() {
    Scene s;
    s.Select(0);
    ui::PlacementEditor* box = s.Box();
    Drag(box, Qt::LeftButton, QPoint(50, 50), QPoint(30, 60));
    // The rectangle starts out covering the box and moves 20 pixels left, so Left is -300 and the
    // right edge is 2775 - 300 = 2475 twips. The record stores 0 for the left edge, as fractions
    // stay between 0 and 1.
    QCOMPARE(box->Model().Control().Left, -300.0f);  // the rectangle stays where it was dropped
    QCOMPARE(box->Model().Control().Top, 150.0f);
    QCOMPARE(s.Slot(0).PosLeft, 0.0f);
    QCOMPARE(s.Slot(0).PosTop, 150 / 1695.0f);
    QCOMPARE(s.Slot(0).PosRight, 2475 / 2775.0f);
    QCOMPARE(s.Slot(0).PosBottom, 1.0f);
  }

  // The frame being dragged shows over the whole window, beyond the edge of the box too, and
  // goes with the drop.
  void theDragFrameShowsBeyondTheBox() {
    Scene s;
    s.Select(0);
    ui::PlacementEditor* box = s.Box();
    QWidget* win = box->window();
    const QPoint origin = box->mapTo(win, QPoint(0, 0));
    const QImage before = win->grab().toImage();
    // Press, move and release are sent separately here because the window has to be grabbed in the
    // middle of the drag.
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseMove(box, QPoint(50 - 80, 50));
    options::CRect d = box->Model().DragRect();
    d.NormalizeRect();
    // The frame's left side must lie outside the box yet inside the window, or there would be no
    // pixel to compare.
    QVERIFY(d.Left < 0 && origin.x() + d.Left > 0);
    const QPoint edge = origin + QPoint(d.Left, (d.Top + d.Bottom) / 2);  // left of the box
    const QImage during = win->grab().toImage();
    // The frame inverts what lies under it, so each colour bit is the opposite of the earlier
    // grab; the mask drops the alpha byte. The next pixel is checked too, so the line is at least
    // two pixels wide.
    QCOMPARE(during.pixel(edge) & 0xFFFFFF, ~before.pixel(edge) & 0xFFFFFF);
    QCOMPARE(during.pixel(edge + QPoint(1, 0)) & 0xFFFFFF, ~before.pixel(edge + QPoint(1, 0)) & 0xFFFFFF);
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, QPoint(50 - 80, 50));
    QCOMPARE(win->grab().toImage().pixel(edge), before.pixel(edge));
  }

  void onlyTheLeftReleaseEndsADrag() {
    Scene s;
    s.Select(0);
    ui::PlacementEditor* box = s.Box();
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseMove(box, QPoint(60, 50));
    QTest::mouseRelease(box, Qt::RightButton, Qt::NoModifier, QPoint(60, 50));
    // The right release leaves the drag running and the record untouched. The later left release
    // then counts the whole way from the press, 20 pixels or 300 twips.
    QCOMPARE(box->Model().DragState(), options::PlacementEditor::kMoving);
    QCOMPARE(s.Slot(0).PosLeft, 0.0f);
    QTest::mouseMove(box, QPoint(70, 50));
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, QPoint(70, 50));
    QCOMPARE(box->Model().DragState(), options::PlacementEditor::kIdle);
    QCOMPARE(s.Slot(0).PosLeft, 300 / 2775.0f);
  }

  void gripsAfterADropSizeTheRectangle() {
    Scene s;
    s.Select(0);
    ui::PlacementEditor* box = s.Box();
    for (options::Grip g : options::kGrips) QVERIFY(!box->Model().GripVisible(g));
    Drag(box, Qt::LeftButton, QPoint(50, 50), QPoint(50, 50));  // a drop in place shows the grips
    for (options::Grip g : options::kGrips) QVERIFY(box->Model().GripVisible(g));

    // The corner handles show only on rectangles at least 250 twips each way.
    const struct {
      int sizePixels;
      bool handles;
    } sizes[] = {{16, false}, {17, true}, {40, true}};
    // 16 pixels are 240 twips, under the 250 needed for corner handles, and 17 are 255, just
    // enough. The bars stay visible at either size.
    for (const auto& c : sizes) {
      const options::CRect r = box->Model().ControlPixels();
      // The dragged corner goes to the cursor itself, so the width is exactly the distance from
      // the left edge to the drop point.
      Drag(box, Qt::RightButton, GripPixel(box, options::kHandleBottomRight),
           QPoint(r.Left + c.sizePixels, r.Top + c.sizePixels));
      QCOMPARE(box->Model().Control().Width, float(c.sizePixels * 15));
      QCOMPARE(box->Model().GripVisible(options::kHandleTopLeft), c.handles);
      QCOMPARE(box->Model().GripVisible(options::kHandleBottomRight), c.handles);
      QVERIFY(box->Model().GripVisible(options::kBarBottom));
      QVERIFY(box->Model().GripVisible(options::kBarRight));
      // The next round drags the bottom-right handle, which is hidden at this size, so the
      // rectangle has to grow first.
      if (!c.handles) {  // back to a size with handles, by the bottom-right bars
        Drag(box, Qt::LeftButton, GripPixel(box, options::kBarRight), QPoint(r.Left + 100, 0));
        Drag(box, Qt::LeftButton, GripPixel(box, options::kBarBottom), QPoint(0, r.Top + 100));
        QVERIFY(box->Model().GripVisible(options::kHandleBottomRight));
      }
    }

    // The left bar dragged beyond the right edge: the edges change places.
    const options::CRect r = box->Model().ControlPixels();
    // The old right edge becomes the left one and the cursor gives the new right edge, so the
    // width is 30 pixels, or 450 twips, and never negative. A side bar follows the cursor's x
    // alone, so the y of 0 does not matter.
    Drag(box, Qt::LeftButton, GripPixel(box, options::kBarLeft), QPoint(r.Right + 30, 0));
    QCOMPARE(box->Model().Control().Left, float(r.Right * 15));
    QCOMPARE(box->Model().Control().Width, 30.0f * 15);
    QCOMPARE(s.Slot(0).PosLeft, r.Right * 15 / 2775.0f);
    QCOMPARE(s.Slot(0).PosRight, (r.Right + 30) * 15 / 2775.0f);
  }

  void resetCoversTheWholeField() {
    Scene s;
    s.Slot(0).PosLeft = 0.25f;
    s.Slot(0).PosBottom = 0.5f;
    s.Select(0);
    ui::PlacementEditor* box = s.Box();
    Drag(box, Qt::LeftButton, QPoint(50, 50), QPoint(55, 55));
    // Reset has to undo both the stored fractions and the drop just made, and it hides the grips
    // which that drop had brought up.
    s.Find<QPushButton>("PosReset")->click();
    QCOMPARE(s.Slot(0).PosTop, 0.0f);
    QCOMPARE(s.Slot(0).PosLeft, 0.0f);
    QCOMPARE(s.Slot(0).PosBottom, 1.0f);
    QCOMPARE(s.Slot(0).PosRight, 1.0f);
    QCOMPARE(box->Model().Control().Left, 0.0f);
    QCOMPARE(box->Model().Control().Width, 2775.0f);
    QCOMPARE(box->Model().Control().Height, 1695.0f);
    QVERIFY(!box->Model().GripVisible(options::kBarTop));
  }

  void withoutASelectedSpeciesThePlacementBoxTakesNoDrag() {
    Scene s;
    s.Select(0);
    s.tab->ClearSpeciesControls();
    ui::PlacementEditor* box = s.Box();
    // With no species selected the press must not start a drag, since there would be no record to
    // take the new position.
    Drag(box, Qt::LeftButton, QPoint(50, 50), QPoint(70, 50));
    QCOMPARE(box->Model().DragState(), options::PlacementEditor::kIdle);
    QCOMPARE(box->Model().Control().Left, 0.0f);
    QCOMPARE(s.Slot(0).PosLeft, 0.0f);
  }

  // ---- the colour picker ----

  void pickerShowsAndComposesTheParts() {
    ui::ColorForm form;
    // 13122620 is 60 + 60 * 256 + 200 * 65536, which puts 200 on the blue slider. Setting the
    // sliders must also leave the composed colour equal to the number passed in.
    form.setcolor(13122620);
    QCOMPARE(form.Slider(ui::ColorForm::Blue)->value(), 200);
    QCOMPARE(form.Slider(ui::ColorForm::Green)->value(), 60);
    QCOMPARE(form.Slider(ui::ColorForm::Red)->value(), 60);
    QCOMPARE(form.ValueLabel(ui::ColorForm::Blue)->text(), QString("200"));
    QCOMPARE(form.color, 13122620);
    QCOMPARE(form.windowTitle(), QString("Define colour..."));
  }

  void pickColourGivesTheConfirmedColourOnly() {
    WhenModal([](QWidget* m) {
      auto* form = qobject_cast<ui::ColorForm*>(m);
      QVERIFY(form != nullptr);
      form->Slider(ui::ColorForm::Green)->setValue(100);
      QCOMPARE(form->ValueLabel(ui::ColorForm::Green)->text(), QString("100"));
      form->UseColor()->click();
    });
    QCOMPARE(ui::PickColour(3947720, nullptr), std::optional<int32_t>(3957960));

    WhenModal([](QWidget* m) {
      auto* form = qobject_cast<ui::ColorForm*>(m);
      QCOMPARE(form->color, 65280);  // each opening starts from its own colour
      form->Slider(ui::ColorForm::Red)->setValue(9);
      form->close();
    });
    // Closing without confirming gives an empty result, even though the red slider had been moved.
    QCOMPARE(ui::PickColour(65280, nullptr), std::optional<int32_t>());
  }
};

// Supplies main with a QApplication and runs the private slots as tests. The moc include below is
// needed because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(SpeciesTabTest)
#include "species_tab_test.moc"
