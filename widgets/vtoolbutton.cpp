/*
 * Tool buttons with auto-raise that paint themselves. bevelFor turns the hover, checked and
 * pressed states into a fill flag and the shades of the two bevel lines. drawButton draws the
 * fill, the bevel, the style's icon and text, and a focus mark in that order. A right release is
 * either accepted here or handed to the parent through VWidget.
 */
#include "widgets/vtoolbutton.h"

#include "widgets/vwidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionToolButton>

VToolButton::VToolButton(QWidget *parent, const QString &name, bool passRightRelease)
    : QToolButton(parent)
    , m_passRightRelease(passRightRelease)
{
    setObjectName(name);
    setAutoRaise(true);
}

VToolButton::~VToolButton() = default;

VToolButton::Bevel VToolButton::bevelFor(bool hot, bool on, bool down)
{
    if (hot || on) {
        // Pressed look, except a switched-on button held down without the mouse over it.
        const bool raised = down && !hot;
        // With hover and nothing else, raised is false and the result is {false, false, true}:
        // dark upper-left and light lower-right, pressed but unfilled. A checked button held down
        // with the pointer away gives {true, true, false}: filled but raised.
        return { on, raised, !raised };
    }
    // Idle gives {false, true, false}, a raised button; held down without hover gives the pressed
    // lines.
    return { false, !down, down };
}

void VToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handler runs first, so the click and the toggle still happen before the release is
    // passed on or kept.
    QToolButton::mouseReleaseEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    if (m_passRightRelease)
        VWidget::passReleaseToParent(this, event);
    else
        event->accept();
}

void VToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawButton(&painter);
}

void VToolButton::drawButton(QPainter *p)
{
    const int w = width();
    const int h = height();
    const QPalette &pal = palette();
    const bool windowsStyle
        = style() && style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
    const Bevel bevel
        = bevelFor(underMouse() && isEnabled(), isCheckable() && isChecked(), isDown());

    if (bevel.filled) {
        if (windowsStyle) {
            // Opaque mode fills the gaps in the dense pattern with the background colour, and the
            // mode is reset at once so later drawing stays transparent.
            p->setBackgroundMode(Qt::OpaqueMode);
            p->fillRect(0, 0, w, h, QBrush(Qt::white, Qt::Dense4Pattern));
            p->setBackgroundMode(Qt::TransparentMode);
        } else {
            p->fillRect(0, 0, w, h, pal.color(QPalette::Mid));
        }
    }
    // Each polyline runs along two edges from the bottom-left corner, so the two lines meet at the
    // bottom-left and top-right pixels.
    const QPoint upperLeft[] = { QPoint(0, h - 1), QPoint(0, 0), QPoint(w - 1, 0) };
    const QPoint lowerRight[] = { QPoint(0, h - 1), QPoint(w - 1, h - 1), QPoint(w - 1, 0) };
    p->setPen(pal.color(bevel.upperLeftLight ? QPalette::Light : QPalette::Dark));
    p->drawPolyline(upperLeft, 3);
    // The lower-right line is drawn second, so it covers the two shared corner pixels.
    p->setPen(pal.color(bevel.lowerRightLight ? QPalette::Light : QPalette::Dark));
    p->drawPolyline(lowerRight, 3);

    QStyleOptionToolButton option;
    initStyleOption(&option);
    // CE_ToolButtonLabel draws only the icon and text, not a panel, so the bevel above stays
    // visible.
    style()->drawControl(QStyle::CE_ToolButtonLabel, &option, p, this);

    if (hasFocus()) {
        // Inset 3 pixels, inside the bevel lines.
        const QRect focus(3, 3, w - 6, h - 6);
        if (windowsStyle) {
            QStyleOptionFocusRect focusOption;
            focusOption.initFrom(this);
            focusOption.rect = focus;
            focusOption.backgroundColor = pal.color(QPalette::Button);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focusOption, p, this);
        } else {
            p->setPen(Qt::black);
            p->setBrush(Qt::NoBrush);
            // A one-pixel pen draws a rectangle one pixel wider and taller than given, so the
            // rectangle is shrunk to end inside the same 3-pixel inset.
            p->drawRect(focus.adjusted(0, 0, -1, -1));
        }
    }
}
