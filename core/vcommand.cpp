#include "core/vcommand.h"

VCommand::~VCommand() = default;
