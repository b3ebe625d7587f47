#include "widgets/vsplitter.h"

VSplitter::VSplitter(QWidget *parent, const QString &name)
    : QSplitter(Qt::Horizontal, parent)
{
    setObjectName(name);
    // A child may shrink to nothing, so that the end positions hide it wholly.
    setChildrenCollapsible(true);
}

VSplitter::~VSplitter() = default;

void VSplitter::moveHandleEnd()
{
    moveHandle(endPosition(width()));
}

void VSplitter::moveHandleStart()
{
    moveHandle(startPosition());
}

void VSplitter::moveHandleHalf()
{
    moveHandle(halfPosition(width()));
}

void VSplitter::moveHandle(int position)
{
    if (count() < 2)
        return;
    // Set as sizes rather than by dragging the handle, so that it also holds before the
    // splitter was first laid out; a position beyond either end collapses that child.
    const int room = qMax(0, width() - handleWidth());
    const int first = qBound(0, position, room);
    setSizes({ first, room - first });
}
