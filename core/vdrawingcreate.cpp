#include "core/vdrawing.h"

#include "core/velement.h"
#include "core/vlayer.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "core/vshell.h"

#include <new>

namespace {

// Language text of the hint that a hidden layer was shown again.
constexpr int TextLayerShownForNew = 730;
// How long the hint stays in the status panel.
constexpr int LayerShownMessageTime = 8000;

// Elements keep their layer in one byte; anything else means "the current layer".
bool meansCurrentLayer(int layer)
{
    // Out-of-range numbers mean the current layer: -1, 0 and MaxLayers + 1 give true, while 1 and
    // MaxLayers give false and are kept as given.
    return layer < 1 || layer > VDrawing::MaxLayers;
}

} // namespace

VElement *VDrawing::newElement()
{
    try {
        // A thrown bad_alloc becomes a null result plus the drawing's out-of-memory state, so each
        // caller only has to test for null.
        return new VElement(this);
    } catch (const std::bad_alloc &) {
        outOfMemory();
        return nullptr;
    }
}

int VDrawing::layerForNew(int layer)
{
    // An in-range number passes through getCurrentLayer unchanged, even if no layer carries it.
    // Number 0 gives the current layer, or the fallback layer when none is current, and the
    // fallback may be created here.
    return getCurrentLayer(meansCurrentLayer(layer) ? 0 : layer);
}

void VDrawing::showLayerOfNew(const VElement *element, bool stamp, bool onCurrent)
{
    // Readers and edits name the layer themselves; the user chose that one.
    if (!stamp || !onCurrent || isLayerVisible(element->layer))
        return;
    // setLayerVisible returns false when no used layer carries the number, and then nothing is
    // reported.
    if (!setLayerVisible(element->layer, true))
        return;
    layersHaveChanged();
    reportLayerShown(getLayerName(element->layer));
}

void VDrawing::reportLayerShown(const QString &name)
{
    // The hint reads as the language text, one space, then the layer name.
    VShell::instance()->showHint(
        QStringLiteral("%1 %2").arg(VIni::instance()->getText(TextLayerShownForNew), name),
        LayerShownMessageTime);
}

// Takes a filled element over. An element whose setter refused its input (no type, no
// flags: a non-finite number, an empty text, three points on one line) is dropped rather
// than kept as an invisible record.
int VDrawing::appendElement(VElement *element, bool stamp, bool onCurrent)
{
    // The call takes ownership in both cases: after a -1 the element has been deleted and the
    // caller must not touch it.
    if (!element->hasFlags(VElement::ACTIVE)) {
        delete element;
        return -1;
    }
    // An unstamped element keeps whatever createdStep it already had.
    if (stamp)
        element->createdStep = nextUndoStep;
    // What a full layer list sent to the fallback layer is counted there, for the reader to
    // name (rapid marks are no cut). Only a full list has a layer that stands in.
    if (layers.size() >= MaxLayers - 1 && element->type != VElement::RAPID) {
        // getLayerIndex gives -1 for an unknown number and getLayerAt gives null for -1, so an
        // element on an unknown layer is not counted.
        VLayer *layer = getLayerAt(getLayerIndex(element->layer));
        if (layer && !layer->standIn.isEmpty()) {
            layer->tookIn.insert(layer->standIn);
            ++layer->tookInElements;
        }
    }
    // The size before the append is the element's position after it.
    const int index = int(elements.size());
    elements.append(element);
    // This comes after the append because setLayerVisible walks the element list, so the new
    // element is made visible together with its layer.
    showLayerOfNew(element, stamp, onCurrent);
    graphicHasChanged();
    return index;
}

int VDrawing::addElement(const VElement *source, bool stamp)
{
    // The copy is checked before allocating, so a refused source costs no allocation.
    if (!source || !source->hasFlags(VElement::ACTIVE) || !source->isFinite())
        return -1;
    VElement *element = newElement();
    if (!element)
        return -1;
    element->copyGeometryFrom(source);
    // A zero layer in the source means the current one. It is resolved here, and only then can its
    // hidden layer be shown again.
    const bool onCurrent = element->layer == 0;
    if (onCurrent)
        element->layer = quint8(getCurrentLayer(0));
    return appendElement(element, stamp, onCurrent);
}

int VDrawing::addPoint(double x, double y, int layer, bool stamp)
{
    VElement *element = newElement();
    if (!element)
        return -1;
    element->setPoint(float(x), float(y), quint8(layerForNew(layer)));
    // onCurrent comes from the requested number, not the resolved one, so a layer the caller names
    // explicitly is never shown again.
    return appendElement(element, stamp, meansCurrentLayer(layer));
}

int VDrawing::addLine(double x1, double y1, double x2, double y2, int layer, bool stamp)
{
    VElement *element = newElement();
    if (!element)
        return -1;
    element->setLine(float(x1), float(y1), float(x2), float(y2), quint8(layerForNew(layer)));
    return appendElement(element, stamp, meansCurrentLayer(layer));
}

int VDrawing::addArc(double cx, double cy, double r, double a1, double a2, bool reversed, int layer,
                     bool stamp)
{
    VElement *element = newElement();
    if (!element)
        return -1;
    // Centre, radius and angles are passed without the float conversion the other setters get
    // here.
    element->setArc(VPointD { cx, cy }, r, a1, a2, reversed, quint8(layerForNew(layer)));
    return appendElement(element, stamp, meansCurrentLayer(layer));
}

int VDrawing::addArcPPP(double x1, double y1, double x2, double y2, double x3, double y3, int layer,
                        bool stamp)
{
    VElement *element = newElement();
    if (!element)
        return -1;
    element->setArcPPP(float(x1), float(y1), float(x2), float(y2), float(x3), float(y3),
                       quint8(layerForNew(layer)));
    return appendElement(element, stamp, meansCurrentLayer(layer));
}

int VDrawing::addCircle(double cx, double cy, double r, double a1, double a2, bool reversed,
                        int layer, bool stamp)
{
    VElement *element = newElement();
    if (!element)
        return -1;
    element->setCircle(float(cx), float(cy), float(r), float(a1), float(a2), reversed,
                       quint8(layerForNew(layer)));
    return appendElement(element, stamp, meansCurrentLayer(layer));
}

int VDrawing::addArcBulge(double x1, double y1, double x2, double y2, double bulge, int layer,
                          bool stamp)
{
    VElement *element = newElement();
    if (!element)
        return -1;
    element->setArcBulge(float(x1), float(y1), float(x2), float(y2), float(bulge),
                         quint8(layerForNew(layer)));
    return appendElement(element, stamp, meansCurrentLayer(layer));
}

int VDrawing::addRectLines(double x1, double y1, double x2, double y2, int layer, bool stamp)
{
    // All four first, so that a failure leaves no part of the rectangle behind.
    VElement *lines[4] = {};
    // The array starts as nulls, so deleting all four after a failed allocation also covers the
    // slots not yet made.
    for (VElement *&line : lines) {
        line = newElement();
        if (!line) {
            for (VElement *made : lines)
                delete made;
            return -1;
        }
    }
    const quint8 number = quint8(layerForNew(layer));
    const float fx1 = float(x1), fy1 = float(y1), fx2 = float(x2), fy2 = float(y2);
    // The lines run around the corners. For (0,0) and (10,5): (0,0)-(10,0), (10,0)-(10,5),
    // (10,5)-(0,5), (0,5)-(0,0).
    lines[0]->setLine(fx1, fy1, fx2, fy1, number);
    lines[1]->setLine(fx2, fy1, fx2, fy2, number);
    lines[2]->setLine(fx2, fy2, fx1, fy2, number);
    lines[3]->setLine(fx1, fy2, fx1, fy1, number);
    bool valid = true;
    for (const VElement *line : lines)
        valid = valid && line->hasFlags(VElement::ACTIVE);
    // If the setter refused any side, all four go, so no open rectangle stays behind.
    if (!valid) {
        for (VElement *made : lines)
            delete made;
        return -1;
    }
    const int first = int(elements.size());
    // The lines are appended in order, so they sit at first to first + 3.
    for (VElement *line : lines) {
        if (stamp)
            line->createdStep = nextUndoStep;
        elements.append(line);
    }
    // One line is enough here because all four share one layer.
    showLayerOfNew(lines[0], stamp, meansCurrentLayer(layer));
    graphicHasChanged();
    return first;
}

int VDrawing::addText(double x, double y, int font, const QString &text, quint32 flags,
                      double height, double angle, double radius, double letterSpacing,
                      double wordSpacing, double lineDistance, int layer, bool stamp)
{
    VElement *element = newElement();
    if (!element)
        return -1;
    // Only the flags in TEXTFLAGS reach the setter.
    element->setText(float(x), float(y), font, text, flags & VElement::TEXTFLAGS, float(height),
                     float(angle), float(radius), float(letterSpacing), float(wordSpacing),
                     float(lineDistance), quint8(layerForNew(layer)));
    return appendElement(element, stamp, meansCurrentLayer(layer));
}

int VDrawing::addRapidPoint(double x, double y, int layer)
{
    VElement *element = newElement();
    if (!element)
        return -1;
    element->setRapidTo(float(x), float(y), quint8(layerForNew(layer)));
    // Rapid points are never stamped and never show a hidden layer again.
    return appendElement(element, false, false);
}

void VDrawing::outOfMemory()
{
    reportOutOfMemory();
    outOfMemoryFlag = true;
}
