// A drawing knows whether it changed since it was created, read or saved; its caption shows
// it, and Close, Quit and closing the window ask before a changed drawing goes. A request to
// terminate never waits for an answer.
#include "app/vquitonsignal.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "menuwindowtest.h"
#include "modalscript.h"
#include "widgets/vlabel.h"
#include "widgets/vpushbutton.h"
#include "widgets/vyesnodialog.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Two lines on layer "parts" at (at, at), and the layers "parts" and "spare" (empty).
QByteArray twoLines(double at)
{
    const QByteArray a = QByteArray::number(at, 'f', 3);
    const QByteArray b = QByteArray::number(at + 50, 'f', 3);
    return "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n2\n"
           "  0\nLAYER\n  2\nparts\n 70\n0\n 62\n7\n  0\nLAYER\n  2\nspare\n 70\n0\n 62\n7\n"
           "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
           "  0\nLINE\n  8\nparts\n 10\n"
        + a + "\n 20\n" + a + "\n 11\n" + b + "\n 21\n" + a + "\n  0\nLINE\n  8\nparts\n 10\n" + b
        + "\n 20\n" + a + "\n 11\n" + b + "\n 21\n" + b + "\n  0\nENDSEC\n  0\nEOF\n";
}

// The question's words, from the dialog that asks it.
QString questionOf(QWidget *window)
{
    auto *dialog = qobject_cast<VYesNoDialog *>(window);
    return dialog ? dialog->textLabel()->text() : QString();
}

std::function<void(QWidget *)> answer(bool yes, QStringList *asked)
{
    return [yes, asked](QWidget *window) {
        asked->append(questionOf(window));
        if (auto *dialog = qobject_cast<QDialog *>(window))
            yes ? dialog->accept() : dialog->reject();
    };
}

struct ChangeCase
{
    const char *name;
    std::function<void(VGraphic &)> act;
    bool changes;
};

const ChangeCase changeCases[] = {
    { "draw a line",
      [](VGraphic &g) {
          g.addLine(1, 1, 2, 2, 0, true);
          g.startUndoStep();
      },
      true },
    { "move everything",
      [](VGraphic &g) {
          g.tagAll(false);
          g.editMoveLive(10, 0, false);
      },
      true },
    { "add a layer", [](VGraphic &g) { g.addLayer(QStringLiteral("more")); }, true },
    { "rename a layer",
      [](VGraphic &g) { g.renameLayer(QStringLiteral("spare"), QStringLiteral("extra")); }, true },
    { "remove a layer", [](VGraphic &g) { g.removeLayer(QStringLiteral("spare"), true); }, true },
    { "remove empty layers", [](VGraphic &g) { g.removeEmptyLayers(); }, true },
    { "hide a layer", [](VGraphic &g) { g.switchLayer(QStringLiteral("parts")); }, true },
    { "tag all", [](VGraphic &g) { g.tagAll(false); }, false },
    { "make a layer current", [](VGraphic &g) { g.selectLayer(QStringLiteral("spare")); },
      false },
    { "zoom", [](VGraphic &g) { g.zoomAuto(); }, false },
    { "undo with nothing to undo", [](VGraphic &g) { g.undo(); }, false },
    { "rename a layer to its own name",
      [](VGraphic &g) { g.renameLayer(QStringLiteral("spare"), QStringLiteral("spare")); },
      false },
};

class CloseQuestionTest : public MenuWindowTest
{
protected:
    // A drawing read from a file of two lines at (at, at): current, unchanged.
    VGraphic *openTwoLines(double at)
    {
        const QString path = tempPath(QStringLiteral("lines%1-%2.dxf").arg(at).arg(++files));
        EXPECT_TRUE(writeFile(path, twoLines(at)));
        EXPECT_TRUE(win->fileOpen(path));
        return win->currentGraphic();
    }
    // A drawn line makes the current drawing changed.
    void drawLine()
    {
        VGraphic *graphic = win->currentGraphic();
        graphic->addLine(0, 0, 30, 20, 0, true);
        graphic->startUndoStep();
    }
    bool captionMarked() const { return win->windowTitle().endsWith(QLatin1Char('*')); }
    int files = 0;
};

TEST_F(CloseQuestionTest, CaptionShowsWhetherTheDrawingChanged)
{
    for (const double at : { 0.0, 25000.0 }) {
        for (const ChangeCase &c : changeCases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(at));
            VGraphic *graphic = openTwoLines(at);
            ASSERT_TRUE(graphic);
            EXPECT_FALSE(captionMarked()) << qPrintable(win->windowTitle());
            c.act(*graphic);
            EXPECT_EQ(captionMarked(), c.changes) << qPrintable(win->windowTitle());
            // Saved, it is unchanged again; an undo after it changes it.
            ASSERT_TRUE(win->fileSave(graphic->fileName));
            ASSERT_EQ(win->currentGraphic(), graphic);
            EXPECT_FALSE(captionMarked()) << qPrintable(win->windowTitle());
            if (graphic->canUndo()) {
                win->undo();
                EXPECT_TRUE(captionMarked()) << qPrintable(win->windowTitle());
            }
        }
    }
}

TEST_F(CloseQuestionTest, NewDrawingIsUnchangedUntilEdited)
{
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Vantrel - ") + win->currentGraphic()->fileName);
    drawLine();
    EXPECT_EQ(win->windowTitle(),
              QStringLiteral("Vantrel - ") + win->currentGraphic()->fileName + QLatin1Char('*'));
}

// Close asks for a changed drawing, naming it: No keeps it, Yes closes it. An unchanged
// drawing closes without a question.
TEST_F(CloseQuestionTest, CloseAsksForAChangedDrawing)
{
    VGraphic *changed = win->currentGraphic();
    const QString name = changed->fileName;
    drawLine();
    QStringList asked;
    EXPECT_EQ(runWithModals([&] { win->fileClose(); }, { answer(false, &asked) }), 1);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains(name)) << qPrintable(asked.first());
    EXPECT_TRUE(asked.first().contains(text(466))) << qPrintable(asked.first());
    EXPECT_TRUE(asked.first().endsWith(text(467))) << qPrintable(asked.first());
    EXPECT_EQ(win->currentGraphic(), changed);
    EXPECT_EQ(win->documentCount(), 1);

    EXPECT_EQ(runWithModals([&] { win->fileClose(); }, { answer(true, &asked) }), 1);
    EXPECT_EQ(win->documentCount(), 0);

    openTwoLines(25000);
    EXPECT_EQ(runWithModals([&] { win->fileClose(); }, {}), 0);
    EXPECT_EQ(win->documentCount(), 0);
}

// Closing the window asks for each changed drawing in turn, each shown while asked; the first
// No keeps the window and every drawing open, with the one asked about current.
TEST_F(CloseQuestionTest, ClosingTheWindowAsksForEachChangedDrawing)
{
    VGraphic *first = win->currentGraphic();
    drawLine();
    openTwoLines(0); // unchanged: no question
    VGraphic *third = openTwoLines(25000);
    drawLine();
    win->showDocument(first->menuId);
    const struct
    {
        const char *name;
        std::vector<bool> answers;
        bool closed;
        VGraphic *currentAfter;
    } cases[] = {
        { "No to the first", { false }, false, first },
        { "Yes, then No", { true, false }, false, third },
        { "Yes to both", { true, true }, true, nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList asked;
        std::vector<std::function<void(QWidget *)>> steps;
        for (bool yes : c.answers)
            steps.push_back(answer(yes, &asked));
        win->showDocument(first->menuId);
        bool closed = false;
        EXPECT_EQ(runWithModals([&] { closed = win->close(); }, steps), int(c.answers.size()));
        EXPECT_EQ(closed, c.closed);
        ASSERT_EQ(asked.size(), qsizetype(c.answers.size()));
        EXPECT_TRUE(asked.at(0).contains(first->fileName));
        if (asked.size() > 1) {
            EXPECT_TRUE(asked.at(1).contains(third->fileName));
        }
        EXPECT_EQ(win->documentCount(), 3);
        if (c.currentAfter) {
            EXPECT_EQ(win->currentGraphic(), c.currentAfter);
        }
        EXPECT_EQ(win->isVisible(), !c.closed);
    }
}

// Quit asks as closing the window does: No keeps the program running (the event loop goes
// on until the test ends it), Yes ends it.
TEST_F(CloseQuestionTest, QuitAsksAndNoKeepsTheProgramRunning)
{
    drawLine();
    const int stillRunning = 42;
    for (const bool yes : { false, true }) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        QStringList asked;
        int result = -1;
        // The timers die with it: none may end a loop of a later test.
        QObject guard;
        runWithModals(
            [&] {
                QTimer::singleShot(0, &guard, [&] {
                    win->fileQuit();
                    // Ends the loop that Quit left running.
                    QTimer::singleShot(50, &guard,
                                       [stillRunning] { QCoreApplication::exit(stillRunning); });
                });
                result = QApplication::exec();
            },
            { answer(yes, &asked) });
        EXPECT_EQ(asked.size(), 1);
        EXPECT_EQ(result, yes ? 0 : stillRunning);
        EXPECT_EQ(win->documentCount(), 1);
    }
}

// Return answers the close and quit questions with their default button, which keeps the
// drawing and the program: only a deliberate Yes throws the changes away.
TEST_F(CloseQuestionTest, ReturnKeepsTheDrawingAndTheProgram)
{
    drawLine();
    VGraphic *changed = win->currentGraphic();
    QStringList asked;
    const auto pressReturn = [&asked](QWidget *window) {
        asked.append(questionOf(window));
        auto *dialog = qobject_cast<VYesNoDialog *>(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->noButton()->isDefault());
        QTest::keyClick(dialog, Qt::Key_Return);
        // A dialog that Return did not close is closed as No, so that the test goes on.
        if (dialog->isVisible())
            dialog->reject();
    };
    EXPECT_EQ(runWithModals([&] { win->fileClose(); }, { pressReturn }), 1);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(win->documentCount(), 1);
    EXPECT_EQ(win->currentGraphic(), changed);

    const int stillRunning = 42;
    int result = -1;
    QObject guard;
    runWithModals(
        [&] {
            QTimer::singleShot(0, &guard, [&] {
                win->fileQuit();
                QTimer::singleShot(50, &guard,
                                   [stillRunning] { QCoreApplication::exit(stillRunning); });
            });
            result = QApplication::exec();
        },
        { pressReturn });
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(result, stillRunning);
    EXPECT_EQ(win->documentCount(), 1);
}

// Asked to terminate, the program ends at once, changed drawings or not: nobody may be there
// to answer.
TEST_F(CloseQuestionTest, TerminateSignalEndsWithoutAQuestion)
{
    drawLine();
    VQuitOnSignal quitOnSignal;
    int result = -1;
    QObject guard;
    const int shown = runWithModals(
        [&] {
            QTimer::singleShot(0, &guard, [] { std::raise(SIGTERM); });
            // Never reached unless the signal was lost.
            QTimer::singleShot(5000, &guard, [] { QCoreApplication::exit(7); });
            result = QApplication::exec();
        },
        {});
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(quitOnSignal.received());
}

} // namespace
