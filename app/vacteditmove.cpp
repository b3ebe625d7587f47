#include "app/vactedit.h"

// Waiting to be built: each handler ignores its events.

void VActEdit::editMove(int)
{
}

void VActEdit::editRotate(int)
{
}

void VActEdit::editScale(int)
{
}

void VActEdit::editMirror(int)
{
}

void VActEdit::editMoveRotate(int)
{
}

void VActEdit::editRotateRotate(int)
{
}

