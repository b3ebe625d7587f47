#include "core/vgraphic.h"

#include "core/velement.h"

void VGraphic::reorderElements(const QList<VElement *> &order, const QList<VElement *> &dropped)
{
    // The simulation walks the list while it lets events through.
    if (simulating)
        return;
    for (VElement *element : dropped)
        forgetElement(element);
    qDeleteAll(dropped);
    elements = order;
    graphicHasChanged();
}
