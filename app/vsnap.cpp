#include "app/vsnap.h"

#include <QtGlobal>

VSnap::VSnap() = default;

VSnap::~VSnap() = default;

void VSnap::serveEvent(int behavior, int code)
{
    Q_UNUSED(behavior);
    Q_UNUSED(code);
}

bool VSnap::snapToElement(bool highlight, int typeGroup, VElement *exclude)
{
    Q_UNUSED(highlight);
    Q_UNUSED(typeGroup);
    Q_UNUSED(exclude);
    setFoundElement(nullptr);
    return false;
}

void VSnap::stop() { }
