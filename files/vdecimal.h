// The number scanner lives beside the string helpers now.
#include "core/vdecimal.h"
