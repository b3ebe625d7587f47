/*
 * A group box in the program font that holds an exclusive QButtonGroup, created as its child in
 * the shared init so that it is deleted with the box.
 */
#include "widgets/vbuttongroup.h"

#include "widgets/vprogramfont.h"

#include <QButtonGroup>

VButtonGroup::VButtonGroup(QWidget *parent, const QString &name)
    : QGroupBox(parent)
{
    init(name);
}

VButtonGroup::VButtonGroup(const QString &title, QWidget *parent, const QString &name)
    : QGroupBox(title, parent)
{
    init(name);
}

VButtonGroup::~VButtonGroup() = default;

void VButtonGroup::init(const QString &name)
{
    setObjectName(name);
    applyProgramFont(this);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
}

void VButtonGroup::addButton(QAbstractButton *button, int id)
{
    // A null button is ignored.
    if (button)
        m_group->addButton(button, id);
}
