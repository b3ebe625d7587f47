// The contour sorting lives beside the NC writer now.
#include "files/vcontoursort.h"
