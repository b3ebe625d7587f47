#include "core/vgraphic.h"

#include "core/veditpainter.h"
#include "core/velement.h"
#include "core/vmath.h"
#include "core/vrefusedchanges.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

// The edits of the tagged elements. Nothing is changed in place: undo and redo only switch
// elements by the steps that created and deleted them.

namespace {

bool isSelected(const VElement *element, bool all)
{
    return element->hasFlags(VElement::VISIBLE) && (all || element->hasFlags(VElement::TAGGED));
}

// i times the angle, in double down to the sine and cosine: as a float, 7.3 * 33 is off by
// 1e-5 degrees, which opens the joints of a polar array at 9 m.
double timesAngle(int i, float angle)
{
    return std::fmod(double(i) * double(angle), 360.0);
}

// Whether the element is larger than the tolerance can tell from a point: a scaled copy
// that shrinks below it is a zero-length line or a dot of an arc that the CAM run would
// cut as junk. A point has no size to lose.
bool hasSize(const VElement &e)
{
    switch (e.type) {
    case VElement::LINE:
    case VElement::RECT:
    case VElement::RAPID:
        return !samePoint(e.x1, e.y1, e.x2, e.y2);
    case VElement::ARC:
    case VElement::CIRCLE:
        return e.cr >= VTolerance;
    case VElement::TEXT:
        return e.y2 >= VTolerance; // the height
    default:
        return true;
    }
}

} // namespace

VElement *VGraphic::newEditElement(const VElement *source)
{
    VElement *element = newElement();
    if (!element)
        return nullptr;
    element->copyGeometryFrom(source);
    element->createdStep = nextUndoStep;
    return element;
}

void VGraphic::markEditDeleted(VElement *element)
{
    element->deletedStep = nextUndoStep;
    ++undoStepRecords[nextUndoStep];
    element->clearFlags(VElement::VISIBLE | VElement::TAGGED);
    element->setFlags(VElement::DELETED);
    forgetElement(element);
}

void VGraphic::finishEdit()
{
    graphicHasChanged();
    startUndoStep();
}

bool VGraphic::hasTagged() const
{
    return std::any_of(elements.cbegin(), elements.cend(),
                       [](const VElement *element) { return isSelected(element, false); });
}

bool VGraphic::editTransform(int copies, bool all,
                             const std::function<bool(VElement &, int)> &transform, bool draw)
{
    // The simulation draws from the list: no edit while it runs. A negative number of
    // copies adds nothing.
    if (simulating || copies < 0)
        return false;
    const bool moving = copies == 0;
    const int n = moving ? 1 : copies;
    // The sources are gathered once: the copy loop walks them alone, never the whole list
    // again for every copy (one tagged line of 20,000 copied a million times).
    std::vector<VElement *> sources;
    for (VElement *element : std::as_const(elements)) {
        if (isSelected(element, all))
            sources.push_back(element);
    }
    if (sources.empty())
        return false;
    qsizetype made = 0;
    {
        VEditPainter painter(this, draw);
        if (moving) {
            for (const VElement *element : sources)
                painter.erase(element);
        }
        // The results are made from the selected elements themselves, not from the preview
        // list: the preview lies at minus the reference point, and moving it back would round
        // every coordinate a second time (0.003 at 25 m with a far reference point).
        bool failed = false;
        // Sources whose result cannot be held: no copy is added, a moved one stays.
        QSet<const VElement *> refused;
        for (int i = 1; i <= n && !failed; ++i) {
            for (const VElement *source : sources) {
                VElement *element = newEditElement(source);
                if (!element) {
                    failed = true;
                    break;
                }
                const int refusedBefore = refusedElementChanges();
                const bool kept = transform(*element, i);
                // A result on its source changes nothing (a move by 0, a turn by 360, a scale
                // by 1), whatever kind of element: a replacement would only open a step, a
                // copy would be cut twice.
                const bool same = element->compare(source, VTolerance, false);
                if (!kept || same || refusedElementChanges() != refusedBefore) {
                    delete element;
                    refused.insert(source);
                    continue;
                }
                if (!all)
                    element->clearFlags(VElement::TAGGED);
                elements.append(element);
                painter.draw(element);
                ++made;
            }
        }
        // Replacing needs every result: after a failure the originals stay.
        if (moving) {
            for (VElement *element : sources) {
                if (failed || refused.contains(element))
                    painter.draw(element);
                else
                    markEditDeleted(element);
            }
        }
    }
    // Nothing made is nothing changed: no step, and the drawing stays unchanged.
    if (made == 0)
        return false;
    finishEdit();
    return true;
}

bool VGraphic::editMove(int copies, float /*refX*/, float /*refY*/, double dx, double dy,
                        bool all, bool draw)
{
    // The offset stays in double: target - base of two floats is exact there, so a base
    // point on an element lands exactly on the target.
    return editTransform(
        copies, all,
        [=](VElement &e, int i) {
            e.moveWithBox(i * dx, i * dy);
            return true;
        },
        draw);
}

void VGraphic::editMoveLive(double dx, double dy, bool draw)
{
    // The simulation draws from the list: no edit while it runs.
    if (simulating)
        return;
    const auto isLive = [](const VElement *e) {
        return e->hasFlags(VElement::ACTIVE) && !e->hasFlags(VElement::DELETED);
    };
    const qsizetype count = elements.size();
    QList<VElement *> moved;
    for (qsizetype k = 0; k < count; ++k) {
        const VElement *source = elements.at(k);
        if (!isLive(source))
            continue;
        VElement *element = newEditElement(source);
        if (!element) {
            // Moving needs every element: after a failure nothing moves.
            qDeleteAll(moved);
            return;
        }
        element->moveWithBox(dx, dy);
        moved.append(element);
    }
    {
        VEditPainter painter(this, draw);
        for (qsizetype k = 0; k < count; ++k) {
            VElement *source = elements.at(k);
            if (!isLive(source))
                continue;
            if (source->hasFlags(VElement::VISIBLE))
                painter.erase(source);
            markEditDeleted(source);
        }
        for (VElement *element : std::as_const(moved)) {
            elements.append(element);
            painter.draw(element);
        }
    }
    finishEdit();
}

bool VGraphic::editText(VElement *text, const QString &newText, bool draw)
{
    if (!isEditable(text) || text->type != VElement::TEXT || newText.isEmpty())
        return false;
    VElement *element = newElement();
    if (!element)
        return false;
    element->setText(text->x1, text->y1, textFont, newText, textFlags & VElement::TEXTFLAGS,
                     textHeight, textAngle, textRadius, textLetterSpacing, textWordSpacing,
                     textLineDistance, text->layer);
    // The same text with the same layout (the dialog left as it was): nothing changes, no
    // step is made and the drawing stays unchanged. The layout is compared as the dialog
    // shows it: a text of another program's file may carry no alignment bit, where the
    // dialog gives back left.
    if (element->text == text->text
        && VElement::textLayoutFlags(element->flags) == VElement::textLayoutFlags(text->flags)
        && element->a2 == text->a2 && element->y2 == text->y2 && element->a1 == text->a1
        && element->cr == text->cr && element->x2 == text->x2 && element->cx == text->cx
        && element->cy == text->cy) {
        delete element;
        return false;
    }
    element->createdStep = nextUndoStep;
    {
        VEditPainter painter(this, draw);
        painter.erase(text);
        markEditDeleted(text);
        elements.append(element);
        painter.draw(element);
    }
    finishEdit();
    return true;
}

bool VGraphic::editRotate(int copies, float angle, float cx, float cy, bool draw)
{
    return editTransform(
        copies, false,
        [=](VElement &e, int i) {
            e.rotate(timesAngle(i, angle), cx, cy);
            return true;
        },
        draw);
}

bool VGraphic::editScale(int copies, float factor, float cx, float cy, bool draw, int *shrunk)
{
    int lost = 0;
    const bool changed = editTransform(
        copies, false,
        [&](VElement &e, int i) {
            // factor^i past the float range would leave the copy unscaled on its original,
            // and one that underflows to 0 would fold it onto the centre.
            const float power = float(std::pow(double(factor), i));
            if (!std::isfinite(power))
                return false;
            const bool sized = hasSize(e);
            if (power != 0.0f) {
                e.scale(power, cx, cy);
                if (!sized || hasSize(e))
                    return true;
            }
            if (sized)
                ++lost;
            return false;
        },
        draw);
    if (shrunk)
        *shrunk = lost;
    return changed;
}

bool VGraphic::editMirror(int copies, float x1, float y1, float x2, float y2, bool draw)
{
    // Every copy is the same image: a second one would lie on the first and be cut twice.
    return editTransform(
        std::min(copies, 1), false,
        [=](VElement &e, int) {
            e.mirror(x1, y1, x2, y2);
            return true;
        },
        draw);
}

bool VGraphic::editMoveRotate(int copies, float angle, double dx, double dy, float /*refX*/,
                              float /*refY*/, float cx, float cy, bool draw)
{
    return editTransform(
        copies, false,
        [=](VElement &e, int i) {
            const double ox = i * double(dx);
            const double oy = i * double(dy);
            e.move(ox, oy);
            e.rotate(timesAngle(i, angle), float(cx + ox), float(cy + oy));
            return true;
        },
        draw);
}

bool VGraphic::editRotateRotate(int copies, float angle1, float angle2, float c1x, float c1y,
                                float c2x, float c2y, bool draw)
{
    const double r = std::hypot(double(c2x) - c1x, double(c2y) - c1y);
    const double a0 = std::atan2(double(c2y) - c1y, double(c2x) - c1x);
    return editTransform(
        copies, false,
        [=](VElement &e, int i) {
            e.rotate(timesAngle(i, angle1), c1x, c1y);
            // The second centre turns with the first rotation.
            const double a = a0 + degToRad(timesAngle(i, angle1));
            e.rotate(timesAngle(i, angle2), float(c1x + r * std::cos(a)),
                     float(c1y + r * std::sin(a)));
            return true;
        },
        draw);
}

bool VGraphic::editDelete(bool draw)
{
    // The simulation draws from the list: no edit while it runs. With nothing tagged nothing
    // changes: no step.
    if (simulating || !hasTagged())
        return false;
    {
        VEditPainter painter(this, draw);
        for (VElement *element : std::as_const(elements)) {
            if (!isSelected(element, false))
                continue;
            painter.erase(element);
            markEditDeleted(element);
        }
    }
    finishEdit();
    return true;
}

bool VGraphic::editLayer(const QString &name, bool draw)
{
    // With nothing tagged no layer is made and no step opened.
    if (name.isEmpty() || simulating || !hasTagged())
        return false;
    // Layer names ignore letter case, as in files: "CUT" is the layer "cut" when there is
    // one. Elements that lie on it already change nothing: no step.
    const int existing = usedLayerAnyCase(name);
    const bool allThere = std::all_of(elements.cbegin(), elements.cend(), [&](const VElement *e) {
        return !isSelected(e, false) || (existing != 0 && e->layer == existing);
    });
    if (allThere)
        return false;
    int number = existing ? existing : addLayer(name);
    if (number == 0)
        number = fallbackLayer();
    {
        VEditPainter painter(this, draw);
        const qsizetype count = elements.size();
        for (qsizetype k = 0; k < count; ++k) {
            if (isSelected(elements.at(k), false))
                painter.erase(elements.at(k));
        }
        for (qsizetype k = 0; k < count; ++k) {
            VElement *source = elements.at(k);
            if (!isSelected(source, false))
                continue;
            VElement *element = newEditElement(source);
            if (!element)
                break;
            element->layer = quint8(number);
            element->clearFlags(VElement::TAGGED);
            // A hidden layer keeps its elements hidden.
            element->setFlags(VElement::VISIBLE, isLayerVisible(number));
            elements.append(element);
            painter.draw(element);
            markEditDeleted(source);
        }
    }
    finishEdit();
    return true;
}

bool VGraphic::editTextElements(bool draw)
{
    const auto isTaggedText = [](const VElement *element) {
        return element->type == VElement::TEXT && isSelected(element, false);
    };
    // The simulation draws from the list: no edit while it runs. Without a tagged text
    // nothing changes: no step.
    if (simulating || std::none_of(elements.cbegin(), elements.cend(), isTaggedText))
        return false;
    {
        VEditPainter painter(this, draw);
        const qsizetype count = elements.size();
        for (qsizetype k = 0; k < count; ++k) {
            const VElement *text = elements.at(k);
            if (isTaggedText(text))
                painter.erase(text);
        }
        for (qsizetype k = 0; k < count; ++k) {
            VElement *text = elements.at(k);
            if (!isTaggedText(text))
                continue;
            const qsizetype first = elements.size();
            textToElements(text, true, false, nullptr, false, nullptr, nullptr, nullptr, nullptr,
                           true, false);
            for (qsizetype s = first; s < elements.size(); ++s)
                painter.draw(elements.at(s));
            markEditDeleted(text);
        }
    }
    finishEdit();
    return true;
}
