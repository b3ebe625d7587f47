#include "app/vactedit.h"

#include <QtGlobal>

VActEdit::VActEdit() = default;

VActEdit::~VActEdit() = default;

void VActEdit::serveEvent(int behavior, int code)
{
    Q_UNUSED(behavior);
    Q_UNUSED(code);
}
