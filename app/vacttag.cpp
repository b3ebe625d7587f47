#include "app/vacttag.h"

#include <QtGlobal>

VActTag::VActTag() = default;

VActTag::~VActTag() = default;

void VActTag::serveEvent(int behavior, int code)
{
    Q_UNUSED(behavior);
    Q_UNUSED(code);
}
