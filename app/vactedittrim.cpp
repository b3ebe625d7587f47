#include "app/vactedit.h"

#include "app/vactdrawsupport.h"
#include "app/vsnap.h"
#include "core/velement.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "core/vmath.h"
#include "core/vpointbehavior.h"

#include <algorithm>
#include <cmath>

// Trim, trim two, cut and stretch: commands on elements picked while they run.

using namespace VDrawSteps;

namespace {

// Hint texts: what the left button does at a step, and the command's name.
constexpr int HintTrimFirst = 391;
constexpr int HintTrimSecond = 392;
constexpr int HintTrim2First = 393;
constexpr int HintTrim2Second = 394;
constexpr int HintCutElement = 395;
constexpr int HintCutPoint = 396;
constexpr int HintStretchFirst = 397;
constexpr int HintStretchSecond = 398;
constexpr int HintBasePoint = 368;
constexpr int HintTargetPoint = 369;
constexpr int NameTrim = 357;
constexpr int NameTrim2 = 358;
constexpr int NameCut = 359;
constexpr int NameStretch = 360;
// Why a trim changed nothing.
constexpr int ReasonEndsThere = 932;

// Step 1 of a picking command: the next move highlights the nearest element of any type.
void pickFirst(VGraphic *graphic, int hint)
{
    stopSnapper();
    graphic->actionStep = 1;
    armNextElement(graphic);
    graphic->behaviorSnapNextElement(VEventCode::MouseMoved);
    setFirstHint(hint);
}

// The angle of the click about a circle that opens between two crossings; 0 otherwise.
float openingAngle(const VElement *element, const VActEdit::Corner &corner, float x, float y)
{
    if (element->type != VElement::CIRCLE || !corner.crossing)
        return 0.0f;
    return getAngle(element->cx, element->cy, x, y);
}

// A circle has no end to move: it is opened only between two crossings.
bool canTrim(const VElement *element, const VActEdit::Corner &corner)
{
    return element->type != VElement::CIRCLE || corner.crossing;
}

// The picked element (and with both the second one) ended at the corner, as one undo step.
// False when every picked element ends there already: nothing changed.
bool trimToCorner(VGraphic *graphic, VElement *first, float firstX, float firstY,
                  VElement *second, float secondX, float secondY, bool both,
                  const VActEdit::Corner &corner)
{
    const auto pick = [&](VElement *element, float clickX, float clickY) {
        return VGraphic::TrimPick { element,
                                     element->getSideOfPoint(clickX, clickY, corner.x, corner.y),
                                     openingAngle(element, corner, clickX, clickY) };
    };
    if (both)
        return graphic->editTrim({ pick(first, firstX, firstY), pick(second, secondX, secondY) },
                                 corner.x, corner.y, corner.otherX, corner.otherY, true);
    return graphic->editTrim({ pick(first, firstX, firstY) }, corner.x, corner.y, corner.otherX,
                             corner.otherY, true);
}

// Trim (both false) and trim two (both true) share their steps.
void trimCommand(VGraphic *graphic, int code, bool both, VActEdit::TrimPicks &s)
{
    const int hintFirst = both ? HintTrim2First : HintTrimFirst;
    const int step = graphic->actionStep;
    // A first element that went away counts as none.
    VElement *first = shownElement(graphic, s.first);
    if (step == 2 && !first && code != VEventCode::Begin) {
        s.first = nullptr;
        pickFirst(graphic, hintFirst);
        return;
    }
    switch (code) {
    case VEventCode::Begin:
        begin(graphic, false, hintFirst, both ? NameTrim2 : NameTrim);
        armNextElement(graphic);
        break;
    case VEventCode::MouseMoved:
        if (step == 1)
            armNextElement(graphic);
        else if (step == 2)
            armNextElement(graphic, VElement::GROUP_ALL, first);
        break;
    case VEventCode::LeftReleased:
        if (step == 1) {
            VElement *found = foundElement(graphic);
            if (!found)
                break;
            stopSnapper();
            s.first = found;
            s.firstX = mouseX(graphic);
            s.firstY = mouseY(graphic);
            graphic->setSnapFilter(VElement::GROUP_ALL, found);
            graphic->behaviorSnapNextElement(VEventCode::MouseMoved);
            graphic->actionStep = 2;
            setFirstHint(both ? HintTrim2Second : HintTrimSecond);
        } else if (step == 2) {
            VElement *second = foundElement(graphic);
            if (!second || second == first)
                break;
            graphic->behaviorSnapNextElement(VEventCode::MouseMoved);
            const float secondX = mouseX(graphic);
            const float secondY = mouseY(graphic);
            const float firstX = s.firstX;
            const float firstY = s.firstY;
            VActEdit::Corner corner;
            if (VActEdit::findCorner(first, second, secondX, secondY, false, &corner)
                && canTrim(first, corner) && (!both || canTrim(second, corner))) {
                stopSnapper();
                // Trimming replaces the picked elements: they are forgotten here.
                if (!trimToCorner(graphic, first, firstX, firstY, second, secondX, secondY, both,
                                  corner))
                    showReason(ReasonEndsThere);
            }
            s.first = nullptr;
            pickFirst(graphic, hintFirst);
        }
        break;
    case VEventCode::RightReleased:
        if (step == 1) {
            end(graphic, false);
        } else if (step == 2) {
            s.first = nullptr;
            pickFirst(graphic, hintFirst);
        }
        break;
    default:
        break;
    }
}

// A snapped point is a float pair: each coordinate lies within half a float step of the
// exact point, so it lies within sqrt(2) / 2 = 0.7071 steps of the element, 0.7072 with
// margin, on top of the tolerance.
float cutReach(float x, float y)
{
    const double magnitude = std::max(std::fabs(double(x)), std::fabs(double(y)));
    return float(double(VTolerance) + 0.7072 * floatStepAt(magnitude));
}

} // namespace

bool VActEdit::findCorner(const VElement *first, const VElement *second, float clickX, float clickY,
                          bool middle, Corner *corner)
{
    bool valid1 = false;
    bool valid2 = false;
    bool tangent = false;
    float x1 = VNoValue;
    float y1 = VNoValue;
    float x2 = VNoValue;
    float y2 = VNoValue;
    first->getIntersection(second, &valid1, &x1, &y1, &valid2, &x2, &y2, &tangent, false);
    *corner = Corner();
    if (valid1 && valid2 && !tangent) {
        // The crossing nearer to the second click; the first on equal distances.
        const bool swap = getDistance(x2, y2, clickX, clickY) < getDistance(x1, y1, clickX, clickY);
        corner->x = swap ? x2 : x1;
        corner->y = swap ? y2 : y1;
        corner->otherX = swap ? x1 : x2;
        corner->otherY = swap ? y1 : y2;
        corner->crossing = true;
        return true;
    }
    if (valid1 || valid2) {
        corner->x = valid1 ? x1 : x2;
        corner->y = valid1 ? y1 : y2;
        return true;
    }
    if (!middle)
        return false;
    bool valid = false;
    first->getMiddleBetween(second, &valid, &corner->x, &corner->y);
    return valid;
}

void VActEdit::editTrim(int code)
{
    trimCommand(currentGraphic(), code, false, m_trim);
}

void VActEdit::editTrim2(int code)
{
    trimCommand(currentGraphic(), code, true, m_trim);
}

void VActEdit::editCut(int code)
{
    VGraphic *graphic = currentGraphic();
    TrimPicks &s = m_trim;
    const int step = graphic->actionStep;
    VElement *element = shownElement(graphic, s.cut);
    if (step == 2 && !element && code != VEventCode::Begin) {
        s.cut = nullptr;
        pickFirst(graphic, HintCutElement);
        return;
    }
    switch (code) {
    case VEventCode::Begin:
        begin(graphic, true, HintCutElement, NameCut);
        armNextElement(graphic);
        break;
    case VEventCode::MouseMoved:
        if (step == 1)
            armNextElement(graphic);
        else if (step == 2)
            showMarker();
        break;
    case VEventCode::LeftReleased:
        if (step == 1) {
            VElement *found = foundElement(graphic);
            if (!found)
                break;
            stopSnapper();
            s.cut = found;
            // The cut point comes from the snap modes, not from the element under the mouse.
            graphic->setBehavior(VPointBehavior::None);
            graphic->actionStep = 2;
            setFirstHint(HintCutPoint);
            showMarker();
        } else if (step == 2) {
            float x = VNoValue;
            float y = VNoValue;
            if (!takePoint(&x, &y))
                break;
            stopSnapper();
            if (element->isNearEndpoint(x, y, cutReach(x, y)))
                graphic->editCut(element, x, y, true);
            s.cut = nullptr;
            pickFirst(graphic, HintCutElement);
        }
        break;
    case VEventCode::RightReleased:
        if (step == 1) {
            end(graphic, false);
        } else if (step == 2) {
            s.cut = nullptr;
            pickFirst(graphic, HintCutElement);
        }
        break;
    default:
        break;
    }
}

void VActEdit::editStretch(int code)
{
    VGraphic *graphic = currentGraphic();
    TrimPicks &s = m_trim;
    const int step = graphic->actionStep;
    float x = VNoValue;
    float y = VNoValue;
    switch (code) {
    case VEventCode::Begin:
        begin(graphic, true, HintStretchFirst, NameStretch);
        graphic->setBehavior(VPointBehavior::FreePoint);
        break;
    case VEventCode::MouseMoved:
        if (step == 2) {
            if (trackPoint(&x, &y))
                showPreview(graphic,
                            graphic->setPreviewElement(VElement::RECT, s.cornerX1, s.cornerY1, x, y,
                                                       0, false));
        } else {
            showMarker();
        }
        break;
    case VEventCode::LeftReleased:
        if (!takePoint(&x, &y)) {
            if (step > 1)
                showMarker();
            break;
        }
        if (step == 1) {
            s.cornerX1 = x;
            s.cornerY1 = y;
            graphic->actionStep = 2;
            setFirstHint(HintStretchSecond);
        } else if (step == 2) {
            stopSnapper();
            s.cornerX2 = x;
            s.cornerY2 = y;
            graphic->actionStep = 3;
            setFirstHint(HintBasePoint);
        } else if (step == 3) {
            stopSnapper();
            s.baseX = x;
            s.baseY = y;
            graphic->actionStep = 4;
            setFirstHint(HintTargetPoint);
        } else if (step == 4) {
            stopSnapper();
            // Only what the window takes moves; the displacement in double, rounded once.
            graphic->editStretchWindow(s.cornerX1, s.cornerY1, s.cornerX2, s.cornerY2,
                                       double(x) - double(s.baseX), double(y) - double(s.baseY),
                                       true);
            graphic->actionStep = 1;
            setFirstHint(HintStretchFirst);
        }
        if (step > 1)
            showMarker();
        break;
    case VEventCode::RightReleased:
        if (step == 1) {
            end(graphic, false);
        } else if (step > 1) {
            stopSnapper();
            graphic->actionStep = step - 1;
            const int hints[] = { HintStretchFirst, HintStretchSecond, HintBasePoint };
            setFirstHint(hints[step - 2]);
            showMarker();
        }
        break;
    default:
        break;
    }
}
