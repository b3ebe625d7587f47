#include "cam/vordertab.h"

VOrderTab::VOrderTab(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("worder"));
}

VOrderTab::~VOrderTab() = default;

void VOrderTab::loadOrders(const QList<VGeneratorOrder> &) { }
void VOrderTab::setParameters(const QList<VGeneratorParameter> &) { }

bool VOrderTab::storeOrders(QString *)
{
    return true;
}

QList<VGeneratorOrder> VOrderTab::orders() const
{
    return {};
}

void VOrderTab::orderChanged(const QString &) { }
void VOrderTab::checkOrders(const QString &) { }
void VOrderTab::ifParameterChanged(const QString &) { }
void VOrderTab::modParameterChanged(const QString &) { }
void VOrderTab::saveOldItems() { }
void VOrderTab::updateOrderLayout() { }
void VOrderTab::insertItem(bool) { }
void VOrderTab::deleteItem(bool) { }
void VOrderTab::addOrder() { }
void VOrderTab::delOrder() { }
void VOrderTab::tabSelected(const QString &) { }
