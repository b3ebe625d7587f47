#ifndef VPROGRAMFONT_H
#define VPROGRAMFONT_H

#include <QFont>

class QWidget;

// The one font of every label, button, box and line edit: "helvetica", normal weight, not
// italic, at the point size of a FontSize setting (index 0..4; FontSize1 is the program font,
// FontSize0 the status texts). An out-of-range index gives FontSize1.
QFont programFont(int sizeIndex = 1);
// Gives the widget the program font (FontSize1) as the settings hold it now.
void applyProgramFont(QWidget *widget);

#endif // VPROGRAMFONT_H
