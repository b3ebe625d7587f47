#ifndef VCHECKBOX_H
#define VCHECKBOX_H

#include <QCheckBox>

// A check box in the program font.
class VCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit VCheckBox(QWidget *parent = nullptr, const QString &name = QString());
    VCheckBox(const QString &text, QWidget *parent, const QString &name = QString());
    ~VCheckBox() override;
};

#endif // VCHECKBOX_H
