// Localising a small hand-made window: each kind of control takes its text from the number it
// carries; designed texts stay where there is no number, no text or no caption.
#include <QtTest>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <map>

#include "ui/main/localise.h"

using ui::LocaliseForm;
using ui::SetTag;

namespace {

QString Table(int n) { return QString::fromLatin1(model::StringTableText(n).value().data()); }

// A window with one control of each kind, numbered from the real table.
struct Form {
  QMainWindow win;
  QLabel* label;
  QLabel* labelMissing;
  QLabel* labelWord;
  QLabel* labelTipped;
  QPushButton* button;
  QPushButton* iconButton;
  QPushButton* plainButton;
  QCheckBox* tipped;
  QGroupBox* frame;
  QLineEdit* textBox;
  QMenu* fileMenu;
  QAction* save;
  QAction* quit;
  QMenu* sub;
  QAction* subEntry;
  QAction* play;
  QAction* pause;
  QTabWidget* tabs;
  QTabBar* strip;
  QTreeWidget* tree;
  QTableWidget* table;
  QWidget* childWindow;
  QMdiSubWindow* mdiChild;
  QLabel* mdiLabel;

  Form() {
    SetTag(win, 12001);
    auto* c = new QWidget;
    win.setCentralWidget(c);
    label = new QLabel("designed", c);
    SetTag(*label, 9011);
    labelMissing = new QLabel("Unique id", c);
    SetTag(*labelMissing, 15999);  // the table lacks it
    labelWord = new QLabel("kept", c);
    labelWord->setProperty(ui::kTagProperty, "Energy");  // not a number
    labelTipped = new QLabel("label", c);
    labelTipped->setToolTip("9012");  // a label takes nothing from its tooltip
    button = new QPushButton("OK", c);
    SetTag(*button, 12008);
    iconButton = new QPushButton(c);  // no caption: the text goes to the tooltip
    SetTag(*iconButton, 20017);
    plainButton = new QPushButton("Plain", c);
    plainButton->setToolTip("Press me");
    tipped = new QCheckBox("Toroidal?", c);
    SetTag(*tipped, 2302);
    tipped->setToolTip("2201");
    frame = new QGroupBox("Generale", c);
    SetTag(*frame, 2020);
    textBox = new QLineEdit("100", c);  // no caption: its Tag gives nothing
    SetTag(*textBox, 2021);

    fileMenu = win.menuBar()->addMenu("20018");
    save = fileMenu->addAction("20016");
    fileMenu->addSeparator();
    sub = fileMenu->addMenu("&Recent");
    subEntry = sub->addAction("20015");
    quit = fileMenu->addAction("&Quit");
    QToolBar* tb = win.addToolBar("tools");
    play = tb->addAction("Play");
    play->setToolTip("20017");
    pause = tb->addAction("Pause");
    pause->setToolTip("Pause the simulation");

    tabs = new QTabWidget(c);
    tabs->addTab(new QWidget, "Specie");
    tabs->addTab(new QWidget, "Generale");
    tabs->addTab(new QWidget, "Fisica");
    ui::SetTabTag(*tabs->tabBar(), 0, 31100);
    tabs->setTabToolTip(0, "2002");
    ui::SetTabTag(*tabs->tabBar(), 1, 15999);  // missing: kept
    tabs->setTabToolTip(2, "zero");
    auto* page = new QLabel("on a page", tabs->widget(0));
    SetTag(*page, 9013);
    strip = new QTabBar(c);
    strip->addTab("a");
    strip->addTab("b");
    ui::SetTabTag(*strip, 1, 9016);
    strip->setTabToolTip(0, "9017");

    tree = new QTreeWidget(c);
    tree->setHeaderLabels({"Nome", "Energia", "Eta"});
    ui::SetHeaderTag(*tree, 0, 15003);
    ui::SetHeaderTag(*tree, 2, 1000);  // no text
    table = new QTableWidget(2, 2, c);
    ui::SetHeaderTag(*table, 1, 15004);

    childWindow = new QWidget(&win, Qt::Window);  // its own window: localises itself
    SetTag(*childWindow, 9001);
    childWindow->setWindowTitle("colours");
    auto* area = new QMdiArea(c);
    auto* inner = new QWidget;
    SetTag(*inner, 15000);
    inner->setWindowTitle("robot");
    mdiLabel = new QLabel("inner", inner);
    SetTag(*mdiLabel, 15004);
    mdiChild = area->addSubWindow(inner);
  }
};

class LocaliseTest : public QObject {
  Q_OBJECT
 private slots:
  void eachKindOfControlTakesItsText() {
    Form f;
    LocaliseForm(f.win);

    QCOMPARE(f.win.windowTitle(), QString("Some details you could not live without!"));
    QCOMPARE(f.label->text(), QString("Offspring"));
    QCOMPARE(f.labelMissing->text(), QString("Unique id"));
    QCOMPARE(f.labelWord->text(), QString("kept"));
    QCOMPARE(f.labelTipped->toolTip(), QString("9012"));
    QCOMPARE(f.button->text(), QString("Feel better now"));
    QCOMPARE(f.iconButton->text(), QString());
    QCOMPARE(f.iconButton->toolTip(), QString("Save simulation"));
    QCOMPARE(f.plainButton->toolTip(), QString("Press me"));
    QCOMPARE(f.tipped->text(), QString("Toroidal"));
    QCOMPARE(f.tipped->toolTip(), QString("Max energy in the field"));
    QCOMPARE(f.frame->title(), QString("General properties"));
    QCOMPARE(f.textBox->text(), QString("100"));
    QCOMPARE(f.textBox->toolTip(), QString());

    // Menus: titles and entries, submenus included; words stay.
    QCOMPARE(f.fileMenu->title(), QString("Load simulation"));
    QCOMPARE(f.save->text(), QString("Save DNA"));
    QCOMPARE(f.sub->title(), QString("&Recent"));
    QCOMPARE(f.subEntry->text(), QString("DNA not saved"));
    QCOMPARE(f.quit->text(), QString("&Quit"));
    // Toolbar buttons: their tooltips.
    QCOMPARE(f.play->toolTip(), QString("Save simulation"));
    QCOMPARE(f.play->text(), QString("Play"));
    QCOMPARE(f.pause->toolTip(), QString("Pause the simulation"));

    // Tabs: captions from their data, tooltips from their numbers.
    QCOMPARE(f.tabs->tabText(0), QString("Parameters"));
    QCOMPARE(f.tabs->tabToolTip(0), QString("Loaded species"));
    QCOMPARE(f.tabs->tabText(1), QString("Generale"));
    QCOMPARE(f.tabs->tabText(2), QString("Fisica"));
    QCOMPARE(f.tabs->tabToolTip(2), QString("zero"));
    QCOMPARE(f.tabs->widget(0)->findChild<QLabel*>()->text(), QString("generations"));
    QCOMPARE(f.strip->tabText(0), QString("a"));
    QCOMPARE(f.strip->tabToolTip(0), QString("child"));
    QCOMPARE(f.strip->tabText(1), QString("parent"));

    // Column headers.
    QCOMPARE(f.tree->headerItem()->text(0), QString("Parent id"));
    QCOMPARE(f.tree->headerItem()->text(1), QString("Energia"));
    QCOMPARE(f.tree->headerItem()->text(2), QString("Eta"));
    QCOMPARE(f.table->horizontalHeaderItem(1)->text(), QString("Energy"));
    QCOMPARE(f.table->model()->headerData(0, Qt::Horizontal).toString(), QString("1"));

    // Windows inside the window are left to themselves.
    QCOMPARE(f.childWindow->windowTitle(), QString("colours"));
    QCOMPARE(f.mdiLabel->text(), QString("inner"));

    // Localising again (a window that loads anew) changes nothing further.
    LocaliseForm(f.win);
    QCOMPARE(f.button->text(), QString("Feel better now"));
    QCOMPARE(f.iconButton->toolTip(), QString("Save simulation"));
  }

  void numbersAreSixteenBitIntegers() {
    // Numbers out of range, zero, negative or with words around them are not looked up;
    // blanks around a number and a fraction rounding to a number are.
    const std::map<int, std::string> small = {{5, "five"}, {7, "seven"}, {2002, "wrapped"}};
    const model::TextLookup lookup = [&small](int n) -> std::optional<std::string_view> {
      auto it = small.find(n);
      if (it == small.end()) return std::nullopt;
      return std::string_view(it->second);
    };
    const struct {
      const char* tag;
      const char* shown;
    } cases[] = {{" 5 ", "five"}, {"6.5", "designed"}, {"6.51", "seven"}, {"7", "seven"}, {"0", "designed"},
                 {"-5", "designed"}, {"5x", "designed"}, {"", "designed"}, {"67538", "designed"}};
    for (const auto& c : cases) {
      QWidget w;
      auto* l = new QLabel("designed", &w);
      l->setProperty(ui::kTagProperty, QString(c.tag));
      LocaliseForm(w, lookup);
      QCOMPARE(l->text(), QString(c.shown));
    }
  }

  void aMissingNumberKeepsTheDesignedText() {
    // The same window with a table that lacks most numbers: only what it has changes.
    Form f;
    const model::TextLookup only = [](int n) -> std::optional<std::string_view> {
      if (n == 9011) return std::string_view("Nachkommen");
      return std::nullopt;
    };
    LocaliseForm(f.win, only);
    QCOMPARE(f.label->text(), QString("Nachkommen"));
    QCOMPARE(f.win.windowTitle(), QString());
    QCOMPARE(f.button->text(), QString("OK"));
    QCOMPARE(f.iconButton->toolTip(), QString());
    QCOMPARE(f.fileMenu->title(), QString("20018"));
    QCOMPARE(f.play->toolTip(), QString("20017"));
    QCOMPARE(f.tabs->tabText(0), QString("Specie"));
    QCOMPARE(f.tree->headerItem()->text(0), QString("Nome"));
    QCOMPARE(Table(9011), QString("Offspring"));
  }
};

}  // namespace

QTEST_MAIN(LocaliseTest)
#include "localise_test.moc"
