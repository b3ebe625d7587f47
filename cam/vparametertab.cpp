#include "cam/vparametertab.h"

VParameterTab::VParameterTab(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("wparameter"));
}

VParameterTab::~VParameterTab() = default;

void VParameterTab::updateParameterFromGenerator(const QList<VGeneratorParameter> &) { }

bool VParameterTab::storeFields(QString *)
{
    return true;
}

QList<VGeneratorParameter> VParameterTab::parameters() const
{
    return {};
}

QStringList VParameterTab::parameterEntries() const
{
    return {};
}

void VParameterTab::parameterChanged(int) { }
void VParameterTab::parameterCodeChanged(const QString &) { }
void VParameterTab::parameterDescriptionChanged(const QString &) { }
void VParameterTab::addParameter() { }
void VParameterTab::delParameter() { }
