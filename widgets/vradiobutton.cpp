/*
 * Radio buttons in the program font; each constructor sets the object name and applies FontSize1
 * as the settings hold it now.
 */
#include "widgets/vradiobutton.h"

#include "widgets/vprogramfont.h"

VRadioButton::VRadioButton(QWidget *parent, const QString &name)
    : QRadioButton(parent)
{
    setObjectName(name);
    applyProgramFont(this);
}

VRadioButton::VRadioButton(const QString &text, QWidget *parent, const QString &name)
    : QRadioButton(text, parent)
{
    setObjectName(name);
    applyProgramFont(this);
}

VRadioButton::~VRadioButton() = default;
