#include "widgets/vprogramfont.h"

#include "core/vini.h"

#include <QWidget>

QFont programFont(int sizeIndex)
{
    const VIni *ini = VIni::instance();
    if (sizeIndex < 0 || sizeIndex >= VIni::FontSizeCount)
        sizeIndex = 1;
    QFont font(QStringLiteral("helvetica"));
    // The settings reader keeps the sizes in 1..200; a size below 1 would be refused.
    font.setPointSize(qMax(1, ini->fontSize[sizeIndex]));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

void applyProgramFont(QWidget *widget)
{
    if (widget)
        widget->setFont(programFont(1));
}
