#ifndef VCONFIGMACH_H
#define VCONFIGMACH_H

#include "cam/vgeneratorfile.h"

#include <QDialog>
#include <QList>
#include <QString>

class QTabWidget;
class VComboBox;
class VLabel;
class VOrderTab;
class VParameterTab;
class VPushButton;

// The modal editor of one machine generator: its options, its parameters and its orders on
// three pages. The file is read once when the editor is built; OK writes it anew, atomically,
// and closes only when that worked; Cancel leaves it as it was.
class VConfigMach : public QDialog
{
    Q_OBJECT

public:
    // Opens the generator of that name in the machines folder; no name or an unreadable file
    // gives the defaults, no parameters and no orders.
    explicit VConfigMach(const QString &generatorName, QWidget *parent = nullptr,
                         const QString &name = QString());
    ~VConfigMach() override;

    QString generatorName() const { return m_generatorName; }
    QTabWidget *tabWidget() const { return m_tabs; }
    QWidget *optionsPage() const { return m_options; }
    VParameterTab *parameterTab() const { return m_parameters; }
    VOrderTab *orderTab() const { return m_orders; }
    // The option box of a file key ("Extension", "Sorting", ...); null for another key.
    VComboBox *optionBox(const QString &key) const;
    VPushButton *okButton() const { return m_ok; }
    VPushButton *defaultsButton() const { return m_defaults; }
    VPushButton *cancelButton() const { return m_cancel; }

    // The generator as the pages show it. False, with a message naming the field in reason,
    // when a field holds what the file or the NC writer cannot take.
    bool collectGenerator(VGeneratorFile *generator, QString *reason);
    // The reason an option value is refused, empty when it is taken ("" is taken: it writes
    // no line). The numbers the NC writer computes with are checked by its own rules
    // (VGeneratorFormat::checkValue); a reference must name one of the parameters, whose
    // standard value, when it has one, must pass them too. label names the field in the
    // message.
    static QString optionRefusal(const QString &key, const QString &value, const QString &label,
                                 const QList<VGeneratorParameter> &parameters = {});

public slots:
    // OK: saves, and closes only when the file was written.
    void okDialog();
    // Writes the generator file; false, after a message with the reason, when nothing was
    // written (also without a generator name).
    bool saveMachine();
    void tabSelected(const QString &title);
    // Sets every option to its default and then to the file's value where it has one.
    void loadStandards();
    // Refills the editable option boxes: their suggestions, then the parameters.
    void updateComboBoxes();

private:
    struct Option
    {
        QString key;
        VLabel *label = nullptr;
        VComboBox *box = nullptr;
    };

    void buildOptionsTab();
    // The value the file gets for an option from its box.
    QString optionValue(int option) const;
    void showFailure(const QString &message);

    QString m_generatorName;
    VGeneratorFile m_file; // as read: keys the pages do not edit are written back from it
    QString m_readFailure; // why a file that is there could not be read
    QTabWidget *m_tabs = nullptr;
    QWidget *m_options = nullptr;
    QList<Option> m_optionRows;
    VParameterTab *m_parameters = nullptr;
    VOrderTab *m_orders = nullptr;
    VPushButton *m_ok = nullptr;
    VPushButton *m_defaults = nullptr;
    VPushButton *m_cancel = nullptr;
};

#endif // VCONFIGMACH_H
