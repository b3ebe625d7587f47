#ifndef VRADIOBUTTON_H
#define VRADIOBUTTON_H

#include <QRadioButton>

// A radio button in the program font.
class VRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit VRadioButton(QWidget *parent = nullptr, const QString &name = QString());
    VRadioButton(const QString &text, QWidget *parent, const QString &name = QString());
    ~VRadioButton() override;
};

#endif // VRADIOBUTTON_H
