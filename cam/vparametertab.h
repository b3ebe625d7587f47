#ifndef VPARAMETERTAB_H
#define VPARAMETERTAB_H

#include "cam/vgeneratorfile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QFrame;
class VComboBox;
class VLabel;
class VLineEdit;
class VPushButton;

// The parameter page ("wparameter") of the generator editor: lists the generator's
// parameters and per-layer parameters and edits one at a time (letter, per layer, fixed,
// description, value list, standard value); adds and deletes parameters. Nothing reaches
// the file until the editor saves.
class VParameterTab : public QWidget
{
    Q_OBJECT

public:
    // The editor holds at most this many parameters.
    static constexpr int MaxParameters = 64;
    // What a reader keeps of each field: the fields take no more.
    static constexpr int MaxDescriptionLength = 127;
    static constexpr int MaxStandardValueLength = 63;
    static constexpr int MaxValueListLength = 255;

    explicit VParameterTab(QWidget *parent = nullptr);
    ~VParameterTab() override;

    // Shows the generator's parameters (the first becomes the shown one).
    void updateParameterFromGenerator(const QList<VGeneratorParameter> &parameters);
    // Stores the fields into the shown parameter. False, with a message naming the field in
    // reason, when a field holds what the file cannot keep; nothing is stored then.
    bool storeFields(QString *reason);
    // The parameters as edited, in the order of their letters.
    QList<VGeneratorParameter> parameters() const;
    // The list's entries "$c (description)", in list order.
    QStringList parameterEntries() const;

    // Set by every add, delete, rename and description change.
    bool parametersChanged() const { return m_parametersChanged; }
    void clearParametersChanged() { m_parametersChanged = false; }

public slots:
    void parameterChanged(int index);
    void parameterCodeChanged(const QString &text);
    void parameterDescriptionChanged(const QString &text);
    void addParameter();
    void delParameter();

private:
    void buildPage();
    VLabel *addLabel(const QString &name, int textNumber, int row, int column, int columns);
    // Position of the letter in the parameter letters, -1 when absent.
    int parameterIndex(char letter) const;
    // The letter after the '$' of the list's current entry; 0 without one.
    char currentLetter() const;
    // Shows the parameter of the list's current entry; false (fields untouched) when the
    // entry names no parameter.
    bool updateParameterValues();
    // Fills empty fields with their defaults.
    void checkParameterFields();
    // Stores the fields into the parameter with that letter, when the letter field holds it.
    void presaveParameter(char letter);
    // Why the fields cannot be stored into the shown parameter; empty when they can. A
    // standard value with a blank would run into the value list when the file is read.
    QString refusal(bool letterRequired) const;
    // Shows a refusal over the page.
    void refuse(const QString &reason);
    void clearFields();

    VComboBox *m_list = nullptr;
    VPushButton *m_add = nullptr;
    VPushButton *m_delete = nullptr;
    VLabel *m_codeLabel = nullptr;
    VLabel *m_standardValueLabel = nullptr;
    VLineEdit *m_code = nullptr;
    QCheckBox *m_layer = nullptr;
    QCheckBox *m_fix = nullptr;
    VLineEdit *m_description = nullptr;
    VLineEdit *m_valueList = nullptr;
    VLineEdit *m_standardValue = nullptr;

    // One letter per parameter, in the order of m_parameters.
    QString m_letters;
    QList<VGeneratorParameter> m_parameters;
    // The parameter whose values the fields show (0: none), and its list entry.
    char m_shown = 0;
    int m_shownEntry = -1;
    // Off while the page fills the fields itself.
    bool m_reactions = true;
    bool m_parametersChanged = false;
};

#endif // VPARAMETERTAB_H
