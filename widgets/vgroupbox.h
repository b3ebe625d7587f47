#ifndef VGROUPBOX_H
#define VGROUPBOX_H

#include <QGroupBox>

// A group box in the program font.
class VGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit VGroupBox(QWidget *parent = nullptr, const QString &name = QString());
    VGroupBox(const QString &text, QWidget *parent, const QString &name = QString());
    ~VGroupBox() override;
};

#endif // VGROUPBOX_H
