#ifndef VPARAMETERDIALOG_H
#define VPARAMETERDIALOG_H

#include <QDialog>
#include <QList>
#include <QString>

#include <limits>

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
    // OK takes only a plain whole number from low to high in this row; anything else is
    // refused with its reason and the row asked again.
    void addIntInput(const QString &label, int value, int low = std::numeric_limits<int>::min(),
                     int high = std::numeric_limits<int>::max());
    void addFloatInput(const QString &label, float value);

    // The row's text; a null string for a row that does not exist.
    QString getStringInput(int row) const;
    // The row's text as a whole number (blanks around it allowed); 0 when it is anything
    // else or does not fit an int.
    int getIntInput(int row) const;
    // The number the row's text begins with; 0 when it begins with none.
    float getFloatInput(int row) const;

    // The reason a typed whole number is refused, empty when it is taken; value gets it.
    static QString integerRefusal(const QString &text, int low, int high, int &value);

    int rowCount() const { return int(m_edits.size()); }
    VLabel *rowLabel(int row) const;
    VLineEdit *rowEdit(int row) const;
    VLabel *pictureLabel() const { return m_picture; }
    VPushButton *okButton() const { return m_ok; }
    VPushButton *cancelButton() const { return m_cancel; }
    VPushButton *helpButton() const { return m_help; }
    QGridLayout *grid() const { return m_grid; }

public slots:
    void accept() override;

private:
    struct IntRange
    {
        int row;
        int low;
        int high;
    };

    QGridLayout *m_grid = nullptr;
    VPushButton *m_ok = nullptr;
    VPushButton *m_cancel = nullptr;
    VPushButton *m_help = nullptr;
    VLabel *m_picture = nullptr;
    QList<VLabel *> m_labels;
    QList<VLineEdit *> m_edits;
    int m_row = 0;
    QList<IntRange> m_intRanges;
};

#endif // VPARAMETERDIALOG_H
