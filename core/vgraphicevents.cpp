#include "core/vgraphic.h"

#include "core/vcanvaspainter.h"
#include "core/velement.h"
#include "core/veventcode.h"
#include "core/vpainter.h"
#include "core/vpointbehavior.h"
#include "core/vshell.h"
#include "core/vsnapper.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cstdlib>

// Mouse and keys become event codes; the point behaviour of the view sees each code first,
// then the command object that runs the current command.

namespace {

// The rubber and the centred rectangle are one program-wide state, whichever document
// draws them.
struct RubberState
{
    int anchorX = 0;
    int anchorY = 0;
    int lastX = 0;
    int lastY = 0;
    int centreX = 0;
    int centreY = 0;
    int centreWidth = 0;
    int centreHeight = 0;
    // The rectangle last drawn is the centred one.
    bool centred = false;
};

RubberState &rubber()
{
    static RubberState state;
    return state;
}

// The outline through both corners.
QRect cornerRect(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                 QPoint(std::max(x1, x2), std::max(y1, y2)));
}

// A rectangle of the given size centred on (x, y), the corner truncated toward zero.
QRect centredRect(int x, int y, int width, int height)
{
    const int left = int(double(x) - double(width) * 0.5);
    const int top = int(double(y) - double(height) * 0.5);
    return QRect(left, top, std::max(width, 1), std::max(height, 1));
}

// XOR outline covering exactly the pixels of area's border.
void drawOutline(VCanvasPainter &canvasPainter, const QRect &area)
{
    if (!canvasPainter.painter())
        return;
    canvasPainter.painter()->drawRect(area.x(), area.y(), area.width() - 1, area.height() - 1);
    canvasPainter.touch(area);
}

} // namespace

// --- toolkit handlers ---

void VGraphic::mousePressEvent(QMouseEvent *event)
{
    // A document under simulation takes no mouse event at all.
    if (simulating)
        return;
    takeMousePosition(event);
    if (event->button() == Qt::LeftButton)
        VShell::instance()->setActiveGraphic(this);
    handleEvent(event, nullptr);
}

void VGraphic::mouseReleaseEvent(QMouseEvent *event)
{
    if (simulating)
        return;
    takeMousePosition(event);
    handleEvent(event, nullptr);
}

void VGraphic::mouseMoveEvent(QMouseEvent *event)
{
    if (!eventsEnabled || simulating)
        return;
    takeMousePosition(event);
    handleEvent(event, nullptr);
}

void VGraphic::takeMousePosition(const QMouseEvent *event)
{
    // A click is taken where it is: the move before it may have been seen elsewhere, or not
    // at all when the pointer came quickly.
    if (!eventsEnabled)
        return;
    const QPoint position = event->position().toPoint();
    mouseX = position.x();
    mouseY = position.y();
}

void VGraphic::keyPressEvent(QKeyEvent *event)
{
    if (simulating)
        return;
    handleEvent(nullptr, event);
}

void VGraphic::keyReleaseEvent(QKeyEvent *event)
{
    if (simulating)
        return;
    handleEvent(nullptr, event);
}

void VGraphic::enterEvent(QEnterEvent *)
{
    if (simulating)
        return;
    distributeEvent(VEventCode::MouseEntered);
}

void VGraphic::leaveEvent(QEvent *)
{
    if (simulating)
        return;
    if (snapService)
        snapService->stop();
    distributeEvent(VEventCode::MouseLeft);
}

// --- routing ---

int VGraphic::getEventCode(const QMouseEvent *mouseEvent, const QKeyEvent *keyEvent)
{
    if (mouseEvent) {
        const Qt::MouseButton button = mouseEvent->button();
        switch (mouseEvent->type()) {
        case QEvent::MouseButtonPress:
            if (button == Qt::LeftButton)
                return VEventCode::LeftPressed;
            if (button == Qt::RightButton)
                return VEventCode::RightPressed;
            break;
        case QEvent::MouseButtonRelease:
            if (button == Qt::LeftButton)
                return VEventCode::LeftReleased;
            if (button == Qt::RightButton)
                return VEventCode::RightReleased;
            break;
        case QEvent::MouseMove:
            return VEventCode::MouseMoved;
        default:
            break;
        }
    }
    if (keyEvent) {
        if (keyEvent->type() == QEvent::KeyPress)
            return VEventCode::KeyPressed;
        if (keyEvent->type() == QEvent::KeyRelease)
            return VEventCode::KeyReleased;
    }
    return VEventCode::Other;
}

void VGraphic::handleEvent(const QMouseEvent *mouseEvent, const QKeyEvent *keyEvent)
{
    distributeEvent(getEventCode(mouseEvent, keyEvent));
}

namespace {

// The behaviour numbers each command object serves.
struct CommandRange
{
    int first;
    int last;
    VGraphic::CommandSlot slot;
};

constexpr CommandRange CommandRanges[] = {
    { 1, 2, VGraphic::ZoomCommand },    { 21, 71, VGraphic::DrawCommand },
    { 101, 107, VGraphic::TagCommand }, { 201, 217, VGraphic::EditCommand },
    { 501, 502, VGraphic::CamCommand },
};

} // namespace

void VGraphic::distributeEvent(int code)
{
    if (dropsEvents())
        return;
    doBehavior(code);
    for (const CommandRange &range : CommandRanges) {
        if (action >= range.first && action <= range.last) {
            if (VCommand *command = commands[range.slot])
                command->serveEvent(action, code);
            break;
        }
    }
    // Read again: a command that ended on this right release steps the panels back too.
    if (action == -1 && code == VEventCode::RightReleased)
        VShell::instance()->backMenu();
}

void VGraphic::setBehavior(int newBehavior)
{
    doBehavior(VEventCode::End);
    behavior = newBehavior;
    doBehavior(VEventCode::Begin);
}

void VGraphic::doBehavior(int code)
{
    switch (behavior) {
    case VPointBehavior::FreePoint:
        behaviorFreePoint(code);
        break;
    case VPointBehavior::RubberRect:
        behaviorRubberRect(code);
        break;
    case VPointBehavior::CenteredRect:
        behaviorCenteredRect(code);
        break;
    case VPointBehavior::SnapNextElement:
        behaviorSnapNextElement(code);
        break;
    default:
        break;
    }
}

void VGraphic::saveState()
{
    delete savedCursor;
    savedCursor = new QCursor(cursor());
    savedAction = action;
    savedActionStep = actionStep;
    savedBehavior = behavior;
}

void VGraphic::restoreState()
{
    if (savedCursor)
        setCursor(*savedCursor);
    action = savedAction;
    actionStep = savedActionStep;
    behavior = savedBehavior;
}

void VGraphic::setSnapFilter(int typeGroup, VElement *element)
{
    snapFilterType = typeGroup;
    snapFilterElement = element;
}

// --- point behaviours ---

void VGraphic::behaviorFreePoint(int code)
{
    // The command takes the point from the snapper on the button release.
    if (code == VEventCode::End)
        behavior = VPointBehavior::None;
}

QRect VGraphic::rubberRectArea() const
{
    const RubberState &r = rubber();
    if (r.centred)
        return centredRect(r.centreX, r.centreY, r.centreWidth, r.centreHeight);
    return cornerRect(r.anchorX, r.anchorY, r.lastX, r.lastY);
}

void VGraphic::toggleRubberRect()
{
    VCanvasPainter canvasPainter(this, Qt::cyan, true);
    drawOutline(canvasPainter, rubberRectArea());
    rubberRectShown = !rubberRectShown;
}

void VGraphic::behaviorRubberRect(int code)
{
    RubberState &r = rubber();
    VCanvasPainter canvasPainter(this, Qt::cyan, true);
    switch (code) {
    case VEventCode::Begin:
        r.anchorX = mouseX;
        r.anchorY = mouseY;
        r.centred = false;
        rubberRectShown = false;
        break;
    case VEventCode::MouseMoved:
        if (actionStep == 0)
            break;
        if (rubberRectShown)
            drawOutline(canvasPainter, cornerRect(r.anchorX, r.anchorY, r.lastX, r.lastY));
        drawOutline(canvasPainter, cornerRect(r.anchorX, r.anchorY, mouseX, mouseY));
        rubberRectShown = true;
        r.centred = false;
        r.lastX = mouseX;
        r.lastY = mouseY;
        break;
    case VEventCode::MouseLeft:
        if (rubberRectShown)
            drawOutline(canvasPainter, cornerRect(r.anchorX, r.anchorY, r.lastX, r.lastY));
        rubberRectShown = false;
        break;
    case VEventCode::MouseEntered:
        if (!rubberRectShown) {
            drawOutline(canvasPainter, cornerRect(r.anchorX, r.anchorY, r.lastX, r.lastY));
            r.centred = false;
        }
        rubberRectShown = true;
        break;
    case VEventCode::End:
        // The rectangle stays; the command ends with a repaint.
        rubberRectShown = false;
        behavior = VPointBehavior::None;
        break;
    default:
        break;
    }
}

void VGraphic::behaviorCenteredRect(int code)
{
    RubberState &r = rubber();
    switch (code) {
    case VEventCode::Begin:
        r.centreX = mouseX;
        r.centreY = mouseY;
        r.centreWidth = width();
        r.centreHeight = height();
        rubberRectShown = false;
        break;
    case VEventCode::MouseMoved: {
        if (actionStep == 0)
            break;
        VCanvasPainter canvasPainter(this, Qt::cyan, true);
        if (rubberRectShown)
            drawOutline(canvasPainter,
                        centredRect(r.centreX, r.centreY, r.centreWidth, r.centreHeight));
        drawOutline(canvasPainter, centredRect(mouseX, mouseY, r.centreWidth, r.centreHeight));
        rubberRectShown = true;
        r.centred = true;
        r.centreX = mouseX;
        r.centreY = mouseY;
        break;
    }
    case VEventCode::End:
        if (rubberRectShown) {
            VCanvasPainter canvasPainter(this, Qt::cyan, true);
            drawOutline(canvasPainter,
                        centredRect(r.centreX, r.centreY, r.centreWidth, r.centreHeight));
        }
        rubberRectShown = false;
        behavior = VPointBehavior::None;
        break;
    default:
        break;
    }
}

void VGraphic::behaviorSnapNextElement(int code)
{
    if (code == VEventCode::Begin) {
        setSnapFilter(VElement::GROUP_ALL, nullptr);
        return;
    }
    if (code == VEventCode::End) {
        behavior = VPointBehavior::None;
        return;
    }
    if ((code == VEventCode::LeftPressed || code == VEventCode::LeftReleased) && actionStep != 0) {
        // The element a click picks is the one at the click, found anew: the last move's
        // search may lie behind the pointer.
        if (snapService)
            snapService->snapToElement(false, snapFilterType, snapFilterElement);
        return;
    }
    if (code != VEventCode::MouseMoved || actionStep == 0)
        return;

    VElement *found = nullptr;
    if (snapService && snapService->snapToElement(false, snapFilterType, snapFilterElement))
        found = snapService->foundElement();

    // The preview and the snap mark are XOR drawings: they go while the highlight is drawn
    // in copy mode, and come back on top of it.
    const bool markOn = snapMarkShown && snapPointValid;
    if (!found) {
        // Nothing under the mouse: the old highlight goes too.
        if (highlighted || highlightShown) {
            const bool previewOn = previewElementShown;
            if (previewOn)
                drawPreviewElement(false, false);
            if (markOn)
                drawSnapMark(0, 0, false, true);
            resetHighlight();
            drawHighlighted(false);
            if (markOn)
                drawSnapMark(0, 0, false, true);
            if (previewOn)
                drawPreviewElement(true, false);
        }
        lastSnapElement->reset();
    } else if (!found->compare(lastSnapElement, VTolerance, false)) {
        if (previewElementShown)
            drawPreviewElement(false, false);
        if (markOn)
            drawSnapMark(0, 0, false, true);
        setHighlight(found);
        drawHighlighted(true);
        if (markOn)
            drawSnapMark(0, 0, false, true);
        if (!previewElementShown)
            drawPreviewElement(true, false);
        lastSnapElement->copyGeometryFrom(found);
    }
    // The command sets the behaviour again on its next step when it goes on snapping.
    behavior = VPointBehavior::None;
}
