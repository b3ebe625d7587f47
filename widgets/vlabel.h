/*
 * Declares a QLabel that takes an object name and the program font.
 */
#ifndef VLABEL_H
#define VLABEL_H

#include <QLabel>

// A label in the program font.
class VLabel : public QLabel
{
    Q_OBJECT

public:
    explicit VLabel(QWidget *parent = nullptr, const QString &name = QString(),
                    Qt::WindowFlags flags = {});
    // Text comes first; here the parent must be given.
    VLabel(const QString &text, QWidget *parent, const QString &name = QString(),
           Qt::WindowFlags flags = {});
    ~VLabel() override;
};

#endif // VLABEL_H
