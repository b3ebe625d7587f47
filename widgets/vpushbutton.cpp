#include "widgets/vpushbutton.h"

#include "widgets/vprogramfont.h"

VPushButton::VPushButton(QWidget *parent, const QString &name)
    : QPushButton(parent)
{
    setObjectName(name);
    applyProgramFont(this);
}

VPushButton::VPushButton(const QString &text, QWidget *parent, const QString &name)
    : QPushButton(text, parent)
{
    setObjectName(name);
    applyProgramFont(this);
}

VPushButton::~VPushButton() = default;
