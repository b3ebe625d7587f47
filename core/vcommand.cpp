/*
 * Empty default forget hooks, for commands that remember no elements.
 */
#include "core/vcommand.h"

VCommand::~VCommand() = default;

void VCommand::forgetElement(const VDrawing *, const VElement *)
{
}

void VCommand::forgetDrawing(const VDrawing *)
{
}
