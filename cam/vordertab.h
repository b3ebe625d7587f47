#ifndef VORDERTAB_H
#define VORDERTAB_H

#include "cam/vgeneratorfile.h"

#include <QList>
#include <QString>
#include <QWidget>

// The order page ("worder") of the generator editor: the orders of [Code], one chosen at a
// time, its template shown as a column of rows (literal text, parameter references, tags,
// conditions and modal blocks) with Insert and Delete buttons. Every change is written back
// into the order's text at once; nothing reaches the file until the editor saves.
class VOrderTab : public QWidget
{
    Q_OBJECT

public:
    explicit VOrderTab(QWidget *parent = nullptr);
    ~VOrderTab() override;

    // Fills the order list and shows the first order.
    void loadOrders(const QList<VGeneratorOrder> &orders);
    // The parameters the conditions and items offer ("$c (description)", value lists).
    void setParameters(const QList<VGeneratorParameter> &parameters);
    // Writes the shown rows back into their order. False, with a message naming the order
    // and the item in reason, when an item holds what the file cannot keep.
    bool storeOrders(QString *reason);
    // The orders as edited, in list order, unfilled "<>" items dropped.
    QList<VGeneratorOrder> orders() const;

public slots:
    void orderChanged(const QString &name);
    void checkOrders(const QString &text);
    void ifParameterChanged(const QString &text);
    void modParameterChanged(const QString &text);
    void saveOldItems();
    void updateOrderLayout();
    void insertItem(bool down);
    void deleteItem(bool down);
    void addOrder();
    void delOrder();
    // The editor shows the page with that title.
    void tabSelected(const QString &title);
};

#endif // VORDERTAB_H
