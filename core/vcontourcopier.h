// The contour sorting lives beside the NC writer now.
#include "files/vcontourcopier.h"
