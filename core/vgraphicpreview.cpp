#include "core/vgraphic.h"

#include "core/vcanvaspainter.h"
#include "core/velement.h"
#include "core/vini.h"
#include "core/vpainter.h"

#include <algorithm>
#include <limits>

// The overlays that follow the mouse while a command runs: snap mark, rubber-band element,
// the selection being moved, the element under the mouse. All but the highlight are drawn
// with XOR, so drawing one again at the same place takes it away without a repaint.

namespace {

// Where the overlays were drawn last: one state for the whole program, whichever document
// drew them.
struct OverlayState
{
    VElement lastPreview;
    int markX = 32768;
    int markY = 32768;
    float offsetX = VNoValue;
    float offsetY = VNoValue;
    float mouseX = VNoValue;
    float mouseY = VNoValue;
};

OverlayState &overlays()
{
    static OverlayState state;
    return state;
}

} // namespace

// --- snap mark ---

void VGraphic::drawSnapMarkAt(float x, float y, bool draw)
{
    drawSnapMark(realToScreenX(x), realToScreenY(y), draw, false);
}

void VGraphic::drawSnapMark(int sx, int sy, bool draw, bool toggle)
{
    VCanvasPainter canvasPainter(this, Qt::cyan, true);
    VPainter *painter = canvasPainter.painter();
    if (!painter)
        return;
    OverlayState &state = overlays();
    const int s = VIni::instance()->markSize;
    auto circle = [&](int x, int y) {
        painter->drawEllipse(x - s, y - s, 2 * s, 2 * s);
        canvasPainter.touch(QRect(x - s - 1, y - s - 1, 2 * s + 3, 2 * s + 3));
    };
    if ((snapMarkShown || toggle) && state.markX < 32768 && state.markY < 32768) {
        circle(state.markX, state.markY);
        snapMarkShown = toggle ? !snapMarkShown : false;
    }
    if (draw && snapPointValid) {
        circle(sx, sy);
        state.markX = sx;
        state.markY = sy;
        snapMarkShown = true;
    }
}

// --- preview element ---

void VGraphic::resetPreviewElement()
{
    previewElement->reset();
}

bool VGraphic::setPreviewElement(int type, float a, float b, float c, float d, float e,
                                 bool reversed)
{
    VElement before(this);
    before.copyGeometryFrom(previewElement);
    switch (type) {
    case VElement::LINE:
        previewElement->setLine(a, b, c, d, 0);
        break;
    case VElement::RECT:
        previewElement->setRect(a, b, c, d, 0);
        break;
    case VElement::ARC:
        previewElement->setArc(a, b, c, d, e, reversed, 0);
        break;
    case VElement::CIRCLE:
        previewElement->setCircle(a, b, c, 0.0f, 360.0f, false, 0);
        break;
    default:
        break;
    }
    return !previewElement->compare(&before, VTolerance, true);
}

bool VGraphic::setPreviewElementFrom(const VElement *element)
{
    if (!element || previewElement->compare(element, VTolerance, false))
        return false;
    previewElement->copyGeometryFrom(element);
    return true;
}

void VGraphic::drawPreviewElement(bool draw, bool toggle)
{
    OverlayState &state = overlays();
    state.lastPreview.graphic = this;
    // Each figure as one: the old one goes whole before the new one comes.
    const auto drawFigure = [this](const VElement *element) {
        VOverlayPainter overlay(this, Qt::cyan);
        if (overlay.painter()) {
            element->draw(overlay.painter());
            overlay.touch(screenArea(element));
        }
    };
    if ((previewElementShown || toggle) && state.lastPreview.hasFlags(VElement::VISIBLE)) {
        drawFigure(&state.lastPreview);
        previewElementShown = toggle ? !previewElementShown : false;
    }
    if (draw) {
        drawFigure(previewElement);
        state.lastPreview.copyGeometryFrom(previewElement);
        previewElementShown = true;
    }
}

// --- preview list ---

void VGraphic::clearPreviewList()
{
    qDeleteAll(previewList);
    previewList.clear();
}

void VGraphic::drawPreviewList(float x, float y, bool all)
{
    clearPreviewList();
    // From the empty box: a selection beyond 32,768 keeps its own edges.
    constexpr float Empty = std::numeric_limits<float>::infinity();
    float left = Empty;
    float bottom = Empty;
    float right = -Empty;
    float top = -Empty;
    for (const VElement *element : std::as_const(elements)) {
        if (!element->hasFlags(VElement::VISIBLE) || (!all && !element->hasFlags(VElement::TAGGED)))
            continue;
        auto *copy = new VElement(this);
        copy->copyGeometryFrom(element);
        copy->moveForDrawing(-x, -y);
        previewList.append(copy);
        left = std::min(left, copy->left);
        bottom = std::min(bottom, copy->bottom);
        right = std::max(right, copy->right);
        top = std::max(top, copy->top);
    }
    // Nothing selected has no box to show.
    if (previewList.isEmpty())
        tempElement->reset();
    else
        tempElement->setRect(left, bottom, right, top, 0);
}

void VGraphic::drawPreviewAt(float x, float y, bool draw, bool toggle)
{
    OverlayState &state = overlays();
    const int limit = VIni::instance()->previewElements;
    // The selection follows the mouse as one figure. A large one shows its first elements,
    // and its bounding rectangle stands for the rest.
    auto drawList = [&](float dx, float dy) {
        VOverlayPainter overlay(this, Qt::cyan);
        VPainter *painter = overlay.painter();
        if (!painter)
            return;
        int drawn = 0;
        bool leftOut = false;
        for (const VElement *element : std::as_const(previewList)) {
            if (!element->hasFlags(VElement::VISIBLE))
                continue;
            if (drawn >= limit) {
                leftOut = true;
                break;
            }
            element->draw(painter, dx, dy, true);
            overlay.touch(screenArea(element, dx, dy));
            ++drawn;
        }
        if (leftOut) {
            tempElement->draw(painter, dx, dy, true);
            overlay.touch(screenArea(tempElement, dx, dy));
        }
    };
    if ((previewListShown || toggle) && !withinTolerance(state.offsetX, VNoValue)
        && !withinTolerance(state.offsetY, VNoValue)) {
        drawList(state.offsetX, state.offsetY);
        previewListShown = toggle ? !previewListShown : false;
    }
    if (draw) {
        drawList(x, y);
        state.offsetX = x;
        state.offsetY = y;
        previewListShown = true;
    }
}

bool VGraphic::mouseMoved(float x, float y)
{
    OverlayState &state = overlays();
    if (samePoint(x, y, state.mouseX, state.mouseY))
        return false;
    state.mouseX = x;
    state.mouseY = y;
    return true;
}

// --- highlight ---

void VGraphic::setHighlight(VElement *element)
{
    highlighted = element;
}

void VGraphic::resetHighlight()
{
    highlighted = nullptr;
}

void VGraphic::drawHighlighted(bool draw)
{
    VElement *previous = lastHighlighted;
    if (highlightShown && previous && previous->hasFlags(VElement::VISIBLE)
        && (!draw || previous != highlighted)) {
        // The element's place as the drawing shows it: its neighbours and marks there too.
        // The XOR overlays go while it is drawn over, and come back on top.
        const QRect area = screenArea(previous);
        VElement *kept = highlighted;
        highlighted = nullptr;
        redrawArea(area);
        highlighted = kept;
        highlightShown = false;
    }
    if (draw && highlighted && highlighted != previous) {
        // The element drawing picks the highlight pen for the highlighted element.
        paintElement(highlighted, Qt::black, false);
        highlightShown = true;
    }
    lastHighlighted = highlighted;
}
