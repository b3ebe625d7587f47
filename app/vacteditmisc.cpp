#include "app/vactedit.h"

// Waiting to be built: each handler ignores its events.

void VActEdit::editTextElements(int)
{
}

void VActEdit::editText(int)
{
}

void VActEdit::editDelete(int)
{
}

void VActEdit::editLayer(int)
{
}

void VActEdit::editZero(int)
{
}

