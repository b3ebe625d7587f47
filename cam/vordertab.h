#ifndef VORDERTAB_H
#define VORDERTAB_H

#include "cam/vgeneratorfile.h"

#include <QFont>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class QFrame;
class QScrollArea;
class VComboBox;
class VLabel;
class VPushButton;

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

private:
    // Layout of the rows: margin, indentation step, button and combo sizes.
    static constexpr int Margin = 10;
    static constexpr int Indent = 20;
    static constexpr int RowHeight = 22;
    // Every change of the rows' number is laid out again this long after its handler.
    static constexpr int RebuildDelay = 100;

    VGeneratorOrder *findOrder(const QString &name);
    QStringList orderNames() const;
    // Builds the rows of the order of that exact name; nothing for a name not in the list.
    void updateOrderFromString(const QString &name);
    // Writes the rows back into the order of that name (empty: the chosen one). Rows holding
    // what the file cannot keep leave the template as it was and note the refusal.
    void presaveOrder(const QString &name);
    // Writes the shown rows back; an item that cannot be kept is said at once, and false
    // leaves the rows as they are, to be put right.
    bool writeBack();
    // Lets a pressed Insert or Delete toggle up again without a signal.
    void releaseToggle(VPushButton *button);
    void clearRows();
    void scheduleRebuild();
    void fillIfValues(VComboBox *values, QChar letter);
    // The parameter entry "$c (description)" of a letter, or "$c" for a letter not known.
    QString parameterEntry(QChar letter) const;
    VComboBox *addRowCombo(const QString &objectName, bool editable, const QRect &geometry,
                           const QString &original);
    VPushButton *addToggle(const QString &objectName, bool insert, int x, int y,
                           const QString &toolTip);
    void addRowLabel(const QString &caption, const QRect &geometry);
    void addSeparator(int x, int y, int width);
    // What the row of combo i writes back, and the number of combos it spans.
    QString rowText(int i, int *span) const;
    bool askAgain(const QString &question);

    QList<VGeneratorOrder> m_orders;
    QList<VGeneratorParameter> m_parameters;
    QString m_shown; // the order whose rows are built
    // The refusal of the last write-back of each order whose rows held what the file cannot
    // keep, by order name.
    QMap<QString, QString> m_refusals;

    VLabel *m_label = nullptr;
    VComboBox *m_orderBox = nullptr;
    VPushButton *m_addOrder = nullptr;
    VPushButton *m_delOrder = nullptr;
    QFrame *m_line = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;

    // The row widgets, destroyed at every rebuild. The combos are in row order, all kinds.
    QList<VPushButton *> m_insertButtons;
    QList<VPushButton *> m_deleteButtons;
    QList<VComboBox *> m_rowCombos;
    QList<VLabel *> m_labels;
    QList<QFrame *> m_separators;
    // The combos' texts after the last rebuild or change: which combo a signal came from.
    QStringList m_oldItems;
    QFont m_rowFont;
    bool m_built = false;
};

#endif // VORDERTAB_H
