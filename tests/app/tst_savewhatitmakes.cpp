// A save is never refused for what the program made or read itself: the drawing commands
// refuse a click that would make an element of no length, with a word why; stretching a
// line's end onto its other end leaves no line; a text of several lines, and the files the
// readers take without a remark, save through File > Save. The holes of an NC program save as
// points; what a file holds nothing of (rapid marks, lines whose ends are one point far out)
// the save's message names. Near the origin and 25 m out.
#include "core/vini.h"
#include "editcommandtest.h"
#include "modalscript.h"
#include "neardegenerate.h"
#include "widgets/vfontdialog.h"
#include "widgets/vstatuspanel.h"

#include <QFile>

#include <cmath>
#include <vector>

namespace {

class SaveWhatItMakesTest : public PickEditTest
{
public:
    static QString text(int number) { return VIni::instance()->getText(number); }
    QString message() const { return win->statusPanelWidget()->message(); }
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    // File > Save under the name (the dialog's answer); false when refused.
    bool save(const char *name)
    {
        return runWithModals([&] { saved = win->fileSave(path(name)); }, {}) == 0 && saved;
    }
    // The entities of the kind in the file ("  0\nTEXT\n").
    int entities(const char *name, const QByteArray &kind) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count("  0\n" + kind + "\n"))
                                              : -1;
    }
    bool saved = false;
};

// A command's clicks up to one that makes nothing: the word why and what the drawing holds
// then; the clicks that go on from the points kept, and what the drawing holds after them.
struct RefusedClickCase
{
    const char *name;
    const char *slot;
    std::vector<Pick> clicks;
    int reason;
    int elements;
    std::vector<Pick> then;
    int elementsThen;
};

const RefusedClickCase refusedClickCases[] = {
    // A double click ends many a chain elsewhere: its second click lands on the end just made.
    { "line chain ended with a double click", "linesNormal", { { 0, 0 }, { 10, 0 }, { 10, 0 } },
      712, 1, { { 10, 0 }, { 10, 7 } }, 2 },
    { "line of two clicks on one point", "linesNormal", { { 5, 5 }, { 5, 5 } }, 712, 0,
      { { 5, 9 } }, 1 },
    { "rectangle whose corners share an x", "linesRect", { { 0, 0 }, { 0, 20 } }, 713, 0,
      { { 30, 20 } }, 4 },
    { "rectangle whose corners share a y", "linesRect", { { 0, 0 }, { 30, 0 } }, 713, 0,
      { { 30, 20 } }, 4 },
    { "arc whose end is clicked on its start", "arcsCRAA",
      { { 0, 0 }, { 10, 0 }, { 0, 10 }, { 0, 10 } }, 714, 0, { { -10, 0 } }, 1 },
    { "arc whose radius is clicked on its centre", "arcsCRAA", { { 0, 0 }, { 0, 0 } }, 712, 0,
      { { 10, 0 }, { 0, 10 }, { -10, 0 } }, 1 },
    { "circle whose radius is clicked on its centre", "circlesCR", { { 0, 0 }, { 0, 0 } }, 712,
      0, { { 0, 10 } }, 1 },
    { "arc through a point clicked twice", "arcsPPP", { { 0, 0 }, { 0, 0 } }, 712, 0,
      { { 10, 10 }, { 20, 0 } }, 1 },
    { "arc through three points on one line", "arcsPPP", { { 0, 0 }, { 10, 0 }, { 20, 0 } }, 715,
      0, { { 20, 10 } }, 1 },
};

TEST_P(SaveWhatItMakesTest, ClicksThatMakeNothingAreRefusedWithAWordAndTheDrawingSaves)
{
    for (const RefusedClickCase &c : refusedClickCases) {
        SCOPED_TRACE(c.name);
        freshDocument();
        start(c.slot);
        for (const Pick &p : c.clicks)
            click(p.x, p.y);
        EXPECT_EQ(message(), text(c.reason));
        // The word stands while the mouse moves on (the pointer's coordinates share its line).
        moveTo(c.clicks.back().x + 3, c.clicks.back().y + 3);
        EXPECT_EQ(message(), text(c.reason)) << "a mouse move wiped the reason";
        EXPECT_EQ(elementTexts().size(), c.elements) << drawing();
        // The points before the refused click stay: the command goes on from them.
        for (const Pick &p : c.then)
            click(p.x, p.y);
        EXPECT_EQ(elementTexts().size(), c.elementsThen) << drawing();
        while (graphic->action != -1 && graphic->actionStep > 0)
            rightClick();
        ASSERT_TRUE(save("clicks.dxf")) << qPrintable(message());
        EXPECT_FALSE(graphic->isModified());
    }
}

TEST_P(SaveWhatItMakesTest, TextOfTwoLinesFromTheDialogSaves)
{
    runWithModals([&] { start("textsNormal"); },
                  { [](QWidget *window) {
                      auto *dialog = qobject_cast<VFontDialog *>(window);
                      ASSERT_TRUE(dialog);
                      dialog->setText(QStringLiteral("Part 7\nsteel 2 mm"));
                      dialog->accept();
                  } });
    ASSERT_EQ(graphic->actionStep, 1);
    click(0, 0);
    rightClick();
    ASSERT_EQ(elementTexts().size(), 1);
    ASSERT_TRUE(save("text.dxf")) << qPrintable(message());
    EXPECT_EQ(message(), text(7) + QLatin1Char(' ') + path("text.dxf"));
    // One TEXT for each line, as other programs take texts.
    EXPECT_EQ(entities("text.dxf", "TEXT"), 2);
}

TEST_P(SaveWhatItMakesTest, StretchingALineEndOntoItsOtherEndLeavesNoLine)
{
    addLine(0, 0, 50, 0);
    addLine(50, 0, 50, 30);
    start("editStretch");
    // The window takes the corner where the two lines meet; it goes onto the first line's
    // start.
    click(45, -5);
    click(55, 5);
    click(50, 0);
    click(0, 0);
    EXPECT_EQ(drawing(), shape({ "line 0.000,0.000 50.000,30.000" }));
    rightClick();
    ASSERT_TRUE(save("stretch.dxf")) << qPrintable(message());
    EXPECT_EQ(entities("stretch.dxf", "LINE"), 1);
    // One step: undo brings both lines back as they were.
    graphic->undo();
    EXPECT_EQ(drawing(),
              shape({ "line 0.000,0.000 50.000,0.000", "line 50.000,0.000 50.000,30.000" }));
}

TEST_P(SaveWhatItMakesTest, FilesOpenedWithoutARemarkSave)
{
    for (const NearDegenerateFile &f : nearDegenerateFiles(base)) {
        SCOPED_TRACE(f.name);
        const QString source = path(f.fileName);
        {
            QFile file(source);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(f.content);
        }
        ASSERT_TRUE(win->fileOpen(source));
        EXPECT_EQ(message(), text(5) + QLatin1Char(' ') + source);
        ASSERT_TRUE(save("opened.dxf")) << qPrintable(message());
        if (f.lines >= 0)
            EXPECT_EQ(entities("opened.dxf", "LINE"), f.lines);
        win->fileClose();
    }
}

QByteArray ncNumber(double value)
{
    return QByteArray::number(value, 'f', 4);
}

// An NC program of drilled holes, placed from the base point, and what its save holds.
struct HoleProgramCase
{
    const char *name;
    int holes;
    bool cut; // a line milled after the holes
};

const HoleProgramCase holeProgramCases[] = {
    { "three holes", 3, false },
    { "eight holes and a cut", 8, true },
};

TEST_P(SaveWhatItMakesTest, HolesOfAnNcProgramSaveAsPointsOnTheirLayer)
{
    for (const HoleProgramCase &c : holeProgramCases) {
        SCOPED_TRACE(c.name);
        QByteArray nc = "G0 X" + ncNumber(base) + " Y" + ncNumber(base) + " Z5\nG81 X"
            + ncNumber(base + 10) + " Y" + ncNumber(base + 10) + " Z-3 R1\n";
        for (int i = 1; i < c.holes; ++i)
            nc += "X" + ncNumber(base + 10 + 10 * i) + "\n";
        nc += "G80\n";
        if (c.cut)
            nc += "G0 X" + ncNumber(base) + " Y" + ncNumber(base) + "\nG1 Z-1\nG1 X"
                + ncNumber(base + 50) + "\n";
        const QString source = path("holes.nc");
        {
            QFile file(source);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(nc);
        }
        ASSERT_TRUE(win->fileOpen(source));
        ASSERT_TRUE(save("holes.dxf")) << qPrintable(message());
        // Nothing left out, so nothing named.
        EXPECT_EQ(message(), text(7) + QLatin1Char(' ') + path("holes.dxf"));
        EXPECT_EQ(entities("holes.dxf", "POINT"), c.holes);
        EXPECT_EQ(entities("holes.dxf", "LINE"), c.cut ? 1 : 0);
        win->fileClose();
        // The saved file opens as a drawing of the holes, each a point on the layer of its depth.
        ASSERT_TRUE(win->fileOpen(path("holes.dxf")));
        EXPECT_EQ(message(), text(5) + QLatin1Char(' ') + path("holes.dxf"));
        VGraphic *opened = win->currentGraphic();
        ASSERT_TRUE(opened);
        int points = 0;
        for (const VElement *e : opened->elements) {
            if (e->type == VElement::POINT && !e->hasAnyFlag(VElement::DELETED)) {
                ++points;
                EXPECT_EQ(opened->getLayerName(e->layer), QStringLiteral("Z-3"));
            }
        }
        EXPECT_EQ(points, c.holes);
        win->fileClose();
    }
}

TEST_P(SaveWhatItMakesTest, RapidMarksAreNamedBySave)
{
    const QString source = path("rapid.nc");
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("G0 X" + ncNumber(base + 10) + " Y" + ncNumber(base + 10) + "\nG0 X"
                   + ncNumber(base + 20) + " Y" + ncNumber(base + 10) + "\nG1 X"
                   + ncNumber(base + 20) + " Y" + ncNumber(base + 20) + "\n");
    }
    ASSERT_TRUE(win->fileOpen(source));
    ASSERT_TRUE(save("rapid.dxf")) << qPrintable(message());
    EXPECT_EQ(message(),
              text(7) + QLatin1Char(' ') + path("rapid.dxf") + QStringLiteral(": ") + text(880)
                  + QLatin1Char(' ') + text(885) + QStringLiteral(" 1"));
    EXPECT_EQ(entities("rapid.dxf", "LINE"), 1);
}

// Lines one float step long 65 m and 250 m out, as a mirror and a move leave them, beside
// lines two steps long there: the short ones are named, the others written.
TEST_P(SaveWhatItMakesTest, FarShortLinesAreWrittenOrNamed)
{
    const auto up = [](float value, int steps) {
        for (int i = 0; i < steps; ++i)
            value = std::nextafter(value, HUGE_VALF);
        return value;
    };
    const struct
    {
        float x, y;
    } places[] = { { 65600, 1000 }, { 3000, 250000 }, { 250000, 250000 }, { 65600, 131200 } };
    for (const auto &p : places) {
        graphic->addLine(p.x, p.y, up(p.x, 1), up(p.y, p.x == 65600 && p.y == 1000 ? 0 : 1), 0,
                         true);
        graphic->addLine(p.x, p.y + 100, up(p.x, 2), up(p.y + 100, 2), 0, true);
    }
    graphic->startUndoStep();
    ASSERT_TRUE(save("far.dxf")) << qPrintable(message());
    EXPECT_EQ(message(),
              text(7) + QLatin1Char(' ') + path("far.dxf") + QStringLiteral(": ") + text(880)
                  + QLatin1Char(' ') + text(881) + QStringLiteral(" 4"));
    EXPECT_EQ(entities("far.dxf", "LINE"), 4);
}

INSTANTIATE_EDIT_PLACES(SaveWhatItMakesTest);

} // namespace
