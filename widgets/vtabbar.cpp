/*
 * Wraps QTabBar so that removing a tab by an index outside the bar is ignored instead of being
 * passed to removeTab.
 */
#include "widgets/vtabbar.h"

VTabBar::VTabBar(QWidget *parent, const QString &name)
    : QTabBar(parent)
{
    setObjectName(name);
}

VTabBar::~VTabBar() = default;

void VTabBar::removeTabAt(int index)
{
    if (index >= 0 && index < count())
        removeTab(index);
}
