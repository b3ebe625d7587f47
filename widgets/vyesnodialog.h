#ifndef VYESNODIALOG_H
#define VYESNODIALOG_H

#include <QDialog>

class VLabel;
class VPushButton;

// The program's one yes/no question: a modal dialog with the question and two buttons, the
// default one on Return and No on Escape. Accepted means yes; closing the window means no.
// A question whose yes throws work away makes No the default.
class VYesNoDialog : public QDialog
{
    Q_OBJECT

public:
    enum DefaultAnswer { YesIsDefault, NoIsDefault };

    VYesNoDialog(const QString &text, const QString &yesText, const QString &noText,
                 QWidget *parent = nullptr, const QString &name = QString(),
                 DefaultAnswer defaultAnswer = YesIsDefault);
    ~VYesNoDialog() override;

    VPushButton *yesButton() const { return m_yes; }
    VPushButton *noButton() const { return m_no; }
    VLabel *textLabel() const { return m_text; }

    static constexpr int DefaultWidth = 256;
    static constexpr int DefaultHeight = 110;
    // The dialog's size for a question label that prefers the given size: the default, or
    // the label's size plus a margin when that does not fit.
    static QSize sizeFor(const QSize &labelHint);

private:
    VPushButton *m_yes = nullptr;
    VPushButton *m_no = nullptr;
    VLabel *m_text = nullptr;
};

#endif // VYESNODIALOG_H
