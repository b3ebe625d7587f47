#ifndef VPUSHBUTTON_H
#define VPUSHBUTTON_H

#include <QPushButton>

class QDialog;

// A push button in the program font.
class VPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit VPushButton(QWidget *parent = nullptr, const QString &name = QString());
    VPushButton(const QString &text, QWidget *parent, const QString &name = QString());
    ~VPushButton() override;
};

// The OK, Cancel and help buttons of the program's small dialogs, named "ok", "cancel" and
// "help" with language texts 46 to 48: Return takes OK wherever the focus is, Escape is the
// dialog's own reject, F1 presses help, which has nothing to show yet. The caller places them.
struct VDialogButtons
{
    VPushButton *ok = nullptr;
    VPushButton *cancel = nullptr;
    VPushButton *help = nullptr;
};
VDialogButtons makeDialogButtons(QDialog *dialog);

#endif // VPUSHBUTTON_H
