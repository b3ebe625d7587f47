/*
 * Check boxes that get the given object name and the program font; both constructors do these two
 * steps after the base one.
 */
#include "widgets/vcheckbox.h"

#include "widgets/vprogramfont.h"

VCheckBox::VCheckBox(QWidget *parent, const QString &name)
    : QCheckBox(parent)
{
    setObjectName(name);
    applyProgramFont(this);
}

VCheckBox::VCheckBox(const QString &text, QWidget *parent, const QString &name)
    : QCheckBox(text, parent)
{
    setObjectName(name);
    applyProgramFont(this);
}

VCheckBox::~VCheckBox() = default;
