/*
 * Builds the widget font, clamping a zero or negative size setting to one point.
 */
#include "cam/vprogramfont.h"

#include "core/vini.h"

QFont programFont()
{
    QFont font(QStringLiteral("helvetica"));
    font.setPointSize(qMax(1, VIni::instance()->fontSize[1]));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}
