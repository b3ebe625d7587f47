#include "core/vgraphic.h"

#include <algorithm>

#include "core/veditpainter.h"
#include "core/velement.h"
#include "core/vmath.h"

#include <utility>
#include <vector>

// Trim, cut and stretch: edits of picked elements and of tagged end points. As every edit,
// they append new elements of the next undo step and mark the replaced ones deleted.

namespace {

constexpr quint32 TagFlags = VElement::TAGGED | VElement::TAGSTP | VElement::TAGEND;

} // namespace

bool VGraphic::isEditable(const VElement *element) const
{
    // Nothing is edited while the simulation draws from the list.
    return !simulating && element && element->graphic == this
        && element->hasFlags(VElement::VISIBLE | VElement::ACTIVE)
        && !element->hasFlags(VElement::DELETED);
}

bool VGraphic::isDegenerateTrim(const VElement *element, bool end, float x, float y, float x2,
                                float y2)
{
    // A circle keeps the end it is given; its stored start is also its end, so a trim there
    // opens it rather than removing it.
    if (element->type == VElement::CIRCLE)
        return samePoint(x, y, x2, y2);
    return end ? samePoint(x, y, element->x1, element->y1)
               : samePoint(x, y, element->x2, element->y2);
}

VElement *VGraphic::appendTrimmed(const VElement *source, bool end, float x, float y, float x2,
                                  float y2, float angle, VEditPainter &painter)
{
    if (isDegenerateTrim(source, end, x, y, x2, y2))
        return nullptr;
    VElement *element = newEditElement(source);
    if (!element)
        return nullptr;
    element->trimTo(end, x, y, x2, y2, angle);
    elements.append(element);
    painter.draw(element);
    return element;
}

bool VGraphic::editTrim(VElement *element, bool end, float x, float y, float x2, float y2,
                        float angle, bool draw)
{
    return editTrim({ { element, end, angle } }, x, y, x2, y2, draw);
}

namespace {

// A line or arc whose moving end lies at the point already: its trim changes nothing.
bool endsThere(const VElement *element, bool end, float x, float y)
{
    if (element->type != VElement::LINE && element->type != VElement::ARC)
        return false;
    return end ? samePoint(x, y, element->x2, element->y2)
               : samePoint(x, y, element->x1, element->y1);
}

} // namespace

bool VGraphic::editTrim(std::initializer_list<TrimPick> picks, float x, float y, float x2,
                        float y2, bool draw)
{
    for (const TrimPick &pick : picks) {
        if (!isEditable(pick.element))
            return false;
    }
    const auto changes = [&](const TrimPick &pick) {
        return !endsThere(pick.element, pick.end, x, y);
    };
    if (std::none_of(picks.begin(), picks.end(), changes))
        return false;
    {
        VEditPainter painter(this, draw);
        for (const TrimPick &pick : picks) {
            if (changes(pick))
                painter.erase(pick.element);
        }
        for (const TrimPick &pick : picks) {
            if (changes(pick))
                appendTrimmed(pick.element, pick.end, x, y, x2, y2, pick.angle, painter);
        }
        for (const TrimPick &pick : picks) {
            if (changes(pick))
                markEditDeleted(pick.element);
        }
    }
    finishEdit();
    return true;
}

bool VGraphic::editCut(VElement *element, float x, float y, bool draw)
{
    if (!isEditable(element) || (element->type != VElement::LINE && element->type != VElement::ARC))
        return false;
    {
        VEditPainter painter(this, draw);
        painter.erase(element);
        appendTrimmed(element, true, x, y, x, y, 0, painter);
        appendTrimmed(element, false, x, y, x, y, 0, painter);
        markEditDeleted(element);
    }
    finishEdit();
    return true;
}

void VGraphic::editStretch(double dx, double dy, bool draw)
{
    if (simulating)
        return;
    const auto takesPart = [](const VElement *element) {
        return element->hasFlags(VElement::VISIBLE) && element->hasAnyFlag(TagFlags);
    };
    {
        VEditPainter painter(this, draw);
        const qsizetype count = elements.size();
        for (qsizetype k = 0; k < count; ++k) {
            if (takesPart(elements.at(k)))
                painter.erase(elements.at(k));
        }
        for (qsizetype k = 0; k < count; ++k) {
            VElement *source = elements.at(k);
            if (!takesPart(source))
                continue;
            VElement *element = newEditElement(source);
            if (!element)
                break;
            element->clearFlags(TagFlags);
            if (source->hasFlags(VElement::TAGGED))
                element->move(dx, dy);
            else if (source->hasFlags(VElement::TAGSTP))
                element->moveStartPoint(dx, dy);
            else
                element->moveEndPoint(dx, dy);
            markEditDeleted(source);
            // A line whose one end went onto the other is no line any more: it goes, in the
            // same step, rather than stay as a mark of no length.
            if (element->type == VElement::LINE
                && samePoint(element->x1, element->y1, element->x2, element->y2)) {
                delete element;
                source->clearFlags(TagFlags);
                continue;
            }
            elements.append(element);
            painter.draw(element);
            source->clearFlags(TagFlags);
        }
    }
    finishEdit();
}

void VGraphic::editStretchWindow(float x1, float y1, float x2, float y2, double dx, double dy,
                                 bool draw)
{
    if (simulating)
        return;
    // Tags and end marks given before are set aside while the window marks its own, and are
    // given back to the shown elements the stretch leaves alone: an element tagged for an
    // earlier move stays tagged, and stays where it is.
    std::vector<std::pair<VElement *, quint32>> earlier;
    for (VElement *element : std::as_const(elements)) {
        const quint32 marks = element->flags & TagFlags;
        if (marks && element->hasFlags(VElement::VISIBLE)) {
            earlier.emplace_back(element, marks);
            element->clearFlags(marks);
        }
    }
    tagRange(x1, y1, x2, y2, true, false, true);
    editStretch(dx, dy, draw);
    for (const auto &[element, marks] : earlier) {
        if (element->hasFlags(VElement::VISIBLE))
            element->setFlags(marks);
    }
}
