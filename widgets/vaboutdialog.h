#ifndef VABOUTDIALOG_H
#define VABOUTDIALOG_H

#include <QDialog>

// The about box: the program with its version and release date, and who makes it.
class VAboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit VAboutDialog(QWidget *parent = nullptr, const QString &name = QString());
    ~VAboutDialog() override;

    static constexpr int FixedWidth = 250;
    static constexpr int FixedHeight = 194;
};

#endif // VABOUTDIALOG_H
