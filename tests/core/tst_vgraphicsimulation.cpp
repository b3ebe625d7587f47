#include "core/vgraphic.h"
#include "core/vini.h"
#include "testsupport.h"
#include "viewtest.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace viewtest;

namespace {

// Three lines on rows 70, 50 and 30 of a 200 x 100 view.
void setUpThreeLines(VGraphic &g)
{
    setUpView(g, 200, 100, 2.0f, 10, 90);
    g.addLine(0, 10, 50, 10, 0, false);
    g.addLine(0, 20, 50, 20, 0, false);
    g.addLine(0, 30, 50, 30, 0, false);
    g.renderCanvas();
}

// Which of the three lines are on the canvas, as a bit per line.
int linesShown(const VGraphic &g)
{
    return (pixelAt(g, 60, 70) == Black ? 1 : 0) | (pixelAt(g, 60, 50) == Black ? 2 : 0)
        | (pixelAt(g, 60, 30) == Black ? 4 : 0);
}

// Runs fn whenever the simulation lets events through.
struct DuringRun
{
    explicit DuringRun(std::function<void()> fn)
    {
        QObject::connect(&timer, &QTimer::timeout, fn);
        timer.start(0);
    }
    ~DuringRun() { timer.stop(); }
    QTimer timer;
};

} // namespace

// The lines come back one after the other, each after a delay.
TEST(VGraphicSimulation, DrawsElementByElement)
{
    TestShell shell;
    VGraphic g;
    setUpThreeLines(g);
    ASSERT_EQ(linesShown(g), 7);
    QList<int> seen;
    QList<bool> enabledDuringRun;
    {
        DuringRun run([&] {
            if (seen.isEmpty() || seen.last() != linesShown(g))
                seen.append(linesShown(g));
            enabledDuringRun.append(shell.enabled);
        });
        g.simulate();
    }
    EXPECT_EQ(seen, (QList<int> { 1, 3, 7 }));
    ASSERT_FALSE(enabledDuringRun.isEmpty());
    EXPECT_FALSE(enabledDuringRun.first());
    EXPECT_TRUE(shell.enabled);
    EXPECT_FALSE(g.painting);
    EXPECT_FALSE(g.simulating);
    EXPECT_EQ(linesShown(g), 7);
}

// A run stopped at its first pause ends at once, plain or smooth, at the slowest speed of a
// large delay scale (hours for three lines), and leaves the whole picture.
TEST(VGraphicSimulation, AStoppedRunEndsAtOnceWithTheWholePicture)
{
    const struct
    {
        const char *name;
        bool smooth;
    } runs[] = { { "plain", false }, { "smooth", true } };
    VIni *ini = VIni::instance();
    const int delayFactor = ini->delayFactor;
    for (const auto &run : runs) {
        SCOPED_TRACE(run.name);
        TestShell shell;
        VGraphic g;
        setUpThreeLines(g);
        ini->delayFactor = 1000000;
        g.setDelay(0);
        QList<int> seen;
        QElapsedTimer clock;
        clock.start();
        {
            DuringRun during([&] {
                if (seen.isEmpty() || seen.last() != linesShown(g))
                    seen.append(linesShown(g));
                g.stopSimulation();
            });
            if (run.smooth)
                g.simulateSmooth();
            else
                g.simulate();
        }
        EXPECT_LT(clock.elapsed(), 5000);
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_NE(seen.last(), 7) << "the run drew every line before it stopped";
        EXPECT_FALSE(g.simulating);
        EXPECT_TRUE(shell.enabled);
        EXPECT_EQ(linesShown(g), 7);
        // The next run is not stopped by the last one's stop.
        ini->delayFactor = 0;
        g.setDelay(1000);
        seen.clear();
        {
            DuringRun during([&] {
                if (seen.isEmpty() || seen.last() != linesShown(g))
                    seen.append(linesShown(g));
            });
            g.simulate();
        }
        EXPECT_EQ(seen, (QList<int> { 1, 3, 7 }));
    }
    ini->delayFactor = delayFactor;
}

// While the run goes on, nothing empties the document, no event reaches it, and a second
// run or a repaint does not start; afterwards the command gets one move.
TEST(VGraphicSimulation, GuardHoldsWhileItRuns)
{
    TestShell shell;
    VGraphic g;
    setUpThreeLines(g);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.addLine(10, 0, 30, 0, 0, true);
    g.startUndoStep();
    RecordingDraw *recorder = installRecorder(g);
    g.action = 21;
    g.actionStep = 1;
    QCoreApplication::processEvents();
    recorder->codes.clear();

    bool tried = false;
    {
        DuringRun run([&] {
            if (tried)
                return;
            tried = true;
            EXPECT_TRUE(g.simulating);
            g.deleteElements();
            g.setElements({});
            g.reorderElements({}, {});
            g.undo();
            g.simulate();
            g.simulateSmooth();
            g.renderCanvas();
            QTest::mouseMove(&g, QPoint(50, 50));
            QTest::mouseClick(&g, Qt::LeftButton, {}, QPoint(50, 50));
            QTest::keyClick(&g, Qt::Key_Escape);
        });
        g.simulate();
    }
    ASSERT_TRUE(tried);
    EXPECT_EQ(g.elements.size(), 4);
    EXPECT_TRUE(g.elements[3]->hasFlags(VElement::VISIBLE)); // not undone
    EXPECT_EQ(shell.active, nullptr); // the click did not make it active
    EXPECT_EQ(recorder->codes, QList<int> { 14 });
    // Now it takes events and edits again.
    QTest::mouseMove(&g, QPoint(60, 50));
    EXPECT_EQ(recorder->codes.size(), 2);
    g.undo();
    EXPECT_FALSE(g.elements[3]->hasFlags(VElement::VISIBLE));
}

TEST(VGraphicSimulation, SmoothRunDrawsTheSamePicture)
{
    TestShell shell;
    VGraphic g;
    setUpThreeLines(g);
    g.addArc(60, 20, 15, 300, 120, false, 0, false);
    g.addPoint(80, 40, 0, false);
    g.setRapid(true);
    const QImage rendered = g.canvas().copy();
    g.simulateSmooth();
    EXPECT_FALSE(g.smooth);
    EXPECT_EQ(linesShown(g), 7);
    // Rapid moves in blue on both.
    EXPECT_EQ(pixelAt(g, 10, 90) == 0x0000ff, (rendered.pixel(10, 90) & 0xffffff) == 0x0000ff);
}

// At drawing scale: a line across the whole view, thousands of times longer than the view,
// is walked only where it is visible.
TEST(VGraphicSimulation, SmoothRunAtDrawingScaleWalksOnlyTheView)
{
    TestShell shell;
    VGraphic g;
    setUpView(g, 200, 100, 50.0f, VGraphic::toScreenInt(-25000.0 * 50), 50);
    g.addLine(20000, 0, 30000, 0.5f, 0, false); // 500000 pixels long
    g.simulateSmooth();
    // About a quarter of a unit high here, 37 pixels down: one pixel in every column.
    int drawn = 0;
    for (int x = 2; x < 198; ++x) {
        for (int y = 30; y < 45; ++y)
            drawn += pixelAt(g, x, y) == Black;
    }
    EXPECT_EQ(drawn, 196);
    EXPECT_EQ(countNotWhite(g.canvas()), 196);
}

TEST(VGraphicSimulation, WaySums)
{
    struct Case
    {
        const char *name;
        std::function<void(VGraphic &)> build;
        float cutting;
        float total;
        // The strokes of the texts are added to both.
        bool strokes = false;
    };
    const Case cases[] = {
        { "joined from the origin, a rapid inside",
          [](VGraphic &g) {
              g.addLine(0, 0, 30, 0, 0, false);
              g.addRapidPoint(30, 0, 0);
              g.elements.last()->setRapid(30, 0, 30, 40, 1);
              g.addLine(30, 40, 0, 40, 0, false);
          },
          60.0f, 100.0f },
        { "a gap adds the straight move",
          [](VGraphic &g) {
              g.addLine(3, 4, 13, 4, 0, false); // 5 from the origin
              g.addLine(13, 10, 13, 20, 0, false); // 6 from the last end
          },
          20.0f, 31.0f },
        // The text's strokes count as the cut they are, as if laid out into elements.
        { "a text passes its position on",
          [](VGraphic &g) {
              g.addText(0, 10, 0, QStringLiteral("A"), 0x12000, 5, 0, 0, 1, 3, 7, 0, false);
              g.addLine(0, 10, 10, 10, 0, false); // starts at the text: no move
          },
          10.0f, 20.0f, true },
        { "hidden and deleted elements count nowhere",
          [](VGraphic &g) {
              g.addLine(0, 0, 10, 0, 0, false);
              g.addLine(10, 0, 50, 0, 0, false);
              g.elements.last()->clearFlags(VElement::VISIBLE);
              g.addLine(100, 0, 110, 0, 0, false);
          },
          20.0f, 110.0f },
        { "at drawing scale",
          [](VGraphic &g) {
              g.addLine(18000, 24000, 18000, 24100, 0, false); // 30000 from the origin
              g.addArc(18000, 24200, 100, 270, 90, false, 0, false);
          },
          100.0f + 314.15927f, 30000.0f + 100.0f + 314.15927f },
    };
    // The text is laid out with the shipped stroke fonts, whatever ran before.
    VIni *ini = VIni::instance();
    const QString savedFolder = ini->programFolder;
    ini->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VGraphic g;
        c.build(g);
        double strokes = 0.0;
        if (c.strokes) {
            VGraphic laidOut;
            c.build(laidOut);
            QList<const VElement *> texts;
            for (const VElement *e : std::as_const(laidOut.elements)) {
                if (e->type == VElement::TEXT)
                    texts << e;
            }
            for (const VElement *text : std::as_const(texts))
                laidOut.textToElements(text);
            for (const VElement *e : std::as_const(laidOut.elements)) {
                if (e->type != VElement::TEXT && e->type != VElement::RAPID)
                    strokes += double(e->getLength());
            }
            // The other elements are counted in the row already.
            strokes -= double(c.cutting);
            EXPECT_GT(strokes, 5.0);
        }
        EXPECT_NEAR(g.getCuttingWay(), c.cutting + strokes, 0.01);
        EXPECT_NEAR(g.getTotalWay(), c.total + strokes, 0.02);
    }
    ini->programFolder = savedFolder;
}
