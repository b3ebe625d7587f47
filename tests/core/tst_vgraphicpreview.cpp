#include "core/vgraphic.h"
#include "core/vini.h"
#include "testsupport.h"
#include "viewtest.h"

#include <gtest/gtest.h>

#include <functional>

using namespace viewtest;

namespace {

// A 200 x 100 view at 2 pixels per millimetre, the origin at (10, 90), with a few elements
// under the overlays.
void setUpDrawing(VGraphic &g)
{
    setUpView(g, 200, 100, 2.0f, 10, 90);
    g.addLine(0, 0, 80, 40, 0, false);
    g.addCircle(40, 20, 12, 0, 0, false, 0, false);
    g.addLine(0, 40, 90, 0, 0, false);
    g.elements[2]->setFlags(VElement::TAGGED);
    g.renderCanvas();
}

} // namespace

// Drawn at two places in a row, the mark stands only at the second; erased, the canvas is as
// it was, bit for bit; toggled off and on it comes back.
TEST(VGraphicPreview, SnapMarkMovesAndVanishesExactly)
{
    VGraphic g;
    setUpDrawing(g);
    const QImage before = g.canvas().copy();
    g.snapPointValid = true;
    g.drawSnapMark(50, 50, true, false);
    g.drawSnapMark(120, 30, true, false);
    EXPECT_TRUE(g.snapMarkShown);
    auto changedNear = [&](int x, int y) {
        int changed = 0;
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx)
                changed += g.canvas().pixel(x + dx, y + dy) != before.pixel(x + dx, y + dy);
        }
        return changed;
    };
    EXPECT_GT(changedNear(120, 30), 4);
    EXPECT_EQ(changedNear(50, 50), 0);
    const QImage shown = g.canvas().copy();

    g.drawSnapMark(0, 0, false, true);
    EXPECT_FALSE(g.snapMarkShown);
    EXPECT_TRUE(sameBits(before, g.canvas()));
    g.drawSnapMark(0, 0, false, true);
    EXPECT_TRUE(sameBits(shown, g.canvas()));

    g.drawSnapMark(0, 0, false, false);
    EXPECT_TRUE(sameBits(before, g.canvas()));
    // Erasing twice does no harm.
    g.drawSnapMark(0, 0, false, false);
    EXPECT_TRUE(sameBits(before, g.canvas()));
}

TEST(VGraphicPreview, SnapMarkWithoutASnapPointIsOnlyErased)
{
    VGraphic g;
    setUpDrawing(g);
    const QImage before = g.canvas().copy();
    g.snapPointValid = true;
    g.drawSnapMarkAt(20, 10, true);
    g.snapPointValid = false;
    g.drawSnapMarkAt(30, 10, true);
    EXPECT_FALSE(g.snapMarkShown);
    EXPECT_TRUE(sameBits(before, g.canvas()));
}

TEST(VGraphicPreview, PreviewElementFollowsAndVanishesExactly)
{
    VGraphic g;
    setUpDrawing(g);
    const QImage before = g.canvas().copy();
    struct Step
    {
        int type;
        float a, b, c, d, e;
    };
    const Step steps[] = {
        { VElement::LINE, 5, 5, 60, 30, 0 },
        { VElement::RECT, 10, 10, 70, 35, 0 },
        { VElement::ARC, 40, 20, 18, 30, 250 },
        { VElement::CIRCLE, 50, 25, 9, 0, 0 },
    };
    for (const Step &s : steps) {
        EXPECT_TRUE(g.setPreviewElement(s.type, s.a, s.b, s.c, s.d, s.e, false));
        g.drawPreviewElement(true, false);
        EXPECT_FALSE(sameBits(before, g.canvas()));
    }
    g.drawPreviewElement(false, false);
    EXPECT_FALSE(g.previewElementShown);
    EXPECT_TRUE(sameBits(before, g.canvas()));
}

TEST(VGraphicPreview, SetPreviewElementTellsWhetherItChanged)
{
    VGraphic g;
    EXPECT_TRUE(g.setPreviewElement(VElement::LINE, 1, 2, 30, 40, 0, false));
    EXPECT_FALSE(g.setPreviewElement(VElement::LINE, 1, 2, 30, 40, 0, false));
    EXPECT_FALSE(g.setPreviewElement(VElement::LINE, 30, 40, 1, 2, 0, false)); // reversed
    EXPECT_FALSE(g.setPreviewElement(VElement::LINE, 1.0005f, 2, 30, 40, 0, false));
    EXPECT_TRUE(g.setPreviewElement(VElement::LINE, 1.01f, 2, 30, 40, 0, false));
    // An unknown type leaves it as it is.
    EXPECT_FALSE(g.setPreviewElement(VElement::TEXT, 5, 5, 5, 5, 5, false));

    VElement other(&g);
    other.setLine(30, 40, 1.01f, 2, 1);
    EXPECT_TRUE(g.setPreviewElementFrom(&other)); // reversed counts as different here
    EXPECT_FALSE(g.setPreviewElementFrom(&other));
    EXPECT_EQ(g.previewElement->graphic, &g);
    g.resetPreviewElement();
    EXPECT_EQ(g.previewElement->type, VElement::NOTYPE);
}

TEST(VGraphicPreview, PreviewListFollowsAndVanishesExactly)
{
    VGraphic g;
    setUpDrawing(g);
    g.elements[0]->setFlags(VElement::TAGGED);
    const QImage before = g.canvas().copy();
    g.drawPreviewList(40, 20, false);
    ASSERT_EQ(g.previewList.size(), 2);
    // Relative to the reference point, with their flags, bounded by tempElement.
    EXPECT_FLOAT_EQ(g.previewList[0]->x1, -40.0f);
    EXPECT_FLOAT_EQ(g.previewList[0]->y1, -20.0f);
    EXPECT_TRUE(g.previewList[0]->hasFlags(VElement::TAGGED));
    EXPECT_EQ(g.tempElement->type, VElement::RECT);
    EXPECT_FLOAT_EQ(g.tempElement->left, -40.0f);
    EXPECT_FLOAT_EQ(g.tempElement->right, 50.0f);
    EXPECT_TRUE(sameBits(before, g.canvas())); // filling draws nothing

    g.drawPreviewAt(50, 30, true, false);
    g.drawPreviewAt(60, 25, true, false);
    EXPECT_TRUE(g.previewListShown);
    const QImage shown = g.canvas().copy();
    EXPECT_FALSE(sameBits(before, shown));
    g.drawPreviewAt(0, 0, false, true);
    EXPECT_TRUE(sameBits(before, g.canvas()));
    g.drawPreviewAt(0, 0, false, true);
    EXPECT_TRUE(sameBits(shown, g.canvas()));
    g.drawPreviewAt(0, 0, false, false);
    EXPECT_TRUE(sameBits(before, g.canvas()));

    g.drawPreviewList(0, 0, true);
    EXPECT_EQ(g.previewList.size(), 3);
    g.clearPreviewList();
    EXPECT_TRUE(g.previewList.isEmpty());
}

// 250 selected lines with PreviewElements 100: the first 100 and the bounding rectangle.
TEST(VGraphicPreview, LargeSelectionShowsItsFirstElementsAndItsBox)
{
    VGraphic g;
    setUpView(g, 200, 300, 1.0f, 0, 280);
    ASSERT_EQ(VIni::instance()->previewElements, 100);
    for (int i = 0; i < 250; ++i)
        g.addLine(10, float(i), 20, float(i), 0, false); // row 280 - i
    g.drawPreviewList(0, 0, true);
    g.drawPreviewAt(0, 0, true, false);
    for (int i = 1; i < 249; ++i)
        ASSERT_EQ(pixelAt(g, 15, 280 - i), i < 100 ? Red : White) << i;
    // The box: its left side runs the whole height.
    EXPECT_EQ(pixelAt(g, 10, 150), Red);
    EXPECT_EQ(pixelAt(g, 20, 60), Red);
}

TEST(VGraphicPreview, MouseMovedOnlyForANewPoint)
{
    VGraphic g;
    EXPECT_TRUE(g.mouseMoved(123.25f, -7.5f));
    EXPECT_FALSE(g.mouseMoved(123.25f, -7.5f));
    EXPECT_FALSE(g.mouseMoved(123.2505f, -7.5f));
    EXPECT_TRUE(g.mouseMoved(123.25f, -7.4f));
    // At drawing scale the float steps are coarser than the tolerance.
    EXPECT_TRUE(g.mouseMoved(25000.0f, 18000.0f));
    EXPECT_FALSE(g.mouseMoved(25000.0f, 18000.0f));
    EXPECT_TRUE(g.mouseMoved(25000.004f, 18000.0f));
}

// The highlight draws in copy mode; it goes again exactly, the snap mark above it staying.
TEST(VGraphicPreview, HighlightAppearsAndVanishesExactly)
{
    VGraphic g;
    setUpView(g, 200, 100, 2.0f, 10, 90);
    g.addLine(0, 10, 50, 10, 0, false); // row 70
    g.addLine(0, 30, 50, 30, 0, false); // row 30
    g.renderCanvas();
    const QImage before = g.canvas().copy();
    g.snapPointValid = true;
    g.drawSnapMark(60, 70, true, false);
    const QImage marked = g.canvas().copy();

    g.setHighlight(g.elements[0]);
    g.drawHighlighted(true);
    EXPECT_TRUE(g.highlightShown);
    EXPECT_EQ(pixelAt(g, 80, 70), HighlightGray);
    g.setHighlight(g.elements[1]);
    g.drawHighlighted(true);
    EXPECT_EQ(pixelAt(g, 80, 70), Black);
    EXPECT_EQ(pixelAt(g, 80, 30), HighlightGray);

    g.resetHighlight();
    g.drawHighlighted(false);
    EXPECT_FALSE(g.highlightShown);
    EXPECT_TRUE(g.snapMarkShown);
    EXPECT_TRUE(sameBits(marked, g.canvas()));
    g.drawSnapMark(0, 0, false, false);
    EXPECT_TRUE(sameBits(before, g.canvas()));
}

// Remembered element pointers go with the elements they point to.
TEST(VGraphicPreview, HighlightIsForgottenWithItsElement)
{
    struct Case
    {
        const char *name;
        std::function<void(VGraphic &)> remove;
    };
    const Case cases[] = {
        { "deleteElements", [](VGraphic &g) { g.deleteElements(); } },
        { "setElements",
          [](VGraphic &g) {
              auto *fresh = new VElement(&g);
              fresh->setLine(0, 0, 5, 5, 1);
              g.setElements({ fresh });
          } },
        { "setElements with an empty list", [](VGraphic &g) { g.setElements({}); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VGraphic g;
        setUpView(g, 200, 100, 2.0f, 10, 90);
        g.addLine(0, 10, 50, 10, 0, false);
        g.setHighlight(g.elements[0]);
        g.drawHighlighted(true);
        g.setSnapFilter(VElement::GROUP_LINE, g.elements[0]);
        g.lastSnapElement->copyGeometryFrom(g.elements[0]);
        c.remove(g);
        EXPECT_EQ(g.highlighted, nullptr);
        EXPECT_EQ(g.lastHighlighted, nullptr);
        EXPECT_FALSE(g.highlightShown);
        EXPECT_EQ(g.snapFilterElement, nullptr);
        EXPECT_EQ(g.lastSnapElement->type, VElement::NOTYPE);
        // Drawing the highlight afterwards touches no freed element.
        g.drawHighlighted(false);
        g.renderCanvas();
    }
}

// Each document has its own highlight: one document's highlight never reaches another.
TEST(VGraphicPreview, HighlightIsPerDocument)
{
    VGraphic a;
    VGraphic b;
    setUpView(a, 200, 100, 2.0f, 10, 90);
    setUpView(b, 200, 100, 2.0f, 10, 90);
    a.addLine(0, 10, 50, 10, 0, false);
    b.addLine(0, 30, 50, 30, 0, false);
    a.renderCanvas();
    b.renderCanvas();
    a.setHighlight(a.elements[0]);
    a.drawHighlighted(true);
    const QImage bBefore = b.canvas().copy();
    b.setHighlight(b.elements[0]);
    b.drawHighlighted(true);
    EXPECT_EQ(pixelAt(a, 60, 70), HighlightGray); // a keeps its highlight
    EXPECT_EQ(pixelAt(b, 60, 30), HighlightGray);
    a.deleteElements();
    b.resetHighlight();
    b.drawHighlighted(false);
    EXPECT_EQ(pixelAt(b, 60, 30), Black);
    EXPECT_TRUE(sameBits(bBefore, b.canvas()));
}

// The snap mark position is one for the program: erased in another document, the mark is
// drawn there at the remembered place.
TEST(VGraphicPreview, SnapMarkPositionIsSharedByAllDocuments)
{
    VGraphic a;
    VGraphic b;
    setUpView(a, 200, 100, 2.0f, 10, 90);
    setUpView(b, 200, 100, 2.0f, 10, 90);
    a.snapPointValid = true;
    a.drawSnapMark(70, 40, true, false);
    const QImage bBefore = b.canvas().copy();
    b.drawSnapMark(0, 0, false, true);
    EXPECT_FALSE(sameBits(bBefore, b.canvas()));
    EXPECT_TRUE(sameBits(a.canvas(), b.canvas()));
}

// Far from the origin, where a float step is 0.002, the overlays still go exactly.
TEST(VGraphicPreview, OverlaysVanishExactlyAtDrawingScale)
{
    VGraphic g;
    // 4 pixels per unit around (25000, 18000).
    setUpView(g, 200, 100, 4.0f, VGraphic::toScreenInt(-24980.0 * 4),
              VGraphic::toScreenInt(18020.0 * 4));
    g.addLine(24985, 18005, 25010, 18015, 0, false);
    g.addArc(25000, 18010, 6, 10, 200, false, 0, false);
    g.elements[0]->setFlags(VElement::TAGGED);
    g.renderCanvas();
    ASSERT_GT(countNotWhite(g.canvas()), 50);
    const QImage before = g.canvas().copy();

    g.drawPreviewList(25000, 18010, true);
    g.drawPreviewAt(25001.3f, 18008.7f, true, false);
    g.drawPreviewAt(25003.002f, 18009.998f, true, false);
    g.setPreviewElement(VElement::LINE, 24990.001f, 18002, 25012.5f, 18016.25f, 0, false);
    g.drawPreviewElement(true, false);
    g.snapPointValid = true;
    g.drawSnapMarkAt(25002.002f, 18011.004f, true);
    EXPECT_FALSE(sameBits(before, g.canvas()));
    g.drawSnapMark(0, 0, false, false);
    g.drawPreviewElement(false, false);
    g.drawPreviewAt(0, 0, false, false);
    EXPECT_TRUE(sameBits(before, g.canvas()));
}
