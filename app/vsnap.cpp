#include "app/vsnap.h"

#include <QtGlobal>

VSnap::VSnap() = default;

VSnap::~VSnap() = default;

void VSnap::serveEvent(int behavior, int code)
{
    Q_UNUSED(behavior);
    Q_UNUSED(code);
}
