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
    bool m_parametersChanged = false;
};

#endif // VPARAMETERTAB_H
