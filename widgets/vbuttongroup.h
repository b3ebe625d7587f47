#ifndef VBUTTONGROUP_H
#define VBUTTONGROUP_H

#include <QGroupBox>

class QAbstractButton;
class QButtonGroup;

// A titled group of buttons in the program font: a group box that owns an exclusive button
// group, so that the radio buttons added to it exclude each other and no others.
class VButtonGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit VButtonGroup(QWidget *parent = nullptr, const QString &name = QString());
    VButtonGroup(const QString &title, QWidget *parent, const QString &name = QString());
    ~VButtonGroup() override;

    QButtonGroup *group() const { return m_group; }
    // Adds the button to the group with the id (-1: the group chooses one).
    void addButton(QAbstractButton *button, int id = -1);

private:
    void init(const QString &name);

    QButtonGroup *m_group = nullptr;
};

#endif // VBUTTONGROUP_H
