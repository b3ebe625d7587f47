#ifndef VPARAMETERDIALOG_H
#define VPARAMETERDIALOG_H

#include <QDialog>
#include <QList>
#include <QString>

class QGridLayout;
class QPixmap;
class VLabel;
class VLineEdit;
class VPushButton;

// A modal dialog that asks up to seven labelled values beside a picture. Add the rows in
// order, exec(), and read the rows by index (0 the first added) after OK.
class VParameterDialog : public QDialog
{
    Q_OBJECT

public:
    VParameterDialog(QWidget *parent, const QString &caption, const QPixmap &picture);
    ~VParameterDialog() override;

    static constexpr int FixedWidth = 360;
    static constexpr int FixedHeight = 160;
    // Grid rows 0 to 6 hold values; a row added beyond them lies over the last one.
    static constexpr int LastValueRow = 6;
    static constexpr int ButtonRow = 7;

    void addInput(const QString &label, const QString &value);
    void addIntInput(const QString &label, int value);
    void addFloatInput(const QString &label, float value);

    // The row's text; a null string for a row that does not exist.
    QString getStringInput(int row) const;
    // The row's text as a whole number (blanks around it allowed); 0 when it is anything
    // else or does not fit an int.
    int getIntInput(int row) const;
    // The number the row's text begins with; 0 when it begins with none.
    float getFloatInput(int row) const;

    int rowCount() const { return int(m_edits.size()); }
    VLabel *rowLabel(int row) const;
    VLineEdit *rowEdit(int row) const;
    VLabel *pictureLabel() const { return m_picture; }
    VPushButton *okButton() const { return m_ok; }
    VPushButton *cancelButton() const { return m_cancel; }
    VPushButton *helpButton() const { return m_help; }
    QGridLayout *grid() const { return m_grid; }

private:
    QGridLayout *m_grid = nullptr;
    VPushButton *m_ok = nullptr;
    VPushButton *m_cancel = nullptr;
    VPushButton *m_help = nullptr;
    VLabel *m_picture = nullptr;
    QList<VLabel *> m_labels;
    QList<VLineEdit *> m_edits;
    int m_row = 0;
};

#endif // VPARAMETERDIALOG_H
