#ifndef VCHOOSEMACH_H
#define VCHOOSEMACH_H

#include <QDialog>
#include <QString>

class VComboBox;
class VLabel;
class VPushButton;

// The small modal dialog in front of the generator editor: it lists the generators of the
// machines folder, creates one from the default template, derives one as a copy of the chosen
// one, deletes the chosen one after a verified backup copy, and hands the chosen name on.
// Generator files are only ever written or removed inside the machines folder.
class VChooseMach : public QDialog
{
    Q_OBJECT

public:
    explicit VChooseMach(QWidget *parent = nullptr, const QString &name = QString());
    ~VChooseMach() override;

    // The chosen generator; null when the list is empty.
    QString machineName() const;

    // Typed names are cut here: with ".vmg" they stay within a file name of 255 bytes.
    static constexpr int MaxNameLength = 250;
    // The reason a typed generator name is refused, empty when it is taken; name then gets it
    // in lower case.
    static QString nameRefusal(const QString &typed, QString *name);
    // The backup of a generator file: its path with the last character replaced by '_'.
    static QString backupPath(const QString &path);

    VLabel *label() const { return m_label; }
    VComboBox *machineBox() const { return m_machines; }
    VPushButton *newButton() const { return m_new; }
    VPushButton *deriveButton() const { return m_derive; }
    VPushButton *deleteButton() const { return m_delete; }
    VPushButton *okButton() const { return m_ok; }
    VPushButton *cancelButton() const { return m_cancel; }
    VPushButton *helpButton() const { return m_help; }

public slots:
    void addNew();
    void addNewDerivation();
    void deleteMach();

private:
    // Asks a name in the input dialog until one is taken; false when cancelled.
    bool askName(const QString &prompt, int maxLength, QString *name);
    // Lists the generators again, with current chosen when it is there.
    void refill(const QString &current);
    // A modal warning over the chooser.
    void warn(const QString &objectName, const QString &message);

    VLabel *m_label = nullptr;
    VComboBox *m_machines = nullptr;
    VPushButton *m_new = nullptr;
    VPushButton *m_derive = nullptr;
    VPushButton *m_delete = nullptr;
    VPushButton *m_ok = nullptr;
    VPushButton *m_cancel = nullptr;
    VPushButton *m_help = nullptr;
};

#endif // VCHOOSEMACH_H
