// The graph windows: a rendered graph sampled at a few pixels, the legend, closing and
// reopening with the data and the place kept, the main loop feeding closed graphs, the
// "Update Now" button and the reset command.
#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include "model/world.h"
#include "platform/prompt.h"
#include "ui/inspect/graph_window.h"
#include "ui/main/field_window.h"

using model::kTrue;

namespace {

void AddRobot(model::World& w, int16_t n, const char* name) {
  model::Robot& r = w.RobotArray[static_cast<size_t>(n)];
  r.exist = kTrue;
  r.FName = name;
  r.body = 1000;
  r.nrg = 1000;
  r.radius = 60;
  r.DnaLen = 10;
  r.pos = model::Vector{100.0f + 150.0f * n, 100.0f, 0};
  if (n > w.HighestRobotSlot) w.HighestRobotSlot = n;
}

struct GraphScene {
  model::World w;
  platform::ScriptedPrompt prompt;
  GraphScene() {
    w.prompt = &prompt;
    w.SimOpts.ChartInterval = 200;
    w.SimOpts.SpeciesCount = 2;
    w.SimOpts.Specie[0].Name = "Red.txt";
    w.SimOpts.Specie[0].Color = 0x0000FF;  // blue-green-red: pure red
    w.SimOpts.Specie[1].Name = "Blue.txt";
    w.SimOpts.Specie[1].Color = 0xFF0000;
    for (int16_t n = 1; n <= 4; ++n) AddRobot(w, n, "Red.txt");
    for (int16_t n = 5; n <= 6; ++n) AddRobot(w, n, "Blue.txt");
  }
};

bool Near(const QColor& c, int r, int g, int b, int tolerance = 70) {
  return std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance &&
         std::abs(c.blue() - b) <= tolerance;
}

}  // namespace

class GraphWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void renderedGraphShowsTheSeriesAndTheLegend() {
    GraphScene s;
    ui::GraphWindows graphs(s.w, nullptr);
    graphs.NewGraph(1, "Populations");
    ui::grafico* g = graphs.Window(1);
    QVERIFY(g != nullptr);
    QVERIFY(g->isVisible());
    QCOMPARE(g->windowTitle(), QString("Populations"));
    QCOMPARE(g->size(), QSize(393, 266));  // 5900 x 4000 twips
    g->resize(600, 400);
    for (int i = 0; i < 59; ++i) graphs.FeedGraph(1);
    const inspect::GraphData& d = g->data();
    QCOMPARE(d.WritePosition(), int16_t(60));
    QCOMPARE(d.DrawnScale(), 4.0f);
    QCOMPARE(QString::fromStdString(d.Name(0)), QString("Red.txt"));
    QCOMPARE(QString::fromStdString(d.Name(1)), QString("Blue.txt"));

    const QImage img = g->surface().toImage();
    if (qEnvironmentVariableIsSet("VZ_TEST_GRAPH_PNG")) img.save(qEnvironmentVariable("VZ_TEST_GRAPH_PNG"));
    const qreal dpr = g->surface().devicePixelRatio();
    const auto at = [&](double x, double y) {
      return img.pixelColor(static_cast<int>(x * dpr), static_cast<int>(y * dpr));
    };
    // The newest sixty points: 4 red robots at the full scale, 2 blue ones at its half.
    const double x = g->PointX(1001 - 30);
    QVERIFY2(Near(at(x, g->ValueY(4.0f)), 255, 0, 0), "red line at 4");
    QVERIFY2(Near(at(x, g->ValueY(2.0f)), 0, 0, 255), "blue line at 2");
    // The older points are 0: both series lie on the base there.
    const double old = g->PointX(500);
    QVERIFY(!Near(at(old, g->ValueY(4.0f)), 255, 0, 0));
    // Empty plot between the lines.
    const QColor base = g->palette().color(QPalette::Base);
    QVERIFY(Near(at(x, g->ValueY(3.0f)), base.red(), base.green(), base.blue(), 10));
    // The legend's circles in the series colours, largest first.
    const double legendX = g->plotFrame().right() + 6 + 4.5;
    const double row0 = g->LegendRowTop(0) + g->LegendRowHeight() / 2.0;
    const double row1 = g->LegendRowTop(1) + g->LegendRowHeight() / 2.0;
    QVERIFY(Near(at(legendX, row0), 255, 0, 0, 40));
    QVERIFY(Near(at(legendX, row1), 0, 0, 255, 40));
    // Nothing below the second row.
    const QColor window = g->palette().color(QPalette::Window);
    QVERIFY(Near(at(legendX, g->LegendRowTop(3)), window.red(), window.green(), window.blue(), 10));
  }

  void legendNamesArePlainText() {
    // The rightmost ink of the first legend row, for a series of the given name.
    const auto inkEnd = [](const char* name) {
      GraphScene s;
      ui::GraphWindows graphs(s.w, nullptr);
      graphs.NewGraph(1, "Populations");
      ui::grafico* g = graphs.Window(1);
      g->resize(700, 400);
      g->data().SetValues(s.w, name, 3.0f);
      g->data().NewPoints(200);
      g->RedrawGraph();
      const QImage img = g->surface().toImage();
      const qreal dpr = g->surface().devicePixelRatio();
      const int y0 = static_cast<int>(g->LegendRowTop(0) * dpr);
      const int y1 = static_cast<int>((g->LegendRowTop(0) + g->LegendRowHeight()) * dpr);
      int end = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width(); ++x)
          if (img.pixelColor(x, y).lightness() < 80) end = std::max(end, x);
      return end / dpr;
    };
    const QFontMetrics fm(QApplication::font());
    const double markup = inkEnd("<b>Bold</b>.txt") - inkEnd("Bold.txt");
    QVERIFY2(markup > 0.8 * fm.horizontalAdvance("<b></b>"), qPrintable(QString::number(markup)));
  }

  void closedGraphsKeepTheirDataPlaceAndFeeding() {
    GraphScene s;
    ui::Host host(s.w, nullptr);
    ui::Form1 form(s.w, nullptr, host);
    s.w.hooks = &host;
    s.w.Active = kTrue;
    s.w.SimOpts.FieldWidth = 1600;
    s.w.SimOpts.FieldHeight = 1200;
    s.w.SimOpts.MaxVel = 40;
    s.w.SimOpts.ChartInterval = 5;
    form.renderer.Resize(80, 60);
    ui::GraphWindows& graphs = host.graphWindows();
    graphs.NewGraph(1, "Populations");  // the field window's loop reaches them through the host
    ui::grafico* g = graphs.Window(1);
    QVERIFY(g != nullptr);
    g->move(40, 30);
    g->resize(500, 320);
    const inspect::GraphData::Geometry kept = g->data().geometry;
    QCOMPARE(kept.width, 7500);
    QCOMPARE(kept.height, 4800);
    graphs.CloseGraph(1);
    QVERIFY(!g->isVisible());
    QVERIFY(graphs.GraphFilled(1));
    QVERIFY(!graphs.GraphFilled(2));
    // The main loop feeds the closed graph at every graph interval.
    form.afterPass = [&] {
      if (form.cyclesRun() >= 20) form.RequestQuit();
    };
    form.MainLoop();
    QCOMPARE(g->data().WritePosition(), int16_t(1 + 4));
    QCOMPARE(g->data().SeriesCount(), 2);
    // Reopening shows the same window with its history and place, and records a point.
    graphs.NewGraph(1, "Populations");
    QCOMPARE(graphs.Window(1), g);
    QVERIFY(g->isVisible());
    QCOMPARE(g->data().WritePosition(), int16_t(6));
    QCOMPARE(g->size(), QSize(500, 320));
    QCOMPARE(g->data().geometry.width, kept.width);
    QCOMPARE(g->data().Value(2, 0), 4.0f);
  }

  void updateNowAndTheResetCommand() {
    GraphScene s;
    ui::GraphWindows graphs(s.w, nullptr);
    graphs.OpenGraph(4);  // "Offspring (Species Average)": every value 0, no series
    graphs.OpenGraph(1);
    ui::grafico* pop = graphs.Window(1);
    QCOMPARE(pop->windowTitle(), QString("Populations"));
    QCOMPARE(graphs.Window(4)->data().SeriesCount(), 0);
    QTest::mouseClick(pop->updateNowButton(), Qt::LeftButton);
    QCOMPARE(pop->data().WritePosition(), int16_t(2));
    QCOMPARE(graphs.Window(4)->data().WritePosition(), int16_t(1));
    // A caption outside the table: the button feeds every graph.
    pop->data().caption = "Internet Populations";
    QTest::mouseClick(pop->updateNowButton(), Qt::LeftButton);
    QCOMPARE(pop->data().WritePosition(), int16_t(3));
    QCOMPARE(graphs.Window(4)->data().WritePosition(), int16_t(2));
    // Reset: Cancel keeps everything; OK erases every graph and records a point in each.
    s.prompt.answers = {platform::Answer::Cancel, platform::Answer::OK};
    graphs.ResetGraphsCommand();
    QCOMPARE(pop->data().WritePosition(), int16_t(3));
    graphs.ResetGraphsCommand();
    QCOMPARE(s.prompt.shown.size(), size_t(2));
    QCOMPARE(QString::fromStdString(s.prompt.shown[0].text), QString("Are you sure you want to reset graphs?"));
    QCOMPARE(pop->data().WritePosition(), int16_t(1));
    QCOMPARE(graphs.Window(4)->data().WritePosition(), int16_t(1));
    QCOMPARE(pop->data().Value(1, 0), 0.0f);
    QCOMPARE(pop->data().Value(0, 0), 4.0f);
    // Numbers outside the graphs open nothing.
    graphs.NewGraph(0, "x");
    graphs.NewGraph(14, "x");
    graphs.CloseGraph(14);
    QVERIFY(graphs.Window(0) == nullptr && graphs.Window(14) == nullptr);
  }
};

QTEST_MAIN(GraphWindowTest)
#include "graph_window_test.moc"
