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
class QStringListModel;
class VComboBox;
class VLabel;
class VPushButton;

// The order page ("worder") of the generator editor: the orders of [Code], one chosen at a
// time, its template shown as a column of rows (literal text, parameter references, tags,
// conditions and modal blocks) with Insert and Delete buttons. Every change is written back
// into the order's text at once; nothing reaches the file until the editor saves. The rows
// are laid out whole but made as widgets only where the view shows them (and a reach around
// it), so that an order of thousands of items opens and closes at once.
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
    // The orders as edited, in list order; the empty items placed on the page and left
    // unfilled are dropped, the "<>" items of the file kept. Of a name defined more than once
    // the page shows and edits the last definition, the one the NC writer takes.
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
    // Makes the row widgets the view reaches and removes the others.
    void showRows();

protected:
    // A resized view makes the rows it now reaches.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Layout of the rows: margin, indentation step, button and combo sizes.
    static constexpr int Margin = 10;
    static constexpr int Indent = 20;
    static constexpr int RowHeight = 22;
    // Every change of the rows' number is laid out again this long after its handler.
    static constexpr int RebuildDelay = 100;
    // Rows this far above and below the view are made too (at least a view's height), so that
    // scrolling a little finds them there.
    static constexpr int MinReach = 1500;

    // One combo box of the rows, made or not. Its text lives in the widget while there is
    // one; text is then what the widget showed after the last rebuild or change, which
    // tells the combo a signal came from.
    struct Slot
    {
        QString kind; // the object name
        QRect geometry; // empty for the hidden end rows
        int top = 0; // of its row
        QString original; // the item as read: written back while the row writes shown
        QString shown;
        QString text;
        bool enabled = true;
    };
    // A widget of the rows, made or not.
    struct Piece
    {
        enum Type { Insert, Delete, Combo, Label, Separator } type;
        QRect geometry;
        int number; // Insert and Delete: the item number; Combo: the slot
        QString caption; // Label
        QString toolTip; // Insert and Delete
    };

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
    // Lays out a combo of the rows; its widget is made by showRows.
    void addSlot(const QString &kind, const QRect &geometry, int top, const QString &original,
                 const QString &text, bool enabled = true);
    void addPiece(Piece::Type type, const QRect &geometry, int number,
                  const QString &caption = QString(), const QString &toolTip = QString());
    QWidget *makePiece(const Piece &piece);
    VComboBox *makeCombo(int slot);
    // The text of combo slot i, from its widget while there is one.
    QString slotText(int i) const;
    // Gives combo slot i a text (an item of it too where it has none).
    void setSlotText(int i, const QString &text);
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

    // The rows as laid out, rebuilt at every change of their number, and their widgets
    // (null where none is made). The slots are in row order, all kinds.
    QList<Slot> m_slots;
    QList<VComboBox *> m_combos;
    QList<Piece> m_pieces;
    QList<QWidget *> m_pieceWidgets;
    // The entries every item combo offers, one list for all of them.
    QStringListModel *m_entries = nullptr;
    QFont m_rowFont;
    bool m_built = false;
};

#endif // VORDERTAB_H
