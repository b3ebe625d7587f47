/*
 * The panels' base frame decides every mouse release. With passRightRelease set, a right release
 * is sent again to the parent widget as a new event at the mapped position. Every other release is
 * accepted and ends here. The static passReleaseToParent is also the path VToolButton uses.
 */
#include "widgets/vwidget.h"

#include <QCoreApplication>
#include <QMouseEvent>

VWidget::VWidget(QWidget *parent, const QString &name, Qt::WindowFlags flags, bool passRightRelease)
    : QFrame(parent, flags)
    , m_passRightRelease(passRightRelease)
{
    setObjectName(name);
}

VWidget::~VWidget() = default;

void VWidget::passReleaseToParent(QWidget *widget, QMouseEvent *event)
{
    // Accepted even when there is no parent, so the original release never travels on by itself.
    event->accept();
    QWidget *parent = widget ? widget->parentWidget() : nullptr;
    if (!parent)
        return;
    // Only the local position is mapped; the scene and global positions stay as they were.
    const QPointF local = widget->mapTo(parent, event->position());
    QMouseEvent passed(event->type(), local, event->scenePosition(), event->globalPosition(),
                       event->button(), event->buttons(), event->modifiers(),
                       event->pointingDevice());
    // sendEvent delivers at once and does not take ownership, so the parent handles the stack copy
    // before this returns.
    QCoreApplication::sendEvent(parent, &passed);
}

void VWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // The frame's own handler would let the release travel on by itself; a panel decides.
    if (m_passRightRelease && event->button() == Qt::RightButton)
        passReleaseToParent(this, event);
    else
        event->accept();
}
