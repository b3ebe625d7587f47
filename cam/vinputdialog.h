#ifndef VINPUTDIALOG_H
#define VINPUTDIALOG_H

#include <QDialog>
#include <QString>

class VComboBox;
class VDrawing;
class VLabel;
class VLineEdit;
class VPushButton;

// A small modal dialog that asks one value, in a line edit or a combo box under a centred
// prompt. Built for one question, run with exec(), read with getText() and destroyed.
class VInputDialog : public QDialog
{
    Q_OBJECT

public:
    // A line edit holding the initial text, at most maxLength characters.
    VInputDialog(const QString &prompt, int maxLength, const QString &initial,
                 QWidget *parent = nullptr, const QString &name = QString());
    // A combo box, editable as asked, with the initial text current. Kind 'l' with a drawing
    // lists the drawing's layers.
    VInputDialog(const QString &prompt, const QString &initial, char kind, bool editable,
                 const VDrawing *drawing, QWidget *parent = nullptr,
                 const QString &name = QString());
    ~VInputDialog() override;

    // The typed text: the line edit's, else the combo box's current text.
    QString getText() const;

    // OK then takes only a plain number from low to high; anything else is refused with its
    // reason and the value asked again.
    void setNumberRange(double low, double high);
    // The accepted number (only meaningful after OK with a number range set).
    double number() const { return m_number; }

    VPushButton *okButton() const { return m_ok; }
    VPushButton *cancelButton() const { return m_cancel; }
    VPushButton *helpButton() const { return m_help; }
    VLabel *promptLabel() const { return m_prompt; }
    VLineEdit *lineEdit() const { return m_edit; }
    VComboBox *comboBox() const { return m_combo; }

    static constexpr int DefaultWidth = 256;
    static constexpr int DefaultHeight = 120;
    static constexpr int PromptHeight = 30;
    // The dialog's size for a prompt that prefers the given size: the default, wider or
    // higher where the prompt needs it.
    static QSize sizeFor(const QSize &promptHint);
    // The reason a typed number is refused, empty when it is taken; value gets the number
    // (VLineEdit::numberRefusal).
    static QString refusal(const QString &text, double low, double high, double &value);

public slots:
    void accept() override;

private:
    void buildFrame(const QString &prompt);
    // Where the value widget goes, below the prompt.
    QRect valueGeometry() const;

    VPushButton *m_ok = nullptr;
    VPushButton *m_cancel = nullptr;
    VPushButton *m_help = nullptr;
    VLabel *m_prompt = nullptr;
    VLineEdit *m_edit = nullptr;
    VComboBox *m_combo = nullptr;
    // Extra height a tall prompt takes; the widgets below it move down by as much.
    int m_extraHeight = 0;
    bool m_checkNumber = false;
    double m_low = 0.0;
    double m_high = 0.0;
    double m_number = 0.0;
};

#endif // VINPUTDIALOG_H
