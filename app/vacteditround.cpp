#include "app/vactedit.h"

// Waiting to be built: each handler ignores its events.

void VActEdit::editRound(int)
{
}

void VActEdit::editBevel(int)
{
}

void VActEdit::forgetRoundElement(const VElement *)
{
}

void VActEdit::forgetRoundDrawing(const VDrawing *)
{
}
