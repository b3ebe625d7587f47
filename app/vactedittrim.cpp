#include "app/vactedit.h"

// Waiting to be built: each handler ignores its events.

void VActEdit::editTrim(int)
{
}

void VActEdit::editTrim2(int)
{
}

void VActEdit::editCut(int)
{
}

void VActEdit::editStretch(int)
{
}

void VActEdit::forgetTrimElement(const VElement *)
{
}

void VActEdit::forgetTrimDrawing(const VDrawing *)
{
}
