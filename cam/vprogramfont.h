#ifndef VPROGRAMFONT_H
#define VPROGRAMFONT_H

#include <QFont>

// The font of the program's widgets: "helvetica" at the point size of setting FontSize1,
// normal weight, not italic.
QFont programFont();

#endif // VPROGRAMFONT_H
