#ifndef VFONTDIALOG_H
#define VFONTDIALOG_H

#include <QDialog>
#include <QString>

class QComboBox;
class QGridLayout;
class QRadioButton;
class VCheckBox;
class VGraphic;
class VLineEdit;
class VMultiLineEdit;
class VPushButton;
class VToolButton;

// The modal dialog in which the user types a text and sets its layout: font, proportional
// spacing, height, spacings, angle, arc radius, alignment and straight or arc layout. It
// starts from the drawing's settings for new texts and writes them back on OK; the caller
// then reads the entered text. Its size and place are kept in the settings.
class VFontDialog : public QDialog
{
    Q_OBJECT

public:
    // The six value fields, in the order they are shown.
    enum Field { Height, LetterSpacing, WordSpacing, LineDistance, Angle, Radius, FieldCount };
    // The alignment and layout buttons, each group in the order it is shown.
    enum Alignment { Left, Centre, Right };
    enum Layout { Straight, ArcClockwise, ArcCounterClockwise };

    VFontDialog(VGraphic *graphic, QWidget *parent = nullptr, const QString &name = QString());
    ~VFontDialog() override;

    // Puts the text into the editor.
    void setText(const QString &text);
    // The text confirmed with OK; empty until then.
    QString text() const { return m_text; }
    void setDataFromGraphic();

    VLineEdit *field(Field f) const { return m_fields[f]; }
    VCheckBox *proportionalBox() const { return m_proportional; }
    QRadioButton *alignmentButton(Alignment a) const { return m_alignment[a]; }
    QRadioButton *layoutButton(Layout l) const { return m_layout[l]; }
    QComboBox *fontCombo() const { return m_fonts; }
    VMultiLineEdit *editor() const { return m_editor; }
    // Clear, load, save, cut, copy, paste.
    VToolButton *toolButton(int index) const;
    VPushButton *okButton() const { return m_ok; }
    VPushButton *cancelButton() const { return m_cancel; }
    VPushButton *helpButton() const { return m_help; }
    QGridLayout *grid() const { return m_grid; }

public slots:
    void proportional(bool on);
    void fontChanged(int index);
    void adjustValuesToTextHeight();
    void clearText();
    void loadText();
    void saveText();
    void cutText();
    void copyText();
    void pasteText();
    void accept() override;

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeValueBox();
    QWidget *makeRadioGroup(int title, QRadioButton **buttons, const char *const *pictures);
    QWidget *makeToolRow();
    // The drawing's setting that the field shows.
    float *graphicValue(Field f) const;
    // Why the field's text cannot be taken, empty when it can; value gets the number.
    QString fieldRefusal(Field f, float *value) const;
    // Why OK cannot take the values, empty when it can: field names the field to type
    // again (FieldCount for the text), values get the six numbers.
    QString refusal(Field *field, float *values) const;

    VGraphic *m_graphic = nullptr;
    QGridLayout *m_grid = nullptr;
    VPushButton *m_ok = nullptr;
    VPushButton *m_cancel = nullptr;
    VPushButton *m_help = nullptr;
    VCheckBox *m_proportional = nullptr;
    VLineEdit *m_fields[FieldCount] = {};
    QRadioButton *m_alignment[3] = {};
    QRadioButton *m_layout[3] = {};
    VToolButton *m_tools[6] = {};
    VMultiLineEdit *m_editor = nullptr;
    QComboBox *m_fonts = nullptr;
    QString m_text;
};

#endif // VFONTDIALOG_H
