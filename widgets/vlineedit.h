#ifndef VLINEEDIT_H
#define VLINEEDIT_H

#include <QLineEdit>

// A line edit in the program font that shows and reads numbers.
class VLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit VLineEdit(QWidget *parent = nullptr, const QString &name = QString());
    ~VLineEdit() override;

public slots:
    // Fixed notation, trailing zeros and a trailing point removed (2.5, 3, -0.125).
    void setFloat(float value);
    void setInteger(int value);
    // The number the text starts with (after blanks), 0 when it starts with none. Only plain
    // decimals count: no hexadecimal, "inf" or "nan" forms.
    float getFloat() const;
    // The whole number the text starts with; beyond the int range it is held at the bound.
    int getInt() const;

public:
    // Why a typed number is refused, empty when it is taken: the whole text (blanks around
    // it allowed) must be a plain number with a decimal point, or a decimal comma where it
    // holds no other comma, from low to high. value gets the number. Every typed number
    // field of the program reads through it.
    static QString numberRefusal(const QString &text, double low, double high, double &value);
};

#endif // VLINEEDIT_H
