/*
 * Both constructors set the object name and apply the program font, so every VLabel looks the same
 * however it is made.
 */
#include "widgets/vlabel.h"

#include "widgets/vprogramfont.h"

VLabel::VLabel(QWidget *parent, const QString &name, Qt::WindowFlags flags)
    : QLabel(parent, flags)
{
    setObjectName(name);
    applyProgramFont(this);
}

VLabel::VLabel(const QString &text, QWidget *parent, const QString &name, Qt::WindowFlags flags)
    : QLabel(text, parent, flags)
{
    setObjectName(name);
    applyProgramFont(this);
}

VLabel::~VLabel() = default;
