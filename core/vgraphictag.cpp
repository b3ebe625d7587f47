#include "core/vgraphic.h"

#include "core/veditpainter.h"
#include "core/velement.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

// Tagging marks elements for the edit commands. The changed elements are drawn at once
// through one canvas painter: the element drawing picks the red pen for a tagged element.

namespace {

bool isShown(const VElement *element)
{
    return element->hasFlags(VElement::VISIBLE);
}

bool isTagged(const VElement *element)
{
    return element->hasFlags(VElement::TAGGED);
}

// Inverting gives the wanted state: the callers only flip elements that differ from it.
void flipTag(VElement *element, VEditPainter &painter)
{
    element->flags ^= VElement::TAGGED;
    painter.draw(element);
}

bool insideWindow(float x, float y, float x1, float y1, float x2, float y2)
{
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

// Flags that say what a pass or a command did with an element, not what it is.
constexpr quint32 StateFlags = VElement::TAGGED | VElement::TAGSTP | VElement::TAGEND
    | VElement::BROKEN | VElement::OPENBEG | VElement::OPENEND | VElement::CONV | VElement::CONTBEG
    | VElement::CONTEND;

} // namespace

void VGraphic::tagNothing(bool draw)
{
    VEditPainter painter(this, draw);
    for (VElement *element : std::as_const(elements)) {
        if (isShown(element) && isTagged(element))
            flipTag(element, painter);
    }
}

void VGraphic::tagAll(bool draw)
{
    VEditPainter painter(this, draw);
    for (VElement *element : std::as_const(elements)) {
        if (isShown(element) && !isTagged(element))
            flipTag(element, painter);
    }
}

void VGraphic::tagContour(VElement *element, bool tag, bool draw)
{
    if (!element || element->graphic != this)
        return;
    VEditPainter painter(this, draw);
    element->setFlags(VElement::TAGGED, tag);
    painter.draw(element);
    // A text's second point holds spacing and height: it joins nothing.
    if (element->type == VElement::TEXT)
        return;
    float ax = element->x1;
    float ay = element->y1;
    float bx = element->x2;
    float by = element->y2;
    bool changed = true;
    while (changed) {
        changed = false;
        for (VElement *other : std::as_const(elements)) {
            if (!isShown(other) || isTagged(other) == tag || other->type == VElement::TEXT)
                continue;
            if (other->isEndpointAt(true, ax, ay)) {
                ax = other->x2;
                ay = other->y2;
            } else if (other->isEndpointAt(false, ax, ay)) {
                ax = other->x1;
                ay = other->y1;
            } else if (other->isEndpointAt(true, bx, by)) {
                bx = other->x2;
                by = other->y2;
            } else if (other->isEndpointAt(false, bx, by)) {
                bx = other->x1;
                by = other->y1;
            } else {
                continue;
            }
            flipTag(other, painter);
            changed = true;
        }
    }
}

void VGraphic::tagRange(float x1, float y1, float x2, float y2, bool tag, bool draw, bool points)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    VEditPainter painter(this, draw);
    // Elements the window changed as a whole; their end marks are not looked at again.
    std::vector<const VElement *> changed;
    for (VElement *element : std::as_const(elements)) {
        if (!isShown(element) || isTagged(element) == tag)
            continue;
        if (element->left >= x1 && element->bottom >= y1 && element->right <= x2
            && element->top <= y2) {
            flipTag(element, painter);
            if (points)
                changed.push_back(element);
        }
    }
    if (!points)
        return;
    size_t next = 0;
    for (VElement *element : std::as_const(elements)) {
        if (next < changed.size() && changed[next] == element) {
            ++next;
            continue;
        }
        // Tagging marks the ends of untagged elements; untagging clears the marks of every
        // element, so that no stale mark is left for the next stretch.
        if (!isShown(element) || element->type == VElement::TEXT || (tag && isTagged(element)))
            continue;
        if (element->hasFlags(VElement::TAGSTP) != tag
            && insideWindow(element->x1, element->y1, x1, y1, x2, y2))
            element->flags ^= VElement::TAGSTP;
        if (element->hasFlags(VElement::TAGEND) != tag
            && insideWindow(element->x2, element->y2, x1, y1, x2, y2))
            element->flags ^= VElement::TAGEND;
    }
}

void VGraphic::tagInters(float x1, float y1, float x2, float y2, bool tag, bool draw)
{
    VElement fence;
    fence.setLine(x1, y1, x2, y2, 0);
    if (!fence.hasFlags(VElement::ACTIVE))
        return;
    VEditPainter painter(this, draw);
    for (VElement *element : std::as_const(elements)) {
        if (!isShown(element) || isTagged(element) == tag)
            continue;
        bool valid1 = false;
        bool valid2 = false;
        element->getIntersection(&fence, &valid1, nullptr, nullptr, &valid2, nullptr, nullptr,
                                 nullptr, true);
        if (valid1 || valid2)
            flipTag(element, painter);
    }
}

void VGraphic::tagInvert(bool repaint)
{
    for (VElement *element : std::as_const(elements))
        element->flags ^= VElement::TAGGED;
    if (repaint)
        renderCanvas();
}

void VGraphic::tagLayer(int layer, bool tag, bool draw)
{
    VEditPainter painter(this, draw);
    for (VElement *element : std::as_const(elements)) {
        if (isShown(element) && element->layer == layer && isTagged(element) != tag)
            flipTag(element, painter);
    }
}

void VGraphic::tagDoubles(float tolerance, bool draw)
{
    VEditPainter painter(this, draw);
    if (!(tolerance >= 0.0f))
        tolerance = 0.0f;
    // An element is tagged when an earlier visible one equals it. Equal elements have box
    // centres within the tolerance of each other, so only the earlier elements in the
    // neighbouring cells of a grid over the centres are compared, not every pair.
    const double cell = std::max(4.0 * double(tolerance), 1e-3);
    std::unordered_map<quint64, std::vector<size_t>> grid;
    // Copies without their state bits: a tagged or sorted element is still the same one.
    std::vector<VElement> plain;
    plain.reserve(size_t(elements.size()));
    for (VElement *element : std::as_const(elements)) {
        if (!isShown(element))
            continue;
        plain.emplace_back();
        VElement &copy = plain.back();
        copy.copyGeometryFrom(element);
        copy.clearFlags(StateFlags);
        const double gx = std::floor((double(copy.left) + copy.right) / 2.0 / cell);
        const double gy = std::floor((double(copy.bottom) + copy.top) / 2.0 / cell);
        const auto key = [](double x, double y) {
            return (quint64(quint32(qint32(std::clamp(x, -2e9, 2e9)))) << 32)
                | quint32(qint32(std::clamp(y, -2e9, 2e9)));
        };
        bool repeats = false;
        for (int i = -1; i <= 1 && !repeats; ++i) {
            for (int j = -1; j <= 1 && !repeats; ++j) {
                const auto found = grid.find(key(gx + i, gy + j));
                if (found == grid.end())
                    continue;
                for (size_t earlier : found->second) {
                    if (plain[earlier].compare(&copy, tolerance, true)) {
                        repeats = true;
                        break;
                    }
                }
            }
        }
        grid[key(gx, gy)].push_back(plain.size() - 1);
        if (repeats && !isTagged(element)) {
            element->setFlags(VElement::TAGGED);
            painter.draw(element);
        }
    }
}
