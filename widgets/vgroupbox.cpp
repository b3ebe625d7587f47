/*
 * Group boxes that get the given object name and the program font; both constructors do these two
 * steps after the base one.
 */
#include "widgets/vgroupbox.h"

#include "widgets/vprogramfont.h"

VGroupBox::VGroupBox(QWidget *parent, const QString &name)
    : QGroupBox(parent)
{
    setObjectName(name);
    applyProgramFont(this);
}

VGroupBox::VGroupBox(const QString &text, QWidget *parent, const QString &name)
    : QGroupBox(text, parent)
{
    setObjectName(name);
    applyProgramFont(this);
}

VGroupBox::~VGroupBox() = default;
