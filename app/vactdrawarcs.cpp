/*
 * Carries the arc, three-point arc, circle and text commands through the events their document
 * routes to them, one step per click. Each method reads its step from actionStep. A mouse move
 * shows the marker or a preview built from the points kept so far, a left click takes a snapped
 * point and moves on, and a right click goes back one step or, at step 1, ends the command. The
 * points, angles and text kept between events sit in m_arcs, which all four commands share. A
 * finished element is added, drawn through drawAdded and followed by startUndoStep, and then the
 * command waits at step 1 for the next one; a click that would make no element is refused with a
 * reason and the step stays.
 */
#include "app/vactdraw.h"

#include "app/vactdrawsupport.h"
#include "app/vappwin.h"
#include "app/vsnap.h"
#include "core/varcends.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "core/vmath.h"
#include "core/vpointbehavior.h"
#include "widgets/vfontdialog.h"
#include "widgets/vinputpanel.h"

#include <QPixmap>

#include <cmath>

// The construction commands that make arcs, circles and texts.

using namespace VDrawSteps;

namespace {

// Text numbers of the hints; setFirstHint shows each one when a command moves to the step that
// waits for that click.
constexpr int HintCentre = 282;
constexpr int HintRadius = 283;
constexpr int HintStartAngle = 284;
constexpr int HintEndAngle = 285;
constexpr int HintArcFirst = 286;
constexpr int HintArcSecond = 287;
constexpr int HintArcThird = 288;
constexpr int HintText = 323;
// Why a click was refused: it lies on the point before (no radius, no chord), on the arc's
// start, or on the line through the two points before.
constexpr int ReasonSamePoint = 712;
constexpr int ReasonEndOnStart = 714;
constexpr int ReasonInLine = 715;
// Text numbers passed to begin as its third hint, one for each command.
constexpr int NameArcCRAA = 28;
constexpr int NameArcPPP = 29;
constexpr int NameCircle = 302;
constexpr int NameText = 324;
// The direction group of the input panel and its two buttons' tips.
constexpr int TitleDirection = 303;
constexpr int TipClockwise = 304;
constexpr int TipCounterClockwise = 305;
// The step-3 preview shows this much of the arc from the clicked angle.
constexpr double PreviewSweep = 45.0;
// A click this near the circle is the arc's end itself.
constexpr double OnCircle = double(VTolerance);

// Direction from the centre to the point in degrees, [0, 360), in double.
double angleTo(double cx, double cy, double x, double y)
{
    // Example: centre (0, 0) and point (0, -5) give an atan2 of -90 degrees, which is brought into
    // the range as 270.
    return correctAngleExact(radToDeg(std::atan2(y - cy, x - cx)));
}

// A refused click: the mark goes on with the mouse, and the word why stays in the panel.
void refuse(int reason)
{
    showMarker();
    showReason(reason);
}

// A click on the point before makes nothing: refused.
bool refusedOn(double x, double y, float clickX, float clickY, int reason = ReasonSamePoint)
{
    // samePoint decides in float; when the click is not on the point, nothing is shown and the
    // caller goes on.
    if (!samePoint(float(x), float(y), clickX, clickY))
        return false;
    refuse(reason);
    return true;
}

bool clockwiseChosen()
{
    VInputPanel *input = VAction::inputPanel();
    // Radio button 1 is the clockwise one added at arcsCRAA's Begin; with no input panel the
    // direction is counter-clockwise.
    return input && input->isRadioChecked(1) > 0;
}

// The arc of the clicks: its ends are the clicks themselves where these lie on its circle.
void addClickedArc(VGraphic *graphic, const ArcState &a, float endX, float endY)
{
    // Example: with centre (0, 0) and radius 10, a start click at (10, 0) lies on the circle and
    // becomes x1, y1 exactly as clicked. A start click at (20, 0) gave only the angle, so the arc
    // keeps its own start.
    const int index = graphic->addArc(a.centreX, a.centreY, a.radius, a.startAngle, a.endAngle,
                                      a.clockwise, 0, true);
    if (index >= 0) {
        VElement *arc = graphic->elements.at(index);
        const auto onCircle = [&](float x, float y) {
            return std::fabs(std::hypot(double(x) - a.centreX, double(y) - a.centreY) - a.radius)
                <= OnCircle;
        };
        if (onCircle(a.startX, a.startY)) {
            arc->x1 = a.startX;
            arc->y1 = a.startY;
        }
        if (onCircle(endX, endY)) {
            arc->x2 = endX;
            arc->y2 = endY;
        }
    }
    // drawAdded skips a negative index, and startUndoStep runs whether or not the arc was added.
    drawAdded(graphic, index);
    graphic->startUndoStep();
}

} // namespace

void VActDraw::arcsCRAA(int code)
{
    VGraphic *graphic = currentGraphic();
    ArcState &a = m_arcs;
    // The step is read once, so a branch below that sets actionStep does not fall into the next
    // step's branch on the same event.
    const int step = graphic->actionStep;
    float x = 0, y = 0;
    switch (code) {
    case VEventCode::Begin: {
        begin(graphic, true, HintCentre, NameArcCRAA);
        if (VInputPanel *input = inputPanel()) {
            input->reset();
            input->setGraphic(graphic);
            input->addButtonGroup(text(TitleDirection));
            input->addRadioButton(QPixmap(QStringLiteral(":/resources/arcccw.xpm")),
                                  text(TipCounterClockwise), 0, 2);
            input->addRadioButton(QPixmap(QStringLiteral(":/resources/arccw.xpm")),
                                  text(TipClockwise), 1, 2);
            input->arrangeRows();
            input->show();
            // a.clockwise lives in this VActDraw's m_arcs, so the direction last used in this
            // document is the one checked at the next begin.
            input->setRadioChecked(a.clockwise ? 1 : 0);
        }
        break;
    }
    case VEventCode::MouseMoved:
        if (step == 1) {
            showMarker();
        } else if (step == 2) {
            // Step 2 previews the whole circle whose radius runs from the centre to the mouse.
            if (trackPoint(&x, &y))
                showPreview(graphic, graphic->setPreviewElement(
                                         VElement::CIRCLE, float(a.centreX), float(a.centreY),
                                         float(std::hypot(x - a.centreX, y - a.centreY)), 0, 360,
                                         false));
        } else if (step == 3 || step == 4) {
            // The direction is read on every move, so switching the radio button changes the
            // preview at once.
            a.clockwise = clockwiseChosen();
            if (trackPoint(&x, &y)) {
                const double angle = angleTo(a.centreX, a.centreY, x, y);
                const double start = step == 3 ? angle : a.startAngle;
                // Step 3 previews an arc of PreviewSweep starting at the mouse angle; step 4 fixes
                // the start and ends the arc at the mouse. Example: clockwise, with the mouse at
                // 30 degrees in step 3, the start is 30 and the end is 30 - 45 = -15, corrected to
                // 345.
                const double end = step == 4 ? angle
                                             : correctAngleExact(a.clockwise ? angle - PreviewSweep
                                                                             : angle + PreviewSweep);
                VElement arc;
                arc.setArc(VPointD { a.centreX, a.centreY }, a.radius, start, end, a.clockwise, 0);
                showPreview(graphic, graphic->setPreviewElementFrom(&arc));
            }
        }
        break;
    case VEventCode::LeftReleased:
        // With no snapped point the click is ignored and the step stays.
        if (!takePoint(&x, &y))
            break;
        if (step == 1) {
            a.centreX = x;
            a.centreY = y;
            graphic->actionStep = 2;
            setFirstHint(HintRadius);
        } else if (step == 2) {
            stopSnapper();
            // A radius of zero is refused, and the command waits at step 2 for another click.
            if (refusedOn(a.centreX, a.centreY, x, y))
                break;
            a.radius = std::hypot(x - a.centreX, y - a.centreY);
            graphic->actionStep = 3;
            setFirstHint(HintStartAngle);
            showMarker();
        } else if (step == 3) {
            stopSnapper();
            a.startAngle = angleTo(a.centreX, a.centreY, x, y);
            // The click is kept beside its angle so that addClickedArc can use it as the exact
            // start.
            a.startX = x;
            a.startY = y;
            graphic->actionStep = 4;
            setFirstHint(HintEndAngle);
            showMarker();
        } else if (step == 4) {
            stopSnapper();
            // The end on the start would make an arc of no length (or, read back, a circle).
            const VPointD start = pointOnCircle(a.centreX, a.centreY, a.radius, a.startAngle);
            const VPointD end = pointOnCircle(a.centreX, a.centreY, a.radius,
                                              angleTo(a.centreX, a.centreY, x, y));
            if (refusedOn(start.x, start.y, float(end.x), float(end.y), ReasonEndOnStart))
                break;
            a.endAngle = angleTo(a.centreX, a.centreY, x, y);
            // The direction at the click decides, whatever the last mouse move read.
            a.clockwise = clockwiseChosen();
            addClickedArc(graphic, a, x, y);
            // Back to step 1 for the next arc; the last centre, radius and angles stay in m_arcs
            // until they are overwritten.
            graphic->actionStep = 1;
            setFirstHint(HintCentre);
            showMarker();
        }
        break;
    case VEventCode::RightReleased:
        // At step 1 the command ends and, because true is passed, the direction panel is reset and
        // hidden; at later steps it goes back one step.
        if (step == 1)
            end(graphic, true);
        else if (step == 2)
            stepBack(graphic, 1, HintCentre);
        else if (step == 3)
            stepBack(graphic, 2, HintRadius);
        else if (step == 4)
            stepBack(graphic, 3, HintStartAngle);
        break;
    default:
        break;
    }
}

void VActDraw::arcsPPP(int code)
{
    VGraphic *graphic = currentGraphic();
    ArcState &a = m_arcs;
    const int step = graphic->actionStep;
    float x = 0, y = 0;
    switch (code) {
    case VEventCode::Begin:
        begin(graphic, true, HintArcFirst, NameArcPPP);
        break;
    case VEventCode::MouseMoved:
        if (step == 1 || step == 2) {
            showMarker();
        } else if (step == 3 && trackPoint(&x, &y)) {
            VElement arc;
            arc.setArcPPP(a.pppX[0], a.pppY[0], a.pppX[1], a.pppY[1], x, y, 0);
            showPreview(graphic, graphic->setPreviewElementFrom(&arc));
        }
        break;
    case VEventCode::LeftReleased:
        if (!takePoint(&x, &y))
            break;
        // A second click on the first point is refused and leaves the command at step 2.
        if (step == 2 && refusedOn(a.pppX[0], a.pppY[0], x, y)) {
            // The first point stays.
        } else if (step == 1 || step == 2) {
            // Step 1 fills index 0 and step 2 fills index 1 of pppX and pppY.
            a.pppX[step - 1] = x;
            a.pppY[step - 1] = y;
            graphic->actionStep = step + 1;
            setFirstHint(step == 1 ? HintArcSecond : HintArcThird);
        } else if (step == 3) {
            stopSnapper();
            const int index
                = graphic->addArcPPP(a.pppX[0], a.pppY[0], a.pppX[1], a.pppY[1], x, y, 0, true);
            // A negative index means no arc. Example: with kept points (0, 0) and (10, 0) and a
            // click at (20, 0), neither kept point is hit, so the reason given is ReasonInLine.
            if (index < 0) {
                // On a point before, or on the line through them: no arc, the points stay.
                refuse(samePoint(a.pppX[0], a.pppY[0], x, y) || samePoint(a.pppX[1], a.pppY[1], x, y)
                           ? ReasonSamePoint
                           : ReasonInLine);
                break;
            }
            drawAdded(graphic, index);
            graphic->startUndoStep();
            graphic->actionStep = 1;
            setFirstHint(HintArcFirst);
            showMarker();
        }
        break;
    case VEventCode::RightReleased:
        if (step == 1)
            end(graphic, false);
        else if (step == 2)
            stepBack(graphic, 1, HintArcFirst);
        else if (step == 3)
            stepBack(graphic, 2, HintArcSecond);
        break;
    default:
        break;
    }
}

void VActDraw::circlesCR(int code)
{
    VGraphic *graphic = currentGraphic();
    ArcState &a = m_arcs;
    const int step = graphic->actionStep;
    float x = 0, y = 0;
    switch (code) {
    case VEventCode::Begin:
        begin(graphic, true, HintCentre, NameCircle);
        break;
    case VEventCode::MouseMoved:
        // The circle keeps its centre in circleX and circleY, apart from the arc command's centre.
        if (step == 1)
            showMarker();
        else if (step == 2 && trackPoint(&x, &y))
            showPreview(graphic, graphic->setPreviewElement(
                                     VElement::CIRCLE, float(a.circleX), float(a.circleY),
                                     float(std::hypot(x - a.circleX, y - a.circleY)), 0, 360,
                                     false));
        break;
    case VEventCode::LeftReleased:
        if (!takePoint(&x, &y))
            break;
        if (step == 1) {
            a.circleX = x;
            a.circleY = y;
            graphic->actionStep = 2;
            setFirstHint(HintRadius);
        } else if (step == 2) {
            stopSnapper();
            // A click on the centre would give a radius of zero, so it is refused.
            if (refusedOn(a.circleX, a.circleY, x, y))
                break;
            // The distance from centre to click is the radius, and the circle is added with angles
            // 0 to 360.
            drawAdded(graphic, graphic->addCircle(a.circleX, a.circleY,
                                                  std::hypot(x - a.circleX, y - a.circleY), 0,
                                                  360, false, 0, true));
            graphic->startUndoStep();
            graphic->actionStep = 1;
            setFirstHint(HintCentre);
            showMarker();
        }
        break;
    case VEventCode::RightReleased:
        if (step == 1)
            end(graphic, false);
        else if (step == 2)
            stepBack(graphic, 1, HintCentre);
        break;
    default:
        break;
    }
}

void VActDraw::textsNormal(int code)
{
    VGraphic *graphic = currentGraphic();
    ArcState &a = m_arcs;
    const int step = graphic->actionStep;
    float x = 0, y = 0;
    // The font and the layout settings are read from the document at each click; only the text
    // itself comes from m_arcs.
    const auto addText = [&](float tx, float ty) {
        return graphic->addText(tx, ty, graphic->textFont, a.text, graphic->textFlags,
                                graphic->textHeight, graphic->textAngle, graphic->textRadius,
                                graphic->textLetterSpacing, graphic->textWordSpacing,
                                graphic->textLineDistance, 0, true);
    };
    switch (code) {
    case VEventCode::Begin: {
        VFontDialog dialog(graphic, VAppWin::getAppWin(), QStringLiteral("fontdialog"));
        // When the dialog is cancelled, the command is cleared without calling begin: no step, no
        // hints and no draw cursor.
        if (dialog.exec() != QDialog::Accepted) {
            graphic->setBehavior(VPointBehavior::None);
            graphic->actionStep = -1;
            graphic->action = -1;
            break;
        }
        a.text = dialog.text();
        // The box of the text laid out at the origin: the preview that follows the mouse.
        VElement sample(graphic);
        sample.setText(0, 0, graphic->textFont, a.text, graphic->textFlags, graphic->textHeight,
                       graphic->textAngle, graphic->textRadius, graphic->textLetterSpacing,
                       graphic->textWordSpacing, graphic->textLineDistance, 0);
        // Because the sample sits at (0, 0), its borders are offsets from the insertion point.
        sample.getBorders(&a.boxLeft, &a.boxBottom, &a.boxRight, &a.boxTop);
        begin(graphic, true, HintText, NameText);
        graphic->renderCanvas();
        break;
    }
    case VEventCode::MouseMoved:
        if (step == 1 && trackPoint(&x, &y))
            showPreview(graphic, graphic->setPreviewElement(VElement::RECT, x + a.boxLeft,
                                                            y + a.boxTop, x + a.boxRight,
                                                            y + a.boxBottom, 0, false));
        break;
    case VEventCode::LeftReleased:
        // The step stays at 1 after a text is placed, so each further left click places the same
        // text again until a right click ends the command.
        if (step == 1 && takePoint(&x, &y)) {
            stopSnapper();
            drawAdded(graphic, addText(x, y));
            graphic->startUndoStep();
        }
        break;
    case VEventCode::RightReleased:
        if (step == 1)
            end(graphic, false);
        break;
    default:
        break;
    }
}
