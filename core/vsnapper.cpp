#include "core/vsnapper.h"

VSnapper::~VSnapper() = default;
