/*
 * Runs the tagging commands: serveEvent routes by behaviour number. Element, contour and layer go
 * to pickCommand, which on a left release flips the tag state of the element the snapper
 * highlights. The two window and two fence behaviours go to twoPointCommand, which collects two
 * snapped points, previews a rectangle or a line between them and then calls tagRange or
 * tagInters. In both paths actionStep 1 waits for a pick or a first point and 2 for the second
 * point. A right release steps back from 2 to 1 and ends the command from 1.
 */
#include "app/vacttag.h"

#include "app/vappwin.h"
#include "app/vsnap.h"
#include "core/velement.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "core/vmath.h"
#include "core/vpointbehavior.h"

#include <QCursor>

namespace {

// Hints of each command: the first input, the second (window and fence) and its name.
struct TagTexts
{
    int first;
    int second;
    int name;
};

// Behaviours with one input have 0 as their second hint. BehaviorLayer and any unlisted number
// fall to the default triple; for example BehaviorTagRange gives first 345, second 346 and name
// 338.
TagTexts textsOf(int behavior)
{
    switch (behavior) {
    case VActTag::BehaviorElement:
        return { 343, 0, 335 };
    case VActTag::BehaviorContour:
        return { 344, 0, 336 };
    case VActTag::BehaviorUntagRange:
        return { 345, 346, 337 };
    case VActTag::BehaviorTagRange:
        return { 345, 346, 338 };
    case VActTag::BehaviorUntagInters:
        return { 347, 348, 339 };
    case VActTag::BehaviorTagInters:
        return { 347, 348, 340 };
    default:
        return { 349, 0, 342 };
    }
}

bool isWindow(int behavior)
{
    // Only the two range behaviours are windows; twoPointCommand treats the intersection
    // behaviours as fences.
    return behavior == VActTag::BehaviorUntagRange || behavior == VActTag::BehaviorTagRange;
}

bool tags(int behavior)
{
    // Decides the tag flag passed on: for example BehaviorUntagInters gives false, so tagInters
    // untags.
    return behavior == VActTag::BehaviorTagRange || behavior == VActTag::BehaviorTagInters;
}

// The element the snapper found last, when it still is a shown element of the graphic.
VElement *pickedElement(VGraphic *graphic, VSnap *snap)
{
    VElement *element = snap ? snap->foundElement() : nullptr;
    // A find left over from another drawing, or a hidden element, is ignored, so the release does
    // nothing.
    if (!element || element->graphic != graphic || !element->hasFlags(VElement::VISIBLE))
        return nullptr;
    return element;
}

} // namespace

VActTag::VActTag() = default;

VActTag::~VActTag() = default;

float VActTag::firstX() const
{
    return m_first.x;
}

float VActTag::firstY() const
{
    return m_first.y;
}

void VActTag::serveEvent(int behavior, int code)
{
    switch (behavior) {
    case BehaviorElement:
    case BehaviorContour:
    case BehaviorLayer:
        pickCommand(behavior, code);
        break;
    case BehaviorUntagRange:
    case BehaviorTagRange:
    case BehaviorUntagInters:
    case BehaviorTagInters:
        twoPointCommand(behavior, code);
        break;
    default:
        break;
    }
}

void VActTag::pickCommand(int behavior, int code)
{
    VGraphic *graphic = currentGraphic();
    if (!graphic)
        return;
    switch (code) {
    case VEventCode::Begin:
        graphic->actionStep = 1;
        // The element nearest to the mouse is highlighted while the mouse moves.
        graphic->setBehavior(VPointBehavior::SnapNextElement);
        showHints(textsOf(behavior).first, textsOf(behavior).name);
        break;
    case VEventCode::MouseMoved:
        // The behaviour ends itself after each search.
        if (graphic->actionStep == 1)
            graphic->setBehavior(VPointBehavior::SnapNextElement);
        break;
    case VEventCode::LeftReleased: {
        VElement *element
            = graphic->actionStep == 1 ? pickedElement(graphic, currentSnap()) : nullptr;
        if (!element)
            break;
        // The picked element's own state decides, for its contour and layer too.
        const bool tag = !element->hasFlags(VElement::TAGGED);
        if (behavior == BehaviorElement)
            element->setFlags(VElement::TAGGED, tag);
        else if (behavior == BehaviorContour)
            graphic->tagContour(element, tag, true);
        else
            graphic->tagLayer(element->layer, tag, true);
        graphic->drawElement(element);
        break;
    }
    case VEventCode::RightReleased:
        if (graphic->actionStep == 1)
            endCommand(graphic);
        break;
    default:
        break;
    }
}

void VActTag::twoPointCommand(int behavior, int code)
{
    VGraphic *graphic = currentGraphic();
    VSnap *snap = currentSnap();
    // Every event is dropped without both a graphic and a snapper.
    if (!graphic || !snap)
        return;
    FirstPoint &first = m_first;
    // The point stays VNoValue unless snapPoint fills it.
    float x = VNoValue;
    float y = VNoValue;
    switch (code) {
    case VEventCode::Begin:
        VAppWin::getAppWin()->changeMenu(VAppWin::SnapPanel, false);
        graphic->setBehavior(VPointBehavior::FreePoint);
        graphic->actionStep = 1;
        if (QCursor *cursor = VAppWin::getAppWin()->drawCursor)
            graphic->setCursor(*cursor);
        showHints(textsOf(behavior).first, textsOf(behavior).name);
        break;
    case VEventCode::MouseMoved:
        // The preview needs step 2 and a successful snap; it runs from the stored first point to
        // the snapped mouse point.
        if (!snap->snapPoint(&x, &y, false) || graphic->actionStep != 2)
            break;
        if (graphic->setPreviewElement(isWindow(behavior) ? VElement::RECT : VElement::LINE,
                                       first.x, first.y, x, y, 0, false))
            graphic->drawPreviewElement(true, false);
        break;
    case VEventCode::LeftReleased:
        // The snapped first point is kept in m_first and the hint asks for the second input.
        if (graphic->actionStep == 1) {
            if (!snap->snapPoint(&x, &y, true))
                break;
            first.x = x;
            first.y = y;
            graphic->actionStep = 2;
            showHint1(textsOf(behavior).second);
            break;
        }
        if (graphic->actionStep != 2)
            break;
        // When the second point fails to snap, step 2 and the first point remain, so the user can
        // click again.
        if (snap->snapPoint(&x, &y, true)) {
            // Stopping takes the preview away before the changed elements are drawn.
            snap->stop();
            if (isWindow(behavior))
                graphic->tagRange(first.x, first.y, x, y, tags(behavior), true, false);
            else
                graphic->tagInters(first.x, first.y, x, y, tags(behavior), true);
            // The first point goes back to VNoValue, so firstX and firstY report none, and the
            // command waits for the next window or fence instead of ending.
            first = FirstPoint();
            graphic->actionStep = 1;
            showHint1(textsOf(behavior).first);
        }
        // The mark is back for the next window or fence.
        snap->snapPoint(nullptr, nullptr, false);
        break;
    case VEventCode::RightReleased:
        if (graphic->actionStep == 2) {
            // Only the first point goes; the command waits for a new one.
            snap->stop();
            graphic->actionStep = 1;
            snap->snapPoint(nullptr, nullptr, false);
            showHint1(textsOf(behavior).first);
        } else if (graphic->actionStep == 1) {
            endCommand(graphic);
        }
        break;
    default:
        break;
    }
}
