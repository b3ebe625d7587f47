/*
 * A page that edits the templates of a generator's orders, one order at a time. Each order is
 * shown as a column of rows: an item combo for each plain item, If rows with parameter, sign and
 * value combos, and Modal rows with a group, with Insert buttons between rows and Delete buttons
 * beside them. updateOrderFromString plans the rows as Pieces and Slots without widgets. showRows
 * then makes widgets only for pieces near the visible part and destroys the others, keeping a
 * combo's text in its slot. presaveOrder writes the rows back through rowText; a refused row is
 * kept in m_refusals and blocks switching orders, inserting and deleting until it is put right.
 */
#include "cam/vordertab.h"

#include "cam/vcombobox.h"
#include "cam/vinputdialog.h"
#include "cam/vorderbody.h"
#include "core/vini.h"
#include "widgets/vlabel.h"
#include "widgets/vpushbutton.h"
#include "widgets/vyesnodialog.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QTimer>

#include <algorithm>

namespace {

// Language texts of the page.
enum Text {
    TextYes = 46,
    TextNo = 47,
    TextOrder = 156,
    TextOrderTip = 157,
    TextAddOrder = 158,
    TextAddOrderTip = 159,
    TextDelOrder = 160,
    TextDelOrderTip = 161,
    TextOrderPage = 164,
    TextInsertFirstTip = 170,
    TextDeleteItemTip = 171,
    TextInsertAfterTip = 172,
    TextNewOrderName = 173,
    TextNameExists = 174,
    TextDeleteOrder = 175,
    TextNotIdentifier = 490,
    TextNameTooLong = 491,
    TextNameReserved = 492,
    TextBraceInItem = 493,
    TextBadIfValue = 494,
};

QString text(int number)
{
    return VIni::instance()->getText(number);
}

// Names of the row combos; the sign and value combos belong to the if row before them.
const QString ItemName = QStringLiteral("mbOrderItem");
const QString IfName = QStringLiteral("mbifparameter");
const QString SignName = QStringLiteral("mbifequal");
const QString ValueName = QStringLiteral("mbifvalue");
const QString ModName = QStringLiteral("mbmodgroup");
const QString IfEndName = QStringLiteral("mbifend");
const QString ModEndName = QStringLiteral("mbmodend");

// The item number of an Insert or Delete button.
const char *const NumberProperty = "itemNumber";

// The orders the writer always needs; they cannot be deleted.
bool isStandardOrder(const QString &name)
{
    // Built once, on the first call.
    static const QStringList names = {
        "OrderPoint",         "OrderLine",       "OrderLineOffsetLeft", "OrderLineOffsetRight",
        "OrderLineOffsetOff", "OrderArcCW",      "OrderArcCCW",         "OrderContourStart",
        "OrderContourEnd",    "OrderLayerStart", "OrderLayerEnd",       "ProgramStart",
        "ProgramEnd",
    };
    return names.contains(name);
}

QString withoutMnemonic(QString title)
{
    // Dropping '&' lets a title with a shortcut mark match the same text without one.
    return title.remove(QLatin1Char('&'));
}

} // namespace

VOrderTab::VOrderTab(QWidget *parent)
    : QWidget(parent)
    , m_rowFont(QStringLiteral("Helvetica"), 14, QFont::Bold)
{
    setObjectName(QStringLiteral("worder"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(7, 7, 7, 7);

    m_label = new VLabel(text(TextOrder), this, QStringLiteral("lOrder"));
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setToolTip(text(TextOrderTip));
    m_orderBox = new VComboBox(this, QStringLiteral("mbOrder"));
    m_orderBox->setToolTip(text(TextOrderTip));
    m_addOrder = new VPushButton(text(TextAddOrder), this, QStringLiteral("bAddOrder"));
    m_addOrder->setToolTip(text(TextAddOrderTip));
    m_delOrder = new VPushButton(text(TextDelOrder), this, QStringLiteral("bDelOrder"));
    m_delOrder->setToolTip(text(TextDelOrderTip));
    m_line = new QFrame(this);
    m_line->setObjectName(QStringLiteral("fsep2"));
    m_line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scOrder"));
    // The content size is set by updateOrderFromString itself, not by the scroll area.
    m_scroll->setWidgetResizable(false);
    // The rows are laid out for the width beside the vertical scroll bar, which is always
    // there: a bar that came only once the rows were built would cover their Delete buttons.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("wdOrder"));
    m_scroll->setWidget(m_content);
    m_entries = new QStringListModel(this);
    // Scrolling lets showRows make the rows coming into view and drop those that leave.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &VOrderTab::showRows);
    // The filter sees viewport resizes; see eventFilter.
    m_scroll->viewport()->installEventFilter(this);

    grid->addWidget(m_label, 1, 0);
    grid->addWidget(m_orderBox, 1, 1, 1, 2);
    grid->addWidget(m_addOrder, 1, 4, 1, 2);
    grid->addWidget(m_delOrder, 1, 6, 1, 2);
    grid->addWidget(m_line, 2, 0, 1, 8);
    grid->addWidget(m_scroll, 3, 0, 8, 8);

    // textActivated comes only from the user's choice, not from setCurrentText, so the calls below
    // that set the box do not re-enter orderChanged.
    connect(m_orderBox, &QComboBox::textActivated, this, &VOrderTab::orderChanged);
    connect(m_addOrder, &QPushButton::clicked, this, &VOrderTab::addOrder);
    connect(m_delOrder, &QPushButton::clicked, this, &VOrderTab::delOrder);
}

VOrderTab::~VOrderTab() = default;

void VOrderTab::loadOrders(const QList<VGeneratorOrder> &orders)
{
    // Rows are cleared and m_shown emptied first, so orderChanged writes no old row into the new
    // list.
    clearRows();
    m_orders = orders;
    m_shown.clear();
    m_refusals.clear();
    m_orderBox->clear();
    for (const VGeneratorOrder &order : orders)
        m_orderBox->insertUnique(order.name);
    if (m_orderBox->count() > 0) {
        m_orderBox->setCurrentIndex(0);
        orderChanged(m_orderBox->currentText());
    }
}

void VOrderTab::setParameters(const QList<VGeneratorParameter> &parameters)
{
    m_parameters = parameters;
}

bool VOrderTab::storeOrders(QString *reason)
{
    // An empty name means the box's current order; it is written only if the rows were built for
    // it. A refusal recorded for any order makes the store fail.
    presaveOrder(QString());
    if (m_refusals.isEmpty())
        return true;
    if (reason)
        *reason = m_refusals.first();
    return false;
}

QList<VGeneratorOrder> VOrderTab::orders() const
{
    QList<VGeneratorOrder> result = m_orders;
    // Only the returned copies lose unfilled new items; m_orders keeps them, so the rows still
    // show them.
    for (VGeneratorOrder &order : result)
        order.code = VOrderBody::withoutNewItems(order.code);
    return result;
}

VGeneratorOrder *VOrderTab::findOrder(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    // The NC writer takes the last definition of a name: that one is edited.
    for (qsizetype i = m_orders.size() - 1; i >= 0; --i) {
        if (m_orders.at(i).name == name)
            return &m_orders[i];
    }
    return nullptr;
}

QStringList VOrderTab::orderNames() const
{
    QStringList names;
    for (const VGeneratorOrder &order : m_orders)
        names << order.name;
    return names;
}

void VOrderTab::orderChanged(const QString &name)
{
    if (!findOrder(name))
        return;
    // An item that cannot be kept stays in its row, to be put right, until it can be.
    if (!m_shown.isEmpty() && !writeBack()) {
        // The box goes back to the order whose rows are still shown.
        m_orderBox->setCurrentText(m_shown);
        return;
    }
    updateOrderFromString(name);
    m_shown = name;
    m_orderBox->setCurrentText(name);
    // Standard orders cannot be deleted.
    m_delOrder->setEnabled(!isStandardOrder(name));
}

void VOrderTab::clearRows()
{
    // From the last: each widget leaves its parent's list from the end.
    for (qsizetype i = m_pieceWidgets.size() - 1; i >= 0; --i)
        delete m_pieceWidgets.at(i);
    m_pieceWidgets.clear();
    m_pieces.clear();
    m_combos.clear();
    m_slots.clear();
    // With m_built false, showRows and presaveOrder do nothing until the next rebuild.
    m_built = false;
}

bool VOrderTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &VOrderTab::showRows, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

QString VOrderTab::parameterEntry(QChar letter) const
{
    for (const VGeneratorParameter &p : m_parameters) {
        if (QLatin1Char(p.code) == letter)
            return VComboBox::parameterEntry(p.code, p.description);
    }
    // Without a matching parameter, the entry is just "$" and the letter.
    return QStringLiteral("$") + letter;
}

void VOrderTab::addSlot(const QString &kind, const QRect &geometry, int top,
                        const QString &original, const QString &text, bool enabled)
{
    Slot slot;
    slot.kind = kind;
    slot.geometry = geometry;
    slot.top = top;
    slot.original = original;
    slot.text = text;
    slot.enabled = enabled;
    // A slot with no geometry (an end tag) gets a zero-width piece at its row's top, so showRows
    // still decides by the row whether to make its hidden combo. The piece number is the slot
    // index.
    addPiece(Piece::Combo, geometry.isEmpty() ? QRect(0, top, 0, RowHeight) : geometry,
             int(m_slots.size()));
    m_slots.append(slot);
    // m_combos runs parallel to m_slots and holds null until the slot's widget is made.
    m_combos.append(nullptr);
}

void VOrderTab::addPiece(Piece::Type type, const QRect &geometry, int number,
                         const QString &caption, const QString &toolTip)
{
    m_pieces.append(Piece{ type, geometry, number, caption, toolTip });
    // m_pieceWidgets runs parallel to m_pieces; null means not made.
    m_pieceWidgets.append(nullptr);
}

QWidget *VOrderTab::makePiece(const Piece &piece)
{
    switch (piece.type) {
    case Piece::Insert:
    case Piece::Delete: {
        const bool insert = piece.type == Piece::Insert;
        auto *button = new VPushButton(m_content, insert ? QStringLiteral("bInsertItem")
                                                         : QStringLiteral("bDeleteItem"));
        // Checkable, so toggled carries the pressed state; insertItem and deleteItem act only when
        // it is checked, and releaseToggle unchecks it after a refusal.
        button->setCheckable(true);
        button->setGeometry(piece.geometry);
        button->setIcon(QPixmap(insert ? QStringLiteral(":/resources/insertitem.xpm")
                                       : QStringLiteral(":/resources/deleteitem.xpm")));
        button->setIconSize(QSize(15, 12));
        button->setToolTip(piece.toolTip);
        // Insert numbers count every item; Delete numbers count only items that are no end tag, as
        // deletableIndex does.
        button->setProperty(NumberProperty, piece.number);
        connect(button, &QPushButton::toggled, this,
                insert ? &VOrderTab::insertItem : &VOrderTab::deleteItem);
        button->show();
        return button;
    }
    case Piece::Combo:
        return makeCombo(piece.number);
    case Piece::Label: {
        auto *label = new VLabel(piece.caption, m_content);
        label->setFont(m_rowFont);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(piece.geometry);
        label->show();
        return label;
    }
    case Piece::Separator: {
        auto *line = new QFrame(m_content);
        line->setObjectName(QStringLiteral("fOrderSeperator"));
        line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        line->setGeometry(piece.geometry);
        line->show();
        return line;
    }
    }
    return nullptr;
}

VComboBox *VOrderTab::makeCombo(int i)
{
    const Slot &slot = m_slots.at(i);
    // Only item and value combos take typed text; the others are picked from their list.
    const bool editable = slot.kind == ItemName || slot.kind == ValueName;
    auto *combo = new VComboBox(editable, m_content, slot.kind);
    combo->setGeometry(slot.geometry);
    m_combos[i] = combo;
    if (slot.kind == ItemName) {
        // One list for every item combo.
        combo->setModel(m_entries);
        combo->setCurrentText(slot.text);
        connect(combo, &QComboBox::textActivated, this, &VOrderTab::checkOrders);
    } else if (slot.kind == IfName) {
        for (const VGeneratorParameter &p : std::as_const(m_parameters)) {
            if (!p.layerParameter)
                combo->insertUnique(VComboBox::parameterEntry(p.code, p.description));
        }
        combo->fillInPosChanged(false);
        // A letter that is no parameter, or a condition not offered, is kept as it stands.
        combo->insertUnique(slot.text);
        combo->setCurrentText(slot.text);
        connect(combo, &QComboBox::textActivated, this, &VOrderTab::ifParameterChanged);
    } else if (slot.kind == SignName) {
        combo->insertUnique(QStringLiteral("="));
        combo->insertUnique(QStringLiteral("!="));
        combo->insertUnique(slot.text);
        combo->setCurrentText(slot.text);
    } else if (slot.kind == ValueName) {
        // The value slot comes two slots after its IfName slot. For a condition entry starting
        // "$a" the letter is 'a'.
        const QString condition = i >= 2 ? slotText(i - 2) : QString();
        // A disabled value (a condition with no reference) stays empty.
        if (slot.enabled)
            fillIfValues(combo, condition.size() > 1 ? condition.at(1) : QChar());
        combo->setCurrentText(slot.text);
    } else if (slot.kind == ModName) {
        for (int g = 0; g <= 9; ++g)
            combo->insertUnique(QString::number(g));
        // A group the list does not offer is kept.
        combo->insertUnique(slot.text);
        combo->setCurrentText(slot.text);
        connect(combo, &QComboBox::textActivated, this, &VOrderTab::modParameterChanged);
    } else if (slot.kind == ModEndName) {
        combo->insertUnique(slot.text);
        combo->setCurrentText(slot.text);
    }
    combo->setEnabled(slot.enabled);
    // End-tag combos are made but hidden, so their text can still be read and changed like any
    // other slot's.
    combo->setVisible(!slot.geometry.isEmpty());
    return combo;
}

QString VOrderTab::slotText(int i) const
{
    const VComboBox *combo = m_combos.at(i);
    // A row out of view has no combo; its slot keeps the text.
    return combo ? combo->currentText() : m_slots.at(i).text;
}

void VOrderTab::setSlotText(int i, const QString &text)
{
    VComboBox *combo = m_combos.at(i);
    if (!combo) {
        m_slots[i].text = text;
        return;
    }
    // A combo that cannot be typed in only shows an entry from its list, so the text is added
    // first.
    if (!combo->isEditable())
        combo->insertUnique(text);
    combo->setCurrentText(text);
}

void VOrderTab::showRows()
{
    if (!m_built)
        return;
    // Where the content stands in the view, whatever the scroll bar says during a rebuild.
    const int top = -m_content->y();
    const int height = m_scroll->viewport()->height();
    // reach is the distance above and below the view within which pieces are made ahead of time,
    // at least MinReach.
    const int reach = qMax(height, MinReach);
    // If no widget existed before this pass, the new ones are made in row order and need no
    // raising.
    const bool others = std::any_of(m_pieceWidgets.cbegin(), m_pieceWidgets.cend(),
                                    [](const QWidget *widget) { return widget != nullptr; });
    bool made = false;
    for (qsizetype k = 0; k < m_pieces.size(); ++k) {
        const Piece &piece = m_pieces.at(k);
        // Example: top 300, height 200, reach 200. Pieces whose bottom is at least 100 and whose
        // top is at most 700 are made.
        const bool inside = piece.geometry.bottom() >= top - reach
            && piece.geometry.top() <= top + height + reach;
        QWidget *widget = m_pieceWidgets.at(k);
        if (inside && !widget) {
            m_pieceWidgets[k] = makePiece(piece);
            made = true;
        } else if (!inside && widget) {
            // The combo's text stays with its slot.
            if (piece.type == Piece::Combo) {
                // The combo's text and enabled state go to its slot before the widget is dropped.
                m_slots[piece.number].text = m_combos.at(piece.number)->currentText();
                m_slots[piece.number].enabled = widget->isEnabled();
                m_combos[piece.number] = nullptr;
            }
            m_pieceWidgets[k] = nullptr;
            // Its own signal may be on the way up the stack.
            widget->hide();
            widget->deleteLater();
        }
    }
    // The widgets stay in row order among the content's children.
    if (made && others) {
        // Each raise puts a widget on top, so raising in list order leaves the stacking in row
        // order.
        for (QWidget *widget : std::as_const(m_pieceWidgets)) {
            if (widget)
                widget->raise();
        }
    }
}
void VOrderTab::fillIfValues(VComboBox *values, QChar letter)
{
    // The combo is enabled before it is filled. When no parameter has the letter, it stays enabled
    // but empty.
    values->setEnabled(true);
    values->clear();
    for (const VGeneratorParameter &p : m_parameters) {
        if (QLatin1Char(p.code) != letter)
            continue;
        values->fillInWords(p.list, false);
        if (!p.standardValue.isEmpty()) {
            values->insertUnique(p.standardValue);
            values->setCurrentText(p.standardValue);
        }
        // Only the first parameter with the letter is used.
        break;
    }
}

void VOrderTab::updateOrderFromString(const QString &name)
{
    const VGeneratorOrder *order = findOrder(name);
    if (!order)
        return;
    clearRows();
    // Built out of sight, then moved back in place.
    const int viewWidth = m_scroll->viewport()->width();
    m_content->resize(2 * viewWidth, m_content->height());
    m_content->move(-viewWidth, 0);

    int indent = 0;
    int y = 0;
    // Width of an item combo: the view less the Delete button column and the margins.
    const int width = viewWidth - 40 - 4 * Margin;

    // The entries every item combo offers: the tags of all orders, the parameters.
    QStringList templates;
    // New items are stripped, so the placeholder never becomes an entry.
    templates << QStringLiteral("{") + VOrderBody::withoutNewItems(order->code) + QLatin1Char('}');
    for (const VGeneratorOrder &other : std::as_const(m_orders))
        templates << QStringLiteral("{") + VOrderBody::withoutNewItems(other.code)
                + QLatin1Char('}');
    QStringList entryList
        = VComboBox::orderTags(templates, QLatin1Char('<') + name + QLatin1Char('>'));
    for (const VGeneratorParameter &p : std::as_const(m_parameters)) {
        const QString entry = VComboBox::parameterEntry(p.code, p.description);
        // A parameter already among the entries is not added twice.
        if (!entryList.contains(entry))
            entryList << entry;
    }
    m_entries->setStringList(entryList);

    const auto toggle = [this](bool insert, int number, int x, int top, int tip) {
        addPiece(insert ? Piece::Insert : Piece::Delete, QRect(x, top, 20, 18), number, QString(),
                 text(tip));
    };
    const auto separator = [this, viewWidth](int x, int top) {
        addPiece(Piece::Separator, QRect(x, top, viewWidth - Margin - x, 10), 0);
    };
    int inserts = 0;
    int deletes = 0;
    // Insert number 0 inserts before the first item.
    toggle(true, inserts++, Margin + indent, y, TextInsertFirstTip);
    // Row spacing for a plain item: Insert at y 0, item row at 9, next Insert at 23, next row at
    // 32.
    y += 9;
    for (const VOrderBody::Item &item : VOrderBody::split(order->code)) {
        using VOrderBody::Kind;
        const bool opens = item.kind == Kind::IfStart || item.kind == Kind::ModStart;
        const bool closes = item.kind == Kind::IfEnd || item.kind == Kind::ModEnd;
        if (opens) {
            // A block start gets a 12-pixel gap, a separator and 15 more pixels above its row.
            y += 12;
            separator(Margin + indent, y);
            y += 15;
        }
        if (item.kind == Kind::IfStart) {
            addPiece(Piece::Label, QRect(Margin + indent, y, 15, 20), 0, QStringLiteral("If"));
            const int x = 2 * Margin + indent;
            const VOrderBody::Condition c
                = VOrderBody::parseCondition(VOrderBody::condition(item.text));
            // A reference condition gets three live combos. Any other condition goes whole into
            // the parameter combo, with the sign fixed at "=" and the value disabled.
            if (c.position.isNull()) {
                // The letter is null when the reference is "$" alone; the entry is then "$".
                const QChar letter = c.reference.size() > 1 ? c.reference.at(1) : QChar();
                const QString entry = letter.isNull() ? c.reference : parameterEntry(letter);
                addSlot(IfName, QRect(x + 15, y, 120, RowHeight), y, item.text, entry);
                addSlot(SignName, QRect(x + 135, y, 40, RowHeight), y, {}, c.sign);
                addSlot(ValueName, QRect(x + 175, y, 70, RowHeight), y, {}, c.value);
            } else {
                addSlot(IfName, QRect(x + 15, y, 120, RowHeight), y, item.text, c.position);
                addSlot(SignName, QRect(x + 135, y, 40, RowHeight), y, {}, QStringLiteral("="),
                        false);
                addSlot(ValueName, QRect(x + 175, y, 70, RowHeight), y, {}, QString(), false);
            }
        } else if (item.kind == Kind::ModStart) {
            addPiece(Piece::Label, QRect(2 * Margin + indent, y, 50, 20), 0,
                     QStringLiteral("Modal"));
            addSlot(ModName, QRect(2 * Margin + indent + 65, y, 40, RowHeight), y, item.text,
                    VOrderBody::modGroup(item.text));
        } else if (closes) {
            const bool ifEnd = item.kind == Kind::IfEnd;
            // End tags get a slot with no geometry. They show no row, but rowText writes them back
            // and modParameterChanged can regroup them.
            addSlot(ifEnd ? IfEndName : ModEndName, QRect(), y, item.text,
                    ifEnd ? QString() : VOrderBody::modGroup(item.text));
        }
        // No Delete button for end tags, which keeps the delete numbers in step with
        // deletableIndex.
        if (!closes)
            toggle(false, deletes++, 3 * Margin + width + 20, y + 2, TextDeleteItemTip);
        if (opens) {
            // Block contents are indented; an end takes the indent back, never below 0.
            indent += Indent;
            y += 12;
        } else if (!closes) {
            addSlot(ItemName, QRect(2 * Margin + indent + 20, y, width - indent, RowHeight), y,
                    item.text, VOrderBody::shown(item.text));
        } else {
            y += 12;
            indent = qMax(0, indent - Indent);
            separator(Margin + indent, y);
        }
        y += 14;
        // The Insert button after item k gets number k + 1, which inserts after it, since
        // insertItemAt counts every item, end tags included.
        toggle(true, inserts++, Margin + indent, y, TextInsertAfterTip);
        y += 9;
    }
    y += 2 * Margin;
    // The width grows with any indent left by an unclosed block. The height is at least the
    // viewport's.
    m_content->resize(viewWidth + indent, qMax(y, m_scroll->viewport()->height()));
    m_content->move(0, 0);
    // What each row writes as built: while it writes the same, the item is kept as read.
    for (int i = 0; i < m_slots.size(); ++i) {
        // An If row spans three slots, skipped together. shown records what each row writes as
        // built, for presaveOrder to compare.
        int span = 1;
        m_slots[i].shown = rowText(i, &span);
        i += span - 1;
    }
    m_built = true;
    showRows();
}

QString VOrderTab::rowText(int i, int *span) const
{
    const QString &name = m_slots.at(i).kind;
    *span = 1;
    if (name == IfName) {
        *span = 3;
        const QString choice = slotText(i);
        QString condition;
        // An empty parameter choice writes the condition "poschanged1", the same one a new "<if:>"
        // gets.
        if (choice.isEmpty())
            condition = QStringLiteral("poschanged1");
        else if (choice.startsWith(QLatin1Char('$')) && i + 2 < m_slots.size())
            condition = choice.left(2) + slotText(i + 1) + slotText(i + 2);
        else
            condition = choice;
        return QStringLiteral("<if:") + condition + QLatin1Char('>');
    }
    if (name == ModName)
        return QStringLiteral("<mod:") + slotText(i) + QLatin1Char('>');
    if (name == IfEndName)
        return QStringLiteral("</if>");
    if (name == ModEndName)
        return QStringLiteral("</mod:") + slotText(i) + QLatin1Char('>');
    const QString choice = slotText(i);
    // Picking "<if:>" or "<mod:>" in an item combo writes a whole empty block with a default
    // condition or group.
    if (choice == QLatin1String("<if:>"))
        return QStringLiteral("<if:poschanged1></if>");
    if (choice == QLatin1String("<mod:>"))
        return QStringLiteral("<mod:0></mod:0>");
    // A parameter entry is written as "$" and its letter.
    if (choice.startsWith(QLatin1Char('$')))
        return choice.left(2);
    return choice;
}

void VOrderTab::presaveOrder(const QString &name)
{
    const QString orderName = name.isEmpty() ? m_orderBox->currentText() : name;
    VGeneratorOrder *order = findOrder(orderName);
    // Rows belong to the order they were built for.
    if (!order || !m_built || orderName != m_shown)
        return;
    QString code;
    QString refusal;
    for (int i = 0; i < m_slots.size(); ++i) {
        const Slot &slot = m_slots.at(i);
        int span = 1;
        const QString written = rowText(i, &span);
        // An unchanged row writes its original item, so the file's own spacing, which shown
        // simplifies, is kept.
        if (written == slot.shown) {
            code += slot.original;
        } else {
            code += written;
            // A parameter entry stands in its row as "$" and the letter.
            if (slot.kind == ItemName && written.startsWith(QLatin1Char('$')))
                setSlotText(i, written);
            const bool condition
                = slot.kind == IfName && written.startsWith(QLatin1String("<if:$"));
            const QString value = condition ? slotText(i + 2) : QString();
            // Only the first refusal is kept. Later rows are still built, but the code is thrown
            // away.
            if (refusal.isEmpty() && !VOrderBody::typedItemAllowed(written))
                refusal = text(TextBraceInItem) + QLatin1Char(' ') + orderName
                    + QStringLiteral(": ") + written;
            else if (refusal.isEmpty() && condition && !VOrderBody::ifValueAllowed(value))
                refusal = text(TextBadIfValue) + QLatin1Char(' ') + orderName + QStringLiteral(": ")
                    + value;
        }
        // Skips the sign and value slots of an If row.
        i += span - 1;
    }
    // A refused item never reaches the template: it would break the file or the tag.
    if (!refusal.isEmpty()) {
        // The template stays as it was; the reason is kept under the order's name.
        m_refusals.insert(orderName, refusal);
        return;
    }
    // An accepted write clears any earlier refusal for the order.
    m_refusals.remove(orderName);
    order->code = code;
}

void VOrderTab::saveOldItems()
{
    // The current combo texts become the slot texts. ifParameterChanged and modParameterChanged
    // find the changed row by comparing a combo with this text.
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        if (const VComboBox *combo = m_combos.at(i)) {
            m_slots[i].text = combo->currentText();
            m_slots[i].enabled = combo->isEnabled();
        }
    }
}

bool VOrderTab::writeBack()
{
    presaveOrder(m_shown);
    // With no order shown, findOrder finds nothing, no refusal is recorded, and the write counts
    // as done.
    const auto refusal = m_refusals.constFind(m_shown);
    if (refusal == m_refusals.cend())
        return true;
    // Modal warning; false tells the caller to keep the rows as they are.
    QMessageBox box(QMessageBox::Warning, window()->windowTitle(), *refusal, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("refusal"));
    box.exec();
    return false;
}

void VOrderTab::releaseToggle(VPushButton *button)
{
    if (!button)
        return;
    // Unchecked without sending toggled, so insertItem or deleteItem is not called again.
    const QSignalBlocker quiet(button);
    button->setChecked(false);
}

void VOrderTab::scheduleRebuild()
{
    // Deferred: the rebuild deletes the row widgets at once (clearRows), including the button or
    // combo whose signal is being handled.
    QTimer::singleShot(RebuildDelay, this, &VOrderTab::updateOrderLayout);
}

void VOrderTab::updateOrderLayout()
{
    // Rebuilds for the box's current order, which may differ from m_shown.
    updateOrderFromString(m_orderBox->currentText());
}

void VOrderTab::checkOrders(const QString &choice)
{
    // A parameter is written at once, so its row shows "$" and the letter. A new block is written
    // and the rows are rebuilt so its start and end rows appear.
    if (choice.startsWith(QLatin1Char('$'))) {
        presaveOrder(QString());
    } else if (choice == QLatin1String("<if:>") || choice == QLatin1String("<mod:>")) {
        if (writeBack())
            scheduleRebuild();
    }
}

void VOrderTab::ifParameterChanged(const QString &choice)
{
    // An If row needs its sign and value slots after it.
    for (int i = 0; i + 2 < m_slots.size(); ++i) {
        // The row whose widget shows another text than after the last change.
        VComboBox *parameter = m_combos.at(i);
        if (m_slots.at(i).kind != IfName || !parameter
            || parameter->currentText() == m_slots.at(i).text)
            continue;
        VComboBox *sign = m_combos.at(i + 1);
        VComboBox *value = m_combos.at(i + 2);
        // When the sign or value combo is out of view, no combo is adjusted.
        if (!sign || !value)
            break;
        if (choice.startsWith(QLatin1Char('$'))) {
            sign->setEnabled(true);
            // A reference condition gets the value list of its letter.
            fillIfValues(value, choice.size() > 1 ? choice.at(1) : QChar());
        } else {
            // Any other condition gets the same fixed sign and disabled, empty value as when the
            // rows are built.
            sign->setCurrentText(QStringLiteral("="));
            sign->setEnabled(false);
            value->clear();
            value->setEditText(QString());
            value->setEnabled(false);
        }
        break;
    }
    // Written first, then recorded, so the next change is compared against this choice.
    presaveOrder(QString());
    saveOldItems();
}

void VOrderTab::modParameterChanged(const QString &group)
{
    for (int i = 0; i < m_slots.size(); ++i) {
        const VComboBox *start = m_combos.at(i);
        if (m_slots.at(i).kind != ModName || !start || start->currentText() == m_slots.at(i).text)
            continue;
        // The first end of the old group after it follows, made as a widget or not.
        const QString old = m_slots.at(i).text;
        for (int j = i + 1; j < m_slots.size(); ++j) {
            // Example: a group changed from 2 to 5 renames the first "</mod:2>" after the start to
            // 5. Hidden or unmade slots are handled by setSlotText.
            if (m_slots.at(j).kind == ModEndName && slotText(j) == old) {
                setSlotText(j, group);
                break;
            }
        }
        break;
    }
    presaveOrder(QString());
    saveOldItems();
}

void VOrderTab::insertItem(bool down)
{
    if (!down)
        return;
    auto *button = qobject_cast<VPushButton *>(sender());
    // Without a button, n is -1: the template is not touched, but the rows are still rebuilt.
    const int n = button ? button->property(NumberProperty).toInt() : -1;
    if (!writeBack()) {
        releaseToggle(button);
        return;
    }
    // n counts the items of the template just written back.
    if (VGeneratorOrder *order = findOrder(m_shown); order && n >= 0)
        order->code = VOrderBody::insertItemAt(order->code, n, VOrderBody::newItem());
    scheduleRebuild();
}

void VOrderTab::deleteItem(bool down)
{
    if (!down)
        return;
    auto *button = qobject_cast<VPushButton *>(sender());
    const int n = button ? button->property(NumberProperty).toInt() : -1;
    if (!writeBack()) {
        releaseToggle(button);
        return;
    }
    if (VGeneratorOrder *order = findOrder(m_shown); order && n >= 0)
        order->code = VOrderBody::deleteItemAt(order->code, n);
    scheduleRebuild();
}

bool VOrderTab::askAgain(const QString &question)
{
    VYesNoDialog dialog(question, text(TextYes), text(TextNo), this, QStringLiteral("rmes"));
    return dialog.exec() == QDialog::Accepted;
}

void VOrderTab::addOrder()
{
    QString name;
    // After a refusal the name is asked again only if the user agrees. Cancel or an empty name
    // ends with nothing added.
    for (;;) {
        VInputDialog dialog(text(TextNewOrderName), VComboBox::MaxOrderNameLength, QString(), this,
                            QStringLiteral("inpName"));
        if (dialog.exec() != QDialog::Accepted)
            return;
        name = dialog.getText();
        using VOrderBody::NameRefusal;
        const NameRefusal refusal = VOrderBody::nameRefusal(name, orderNames());
        if (refusal == NameRefusal::None)
            break;
        if (refusal == NameRefusal::Empty)
            return;
        const int question = refusal == NameRefusal::Duplicate ? TextNameExists
            : refusal == NameRefusal::TooLong                  ? TextNameTooLong
            : refusal == NameRefusal::Reserved                 ? TextNameReserved
                                                               : TextNotIdentifier;
        if (!askAgain(text(question)))
            return;
    }
    VGeneratorOrder order;
    order.name = name;
    // The order gets its name, a line feed and two spaces as prefix, and empty code.
    order.prefix = name + QStringLiteral("\n  ");
    m_orders.append(order);
    m_orderBox->insertUnique(name);
    m_orderBox->setCurrentText(name);
    // If the shown order's rows are refused, they stay shown, but the new order is still in the
    // list and the box.
    orderChanged(name);
}

void VOrderTab::delOrder()
{
    const QString name = m_orderBox->currentText();
    if (!findOrder(name) || isStandardOrder(name))
        return;
    if (!askAgain(text(TextDeleteOrder) + QLatin1Char(' ') + name + QStringLiteral(" ?")))
        return;
    // Every definition of the name goes: an earlier one left behind would be taken by the NC
    // writer in its place.
    m_orders.removeIf([&name](const VGeneratorOrder &order) { return order.name == name; });
    m_refusals.remove(name);
    m_orderBox->removeText(name);
    // The deleted order's rows are not written anywhere.
    clearRows();
    // With m_shown empty, orderChanged writes no rows for the deleted order.
    m_shown.clear();
    if (m_orderBox->count() > 0) {
        m_orderBox->setCurrentIndex(0);
        orderChanged(m_orderBox->currentText());
    }
}

void VOrderTab::tabSelected(const QString &title)
{
    // Selecting any other tab is ignored; titles are compared without shortcut marks.
    if (withoutMnemonic(title) != withoutMnemonic(text(TextOrderPage)))
        return;
    if (!m_orderBox->currentText().isEmpty())
        orderChanged(m_orderBox->currentText());
}
