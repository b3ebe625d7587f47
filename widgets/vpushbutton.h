#ifndef VPUSHBUTTON_H
#define VPUSHBUTTON_H

#include <QPushButton>

// A push button in the program font.
class VPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit VPushButton(QWidget *parent = nullptr, const QString &name = QString());
    VPushButton(const QString &text, QWidget *parent, const QString &name = QString());
    ~VPushButton() override;
};

#endif // VPUSHBUTTON_H
