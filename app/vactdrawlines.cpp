/*
 * Carries the point, line, rectangle, parallel, bisector and tangent commands one step further for
 * each VEventCode the document routes to them. The step is kept in graphic->actionStep: Begin sets
 * step 1, left releases take a point or a picked element and advance or finish, mouse moves
 * refresh the marker or a preview, and right releases step back or end the command. The two-point
 * commands share runTwoPoints, which TwoPoints configures with callbacks that make the elements or
 * refuse the second point. Picked points and elements persist between events in m_lines, while
 * typed distances and lengths come from values() for the whole run.
 */
#include "app/vactdraw.h"

#include "app/vactdrawsupport.h"
#include "app/vsnap.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "core/vmath.h"
#include "core/vpointbehavior.h"

#include <QCursor>

#include <functional>

// The construction commands that make points and lines.

using namespace VDrawSteps;

namespace {

// Hint texts: what the left button does at a step, and the command's name.
constexpr int HintPoint = 269;
constexpr int HintLineStart = 271;
constexpr int HintLineEnd = 275;
constexpr int HintRectFirst = 272;
constexpr int HintRectSecond = 276;
constexpr int HintParallel = 273;
constexpr int HintBisectorFirst = 274;
constexpr int HintBisectorSecond = 277;
constexpr int HintTangentPoint = 278;
constexpr int HintTangentCircle = 279;
constexpr int HintTangent2First = 280;
constexpr int HintTangent2Second = 281;
// Why a second point was refused: it lies on the first; the corners share an x or a y.
constexpr int ReasonSamePoint = 712;
constexpr int ReasonFlatRect = 713;
constexpr int NamePoints = 21;
constexpr int NameLines = 22;
constexpr int NameRect = 23;
constexpr int NameParallel = 24;
constexpr int NameBisector = 25;
constexpr int NameTangent1 = 26;
constexpr int NameTangent2 = 27;
// Labels of the input panel's row.
constexpr int LabelDistance = 300;
constexpr int LabelLength = 301;

} // namespace

// Adds one point per left release at step 1 and stays at step 1, so points keep coming until a
// right release ends the command.
void VActDraw::pointsSingle(int code)
{
    VGraphic *graphic = currentGraphic();
    const int step = graphic->actionStep;
    switch (code) {
    case VEventCode::Begin:
        begin(graphic, true, HintPoint, NamePoints);
        break;
    case VEventCode::MouseMoved:
        if (step == 1)
            showMarker();
        break;
    case VEventCode::LeftReleased: {
        if (step != 1)
            break;
        float x = 0, y = 0;
        if (takePoint(&x, &y)) {
            drawAdded(graphic, graphic->addPoint(x, y, 0, true));
            // Reached only when a point was taken, so a release that yields no point leaves the
            // undo history as it was.
            graphic->startUndoStep();
        }
        // Shown again after every release, whether or not a point was taken.
        showMarker();
        break;
    }
    case VEventCode::RightReleased:
        if (step == 1)
            end(graphic, false);
        break;
    default:
        break;
    }
}

namespace {

// A command of two points: the first is kept, the second makes the element(s) with the
// preview of the given type running from the first to the mouse meanwhile.
struct TwoPoints
{
    int hintFirst;
    int hintSecond;
    int name;
    int previewType;
    // These point into the command's DrawState, so the first point outlives the event that took it
    // and the make and refusal callbacks read the same values.
    float *firstX;
    float *firstY;
    // Adds what the two points make; the command then is at the step it leaves.
    std::function<void(VGraphic *, float, float)> make;
    // Why the second point makes nothing (a language text), 0 when it makes something: the
    // click is then refused and the first point kept.
    std::function<int(float, float)> refusal;
};

// At step 1 a release stores the first point through firstX and firstY and moves to step 2. At
// step 2 each move previews from that point to the mouse, and a release asks refusal first and
// calls make only when it returns 0. The step after make is whatever make leaves, so a callback
// chooses between chaining and starting over.
void runTwoPoints(VGraphic *graphic, int code, const TwoPoints &c)
{
    const int step = graphic->actionStep;
    float x = 0, y = 0;
    switch (code) {
    case VEventCode::Begin:
        begin(graphic, true, c.hintFirst, c.name);
        break;
    case VEventCode::MouseMoved:
        if (step == 1)
            showMarker();
        else if (step == 2 && trackPoint(&x, &y))
            showPreview(graphic, graphic->setPreviewElement(c.previewType, *c.firstX,
                                                            *c.firstY, x, y, 0, false));
        break;
    case VEventCode::LeftReleased:
        if (step == 1) {
            if (takePoint(&x, &y)) {
                *c.firstX = x;
                *c.firstY = y;
                graphic->actionStep = 2;
                setFirstHint(c.hintSecond);
            }
        } else if (step == 2) {
            // Stays 0 when takePoint fails, so no reason is shown and only the marker is
            // refreshed.
            int reason = 0;
            if (takePoint(&x, &y)) {
                stopSnapper();
                reason = c.refusal(x, y);
                if (!reason) {
                    c.make(graphic, x, y);
                    graphic->startUndoStep();
                }
            }
            showMarker();
            // After the mark, which shows the coordinates: the word why stays.
            if (reason)
                showReason(reason);
        }
        break;
    case VEventCode::RightReleased:
        if (step == 1)
            end(graphic, false);
        else if (step == 2)
            stepBack(graphic, 1, c.hintFirst);
        break;
    default:
        break;
    }
}

} // namespace

// Draws a chain of lines. make never changes the step, so the command stays at step 2 and each new
// end becomes the next start. Clicks at (0,0), (10,0) and (10,5) add (0,0)-(10,0) and then
// (10,0)-(10,5).
void VActDraw::linesNormal(int code)
{
    DrawState &s = m_lines;
    runTwoPoints(currentGraphic(), code,
                 { HintLineStart, HintLineEnd, NameLines, VElement::LINE, &s.lineStartX,
                   &s.lineStartY, [&s](VGraphic *graphic, float x, float y) {
                       drawAdded(graphic,
                                 graphic->addLine(s.lineStartX, s.lineStartY, x, y, 0, true));
                       // The chain goes on from the end just made.
                       s.lineStartX = x;
                       s.lineStartY = y;
                   },
                   // A double click, which ends many a chain elsewhere, clicks one point twice.
                   [&s](float x, float y) {
                       // A refused click keeps the start point, so the chain continues from it.
                       return samePoint(s.lineStartX, s.lineStartY, x, y) ? ReasonSamePoint : 0;
                   } });
}

// The first corner and the second click span an axis-parallel rectangle. Corners (0,0) and (4,3)
// give (0,0)-(4,0), (4,0)-(4,3), (4,3)-(0,3) and (0,3)-(0,0), in that order around the rectangle.
void VActDraw::linesRect(int code)
{
    DrawState &s = m_lines;
    runTwoPoints(currentGraphic(), code,
                 { HintRectFirst, HintRectSecond, NameRect, VElement::RECT, &s.rectX, &s.rectY,
                   [&s](VGraphic *graphic, float x, float y) {
                       // Four lines, each drawn at once, undone together.
                       const float x1 = s.rectX;
                       const float y1 = s.rectY;
                       drawAdded(graphic, graphic->addLine(x1, y1, x, y1, 0, true));
                       drawAdded(graphic, graphic->addLine(x, y1, x, y, 0, true));
                       drawAdded(graphic, graphic->addLine(x, y, x1, y, 0, true));
                       drawAdded(graphic, graphic->addLine(x1, y, x1, y1, 0, true));
                       // Unlike the line chain, each rectangle needs a fresh first corner: the
                       // stored corner is cleared and the command returns to step 1.
                       s.rectX = VNoValue;
                       s.rectY = VNoValue;
                       graphic->actionStep = 1;
                       setFirstHint(HintRectFirst);
                   },
                   // Corners in one row or column would make lines of no length.
                   [&s](float x, float y) {
                       // With the first corner at (0,0), a click at (0,5) is refused because the x
                       // values match within tolerance.
                       return withinTolerance(s.rectX, x) || withinTolerance(s.rectY, y)
                           ? ReasonFlatRect
                           : 0;
                   } });
}

// Runs in one step. Each move arms the element nearest the mouse and previews its parallel, and a
// left release adds the parallel only when takeInput accepts the typed distance and the result
// carries the VISIBLE flag.
void VActDraw::linesPara(int code)
{
    VGraphic *graphic = currentGraphic();
    DrawState &s = m_lines;
    DrawValues &v = values();
    const int step = graphic->actionStep;
    // The parallel of the element under the mouse, on the mouse's side, at the typed distance.
    const auto compute = [&](VElement *found) {
        // A text that is not yet a valid number keeps the last distance, so the preview does not
        // jump while the user types.
        v.parallelDistance = inputValue(0, v.parallelDistance);
        s.parallel.reset();
        found->getParallel(&s.parallel, mouseX(graphic), mouseY(graphic), v.parallelDistance);
    };
    switch (code) {
    case VEventCode::Begin:
        graphic->actionStep = 1;
        useDrawCursor(graphic);
        armNextElement(graphic);
        setHints(HintParallel, NameParallel);
        showInput(graphic, LabelDistance, v.parallelDistance);
        break;
    case VEventCode::MouseMoved:
        if (step != 1)
            break;
        armNextElement(graphic);
        if (VElement *found = foundElement(graphic)) {
            compute(found);
            showPreview(graphic, graphic->setPreviewElementFrom(&s.parallel));
        }
        break;
    case VEventCode::LeftReleased:
        // A refused text ends the release here; per takeInput, the row is then asked again.
        if (step != 1 || !takeInput(0, &v.parallelDistance))
            break;
        if (VElement *found = foundElement(graphic)) {
            compute(found);
            if (s.parallel.hasFlags(VElement::VISIBLE)) {
                addOne(graphic, &s.parallel);
                // The highlight and the preview go to the element now nearest the mouse,
                // usually the new parallel: the next one lies at the same distance.
                graphic->behaviorSnapNextElement(VEventCode::MouseMoved);
                // Re-entering with MouseMoved at step 1 computes the next preview at once, without
                // waiting for the mouse to move.
                linesPara(VEventCode::MouseMoved);
            }
        }
        break;
    case VEventCode::RightReleased:
        // True empties and hides the input panel that Begin showed.
        if (step == 1)
            end(graphic, true);
        break;
    default:
        break;
    }
}

// Step 1 picks the first line and keeps a pointer to it. Step 2 previews the bisector between that
// line and any other line under the mouse, and a release adds it at the typed length and returns
// to step 1 for a new pair.
void VActDraw::linesBisector(int code)
{
    VGraphic *graphic = currentGraphic();
    DrawState &s = m_lines;
    DrawValues &v = values();
    const int step = graphic->actionStep;
    // A first line that went away counts as none.
    VElement *first = shownElement(graphic, s.bisectorFirstLine);
    const auto compute = [&](VElement *found) {
        v.bisectorLength = inputValue(0, v.bisectorLength);
        s.bisector.reset();
        found->getBisector(&s.bisector, first, mouseX(graphic), mouseY(graphic), v.bisectorLength);
    };
    const auto restart = [&] {
        stopSnapper();
        graphic->actionStep = 1;
        armNextElement(graphic, VElement::LINE);
        graphic->behaviorSnapNextElement(VEventCode::MouseMoved);
        setFirstHint(HintBisectorFirst);
    };
    // If the first line went away during step 2, any event except Begin goes back to step 1, and
    // that event itself is dropped.
    if (step == 2 && !first && code != VEventCode::Begin) {
        restart();
        return;
    }
    switch (code) {
    case VEventCode::Begin:
        graphic->actionStep = 1;
        useDrawCursor(graphic);
        armNextElement(graphic, VElement::LINE);
        setHints(HintBisectorFirst, NameBisector);
        showInput(graphic, LabelLength, v.bisectorLength);
        break;
    case VEventCode::MouseMoved:
        if (step == 1) {
            armNextElement(graphic, VElement::LINE);
        } else if (step == 2) {
            // Passing first as exclude stops the first line from being highlighted as the second
            // pick.
            armNextElement(graphic, VElement::LINE, first);
            if (VElement *found = foundElement(graphic); found && found != first) {
                compute(found);
                showPreview(graphic, graphic->setPreviewElementFrom(&s.bisector));
            }
        }
        break;
    case VEventCode::LeftReleased:
        if (step == 1) {
            if (VElement *found = foundElement(graphic)) {
                s.bisectorFirstLine = found;
                graphic->actionStep = 2;
                setFirstHint(HintBisectorSecond);
            }
        } else if (step == 2) {
            VElement *found = foundElement(graphic);
            // The short circuit reads the typed length only when a valid second line is under the
            // mouse, so a refused text is reported only then.
            if (found && found != first && takeInput(0, &v.bisectorLength)) {
                compute(found);
                if (s.bisector.hasFlags(VElement::VISIBLE)) {
                    addOne(graphic, &s.bisector);
                    graphic->actionStep = 1;
                    // Re-entered at step 1, this arms line picking again before the snapper
                    // highlights the next element.
                    linesBisector(VEventCode::MouseMoved);
                    graphic->behaviorSnapNextElement(VEventCode::MouseMoved);
                    setFirstHint(HintBisectorFirst);
                }
            }
        }
        break;
    case VEventCode::RightReleased:
        if (step == 1)
            end(graphic, true);
        else if (step == 2)
            restart();
        break;
    default:
        break;
    }
}

// Step 1 takes a point and step 2 previews the tangent from that point to the circular element
// under the mouse. A left release adds the tangent when it is VISIBLE and goes back to step 1 for
// a new point.
void VActDraw::linesTan1(int code)
{
    VGraphic *graphic = currentGraphic();
    DrawState &s = m_lines;
    const int step = graphic->actionStep;
    const auto compute = [&](VElement *found) {
        s.tangent.reset();
        found->getTangent1(&s.tangent, s.tangentX, s.tangentY, mouseX(graphic), mouseY(graphic));
    };
    // Returns to step 1, refreshes the marker through a MouseMoved pass and re-highlights, so the
    // next point can be taken at once.
    const auto again = [&] {
        graphic->actionStep = 1;
        linesTan1(VEventCode::MouseMoved);
        graphic->behaviorSnapNextElement(VEventCode::MouseMoved);
        setFirstHint(HintTangentPoint);
    };
    switch (code) {
    case VEventCode::Begin:
        begin(graphic, true, HintTangentPoint, NameTangent1);
        break;
    case VEventCode::MouseMoved:
        if (step == 1) {
            showMarker();
        } else if (step == 2) {
            armNextElement(graphic, VElement::GROUP_CIRCULAR);
            if (VElement *found = foundElement(graphic)) {
                compute(found);
                showPreview(graphic, graphic->setPreviewElementFrom(&s.tangent));
            }
        }
        break;
    case VEventCode::LeftReleased:
        if (step == 1) {
            float x = 0, y = 0;
            if (takePoint(&x, &y)) {
                s.tangentX = x;
                s.tangentY = y;
                graphic->actionStep = 2;
                setFirstHint(HintTangentCircle);
            }
        } else if (step == 2) {
            if (VElement *found = foundElement(graphic)) {
                compute(found);
                if (s.tangent.hasFlags(VElement::VISIBLE)) {
                    addOne(graphic, &s.tangent);
                    again();
                }
            }
        }
        break;
    case VEventCode::RightReleased:
        if (step == 1) {
            end(graphic, false);
        } else if (step == 2) {
            // The snapper is stopped here, but not after a successful add, because addOne already
            // stops it.
            stopSnapper();
            again();
        }
        break;
    default:
        break;
    }
}

// Step 1 picks a first circular element and step 2 previews the tangent between it and the
// circular element under the mouse. A release that yields a VISIBLE tangent adds it and goes back
// to step 1.
void VActDraw::linesTan2(int code)
{
    VGraphic *graphic = currentGraphic();
    DrawState &s = m_lines;
    const int step = graphic->actionStep;
    // May be null; a left release then does nothing at either step.
    VSnap *snap = currentSnap();
    const auto compute = [&](VElement *found) {
        s.tangent2.reset();
        found->getTangent2(&s.tangent2, &s.firstCircle, mouseX(graphic), mouseY(graphic));
    };
    const auto again = [&] {
        graphic->actionStep = 1;
        linesTan2(VEventCode::MouseMoved);
        graphic->behaviorSnapNextElement(VEventCode::MouseMoved);
        setFirstHint(HintTangent2First);
    };
    switch (code) {
    case VEventCode::Begin:
        armNextElement(graphic);
        graphic->actionStep = 1;
        useDrawCursor(graphic);
        setHints(HintTangent2First, NameTangent2);
        break;
    case VEventCode::MouseMoved:
        if (step == 1) {
            armNextElement(graphic, VElement::GROUP_CIRCULAR);
            if (snap)
                snap->snapToElement(true, VElement::GROUP_ALL, nullptr);
        } else if (step == 2) {
            armNextElement(graphic, VElement::GROUP_CIRCULAR);
            if (VElement *found = foundElement(graphic)) {
                compute(found);
                showPreview(graphic, graphic->setPreviewElementFrom(&s.tangent2));
            }
        }
        break;
    case VEventCode::LeftReleased:
        if (!snap)
            break;
        if (step == 1) {
            // The release snaps again to a circular element before reading the found element, so
            // the pick matches where the button was released.
            if (snap->snapToElement(true, VElement::GROUP_CIRCULAR, nullptr)) {
                if (VElement *found = foundElement(graphic)) {
                    // Only the geometry is copied, so step 2 does not depend on the first element
                    // still existing.
                    s.firstCircle.copyGeometryFrom(found);
                    graphic->actionStep = 2;
                    setFirstHint(HintTangent2Second);
                }
            }
        } else if (step == 2) {
            // Passes the stored copy of the first circle to the snap for the second pick.
            if (snap->snapToElement(true, VElement::GROUP_CIRCULAR, &s.firstCircle)) {
                if (VElement *found = foundElement(graphic)) {
                    compute(found);
                    if (s.tangent2.hasFlags(VElement::VISIBLE)) {
                        addOne(graphic, &s.tangent2);
                        again();
                    }
                }
            }
        }
        break;
    case VEventCode::RightReleased:
        if (step == 1) {
            end(graphic, false);
        } else if (step == 2) {
            stopSnapper();
            again();
        }
        break;
    default:
        break;
    }
}
