#include "editcommandtest.h"
#include "modalscript.h"

#include "core/vpainter.h"
#include "widgets/vparameterdialog.h"
#include "widgets/vpushbutton.h"

#include <QDir>
#include <QImage>
#include <QRadioButton>

#include <functional>

// After every command and undo the view shows the drawing as it is: the canvas the commands
// left is the one a full render of the same drawing gives, pixel for pixel.

namespace {

class ViewFollowsDrawingTest : public PickEditTest
{
public:
    // The mouse where nothing lies, so that no highlight or snap mark stays on the canvas.
    void mouseAway()
    {
        moveTo(-150, -150);
        moveTo(-150, -150);
    }

    // Pixels where the canvas differs from a full render of the drawing. The render replaces
    // the canvas: the next command goes on from a clean one. With VANTREL_TEST_OUTPUT set,
    // both pictures are kept there for a look.
    int pixelsUnlikeFullRender(const QString &name)
    {
        // The snap mark of a command that waits for a point is no part of the drawing.
        if (graphic->snapMarkShown)
            graphic->drawSnapMark(0, 0, false, true);
        const QImage shown = graphic->canvas().copy();
        graphic->renderCanvas();
        const QImage &full = graphic->canvas();
        int unlike = 0;
        for (int y = 0; y < full.height(); ++y) {
            for (int x = 0; x < full.width(); ++x)
                unlike += shown.pixel(x, y) != full.pixel(x, y);
        }
        if (const char *dir = getenv("VANTREL_TEST_OUTPUT"); unlike > 0 && dir) {
            shown.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + "-shown.png"));
            full.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + "-full.png"));
        }
        return unlike;
    }

    void chooseTrim(bool trim)
    {
        QRadioButton *button = win->inputPanelWidget()->radioButton(trim ? 0 : 1);
        ASSERT_TRUE(button);
        button->setChecked(true);
    }
    // Two lines from the corner (0, 0) along the axes, and one crossing both.
    void corner()
    {
        addLine(0, 0, 50, 0);
        addLine(0, 0, 0, 50);
        addLine(-20, 30, 60, -10);
    }
    void round(bool trim)
    {
        start("editRound");
        type(0, QStringLiteral("10"));
        chooseTrim(trim);
        click(40, 0);
        click(0, 40);
        click(5, 5);
    }
};

constexpr quint32 Marks = VGraphic::ShowGrid | VGraphic::ShowZeroPoint;
constexpr quint32 Details = VGraphic::ShowDetails | VGraphic::ShowBroken;

// A command run by the user on the drawing that corner() makes.
struct ViewCase
{
    const char *name;
    quint32 shown; // the view's switches: grid, zero point, details, broken contours
    std::function<void(ViewFollowsDrawingTest &)> run;
};

const ViewCase viewCases[] = {
    { "RoundTrimmed", 0, [](ViewFollowsDrawingTest &t) { t.round(true); } },
    { "RoundKept", 0, [](ViewFollowsDrawingTest &t) { t.round(false); } },
    { "RoundOverTheGrid", Marks, [](ViewFollowsDrawingTest &t) { t.round(true); } },
    { "RoundWithDetails", Details, [](ViewFollowsDrawingTest &t) { t.round(true); } },
    { "BevelTrimmed", Details,
      [](ViewFollowsDrawingTest &t) {
          t.start("editBevel");
          t.type(0, QStringLiteral("10"));
          t.type(1, QStringLiteral("10"));
          t.chooseTrim(true);
          t.click(40, 0);
          t.click(0, 40);
      } },
    { "ZeroPointOverTheGrid", Marks,
      [](ViewFollowsDrawingTest &t) {
          t.start("editZero");
          t.click(13, 7);
      } },
    { "Delete", Marks | Details,
      [](ViewFollowsDrawingTest &t) {
          t.graphic->tagAll(false);
          t.start("editDelete");
          t.start("tagEnough");
      } },
};

TEST_P(ViewFollowsDrawingTest, AfterACommandAndItsUndoTheViewShowsTheDrawing)
{
    for (const ViewCase &c : viewCases) {
        SCOPED_TRACE(c.name);
        freshDocument();
        graphic->clearFlags(Marks | Details);
        graphic->setFlags(c.shown);
        corner();
        graphic->renderCanvas();
        const int step = graphic->nextUndoStep;
        c.run(*this);
        ASSERT_NE(graphic->nextUndoStep, step) << "the command changed nothing";
        mouseAway();
        const QString name = QString::fromLatin1(c.name) + (base == 0.0 ? "-origin" : "-far");
        EXPECT_EQ(pixelsUnlikeFullRender(name), 0);
        start("undo");
        mouseAway();
        EXPECT_EQ(pixelsUnlikeFullRender(name + "-undone"), 0);
        start("redo");
        mouseAway();
        EXPECT_EQ(pixelsUnlikeFullRender(name + "-redone"), 0);
        rightClick();
        rightClick();
        rightClick();
    }
}

// The move preview shows the copy whole where the mouse puts it, and nothing more: no box
// round it, no pixel missing where its lines meet or cross.
TEST_P(ViewFollowsDrawingTest, TheMovePreviewShowsTheCopyWhole)
{
    graphic->clearFlags(VGraphic::ShowGrid | VGraphic::ShowZeroPoint);
    // A triangle and a line through it: joined ends, crossings, and a box wider than both.
    addLine(0, 0, 40, 0);
    addLine(40, 0, 20, 30);
    addLine(20, 30, 0, 0);
    addLine(-10, 10, 50, 20);
    graphic->tagAll(false);
    graphic->renderCanvas();
    const QImage drawn = graphic->canvas().copy();
    start("editMove");
    start("tagEnough");
    click(-30, -30);
    moveTo(70, -10);
    moveTo(70, -10);
    ASSERT_TRUE(graphic->previewListShown);

    // The copy's own pixels, drawn once each onto an empty picture.
    QImage copy(drawn.size(), QImage::Format_RGB32);
    copy.fill(Qt::white);
    {
        VPainter painter(&copy);
        painter.setPen(Qt::black);
        const float x = graphic->screenToRealX(graphic->mouseX);
        const float y = graphic->screenToRealY(graphic->mouseY);
        for (const VElement *element : std::as_const(graphic->previewList))
            element->draw(&painter, x, y, true);
    }
    const QImage &shown = graphic->canvas();
    int missing = 0;
    int extra = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const bool inCopy = (copy.pixel(x, y) & 0xffffff) != 0xffffff;
            const bool changed = shown.pixel(x, y) != drawn.pixel(x, y);
            // The snap mark round the mouse is its own overlay.
            const bool nearMouse
                = std::abs(x - graphic->mouseX) <= 12 && std::abs(y - graphic->mouseY) <= 12;
            if (nearMouse)
                continue;
            missing += inCopy && !changed;
            extra += changed && !inCopy;
        }
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(extra, 0);
    // The next move takes the preview away whole.
    moveTo(-150, -150);
    rightClick();
    rightClick();
    rightClick();
    EXPECT_EQ(graphic->action, -1);
    EXPECT_EQ(pixelsUnlikeFullRender("move-preview"), 0);
}

INSTANTIATE_EDIT_PLACES(ViewFollowsDrawingTest);

} // namespace
