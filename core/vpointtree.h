// The contour sorting lives beside the NC writer now.
#include "files/vpointtree.h"
