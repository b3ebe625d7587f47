#include "cam/vordertab.h"

#include "cam/vcombobox.h"
#include "cam/vinputdialog.h"
#include "cam/vorderbody.h"
#include "core/vini.h"
#include "widgets/vlabel.h"
#include "widgets/vpushbutton.h"
#include "widgets/vyesnodialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollArea>
#include <QTimer>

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

// The row's item as read, and what the row wrote for it then: while the row writes the
// same, the item goes back byte for byte.
const char *const OriginalProperty = "orderItem";
const char *const ShownProperty = "orderItemShown";

// The orders the writer always needs; they cannot be deleted.
bool isStandardOrder(const QString &name)
{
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
    m_scroll->setWidgetResizable(false);
    // The rows are laid out for the width beside the vertical scroll bar, which is always
    // there: a bar that came only once the rows were built would cover their Delete buttons.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("wdOrder"));
    m_scroll->setWidget(m_content);

    grid->addWidget(m_label, 1, 0);
    grid->addWidget(m_orderBox, 1, 1, 1, 2);
    grid->addWidget(m_addOrder, 1, 4, 1, 2);
    grid->addWidget(m_delOrder, 1, 6, 1, 2);
    grid->addWidget(m_line, 2, 0, 1, 8);
    grid->addWidget(m_scroll, 3, 0, 8, 8);

    connect(m_orderBox, &QComboBox::textActivated, this, &VOrderTab::orderChanged);
    connect(m_addOrder, &QPushButton::clicked, this, &VOrderTab::addOrder);
    connect(m_delOrder, &QPushButton::clicked, this, &VOrderTab::delOrder);
}

VOrderTab::~VOrderTab() = default;

void VOrderTab::loadOrders(const QList<VGeneratorOrder> &orders)
{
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
    for (VGeneratorOrder &order : result)
        order.code = VOrderBody::withoutEmptyTags(order.code);
    return result;
}

VGeneratorOrder *VOrderTab::findOrder(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (VGeneratorOrder &order : m_orders) {
        if (order.name == name)
            return &order;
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
        m_orderBox->setCurrentText(m_shown);
        return;
    }
    updateOrderFromString(name);
    m_shown = name;
    m_orderBox->setCurrentText(name);
    m_delOrder->setEnabled(!isStandardOrder(name));
}

void VOrderTab::clearRows()
{
    qDeleteAll(m_insertButtons);
    qDeleteAll(m_deleteButtons);
    qDeleteAll(m_rowCombos);
    qDeleteAll(m_labels);
    qDeleteAll(m_separators);
    m_insertButtons.clear();
    m_deleteButtons.clear();
    m_rowCombos.clear();
    m_labels.clear();
    m_separators.clear();
    m_built = false;
}

QString VOrderTab::parameterEntry(QChar letter) const
{
    for (const VGeneratorParameter &p : m_parameters) {
        if (QLatin1Char(p.code) == letter)
            return VComboBox::parameterEntry(p.code, p.description);
    }
    return QStringLiteral("$") + letter;
}

VComboBox *VOrderTab::addRowCombo(const QString &objectName, bool editable, const QRect &geometry,
                                  const QString &original)
{
    auto *combo = new VComboBox(editable, m_content, objectName);
    combo->setGeometry(geometry);
    combo->setProperty(OriginalProperty, original);
    m_rowCombos.append(combo);
    combo->show();
    return combo;
}

VPushButton *VOrderTab::addToggle(const QString &objectName, bool insert, int x, int y,
                                  const QString &toolTip)
{
    auto *button = new VPushButton(m_content, objectName);
    button->setCheckable(true);
    button->setGeometry(x, y, 20, 18);
    button->setIcon(QPixmap(insert ? QStringLiteral(":/resources/insertitem.xpm")
                                   : QStringLiteral(":/resources/deleteitem.xpm")));
    button->setIconSize(QSize(15, 12));
    button->setToolTip(toolTip);
    connect(button, &QPushButton::toggled, this,
            insert ? &VOrderTab::insertItem : &VOrderTab::deleteItem);
    (insert ? m_insertButtons : m_deleteButtons).append(button);
    button->show();
    return button;
}

void VOrderTab::addRowLabel(const QString &caption, const QRect &geometry)
{
    auto *label = new VLabel(caption, m_content);
    label->setFont(m_rowFont);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(geometry);
    m_labels.append(label);
    label->show();
}

void VOrderTab::addSeparator(int x, int y, int width)
{
    auto *line = new QFrame(m_content);
    line->setObjectName(QStringLiteral("fOrderSeperator"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(x, y, width, 10);
    m_separators.append(line);
    line->show();
}

void VOrderTab::fillIfValues(VComboBox *values, QChar letter)
{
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
    const int width = viewWidth - 40 - 4 * Margin;

    // The entries every item combo offers: the tags of all orders, the parameters.
    QStringList templates;
    templates << QStringLiteral("{") + order->code + QLatin1Char('}');
    for (const VGeneratorOrder &other : std::as_const(m_orders))
        templates << QStringLiteral("{") + other.code + QLatin1Char('}');
    VComboBox entries(nullptr);
    entries.fillInOrderTags(templates, QLatin1Char('<') + name + QLatin1Char('>'), true);
    for (const VGeneratorParameter &p : std::as_const(m_parameters))
        entries.insertUnique(VComboBox::parameterEntry(p.code, p.description));
    QStringList entryList;
    for (int i = 0; i < entries.count(); ++i)
        entryList << entries.itemText(i);

    addToggle(QStringLiteral("bInsertItem"), true, Margin + indent, y, text(TextInsertFirstTip));
    y += 9;
    for (const VOrderBody::Item &item : VOrderBody::split(order->code)) {
        using VOrderBody::Kind;
        const bool opens = item.kind == Kind::IfStart || item.kind == Kind::ModStart;
        const bool closes = item.kind == Kind::IfEnd || item.kind == Kind::ModEnd;
        if (opens) {
            y += 12;
            addSeparator(Margin + indent, y, viewWidth - 2 * Margin - indent);
            y += 15;
        }
        if (item.kind == Kind::IfStart) {
            addRowLabel(QStringLiteral("If"), QRect(Margin + indent, y, 15, 20));
            const int x = 2 * Margin + indent;
            VComboBox *parameter
                = addRowCombo(IfName, false, QRect(x + 15, y, 120, RowHeight), item.text);
            VComboBox *sign = addRowCombo(SignName, false, QRect(x + 135, y, 40, RowHeight), {});
            VComboBox *value = addRowCombo(ValueName, true, QRect(x + 175, y, 70, RowHeight), {});
            for (const VGeneratorParameter &p : std::as_const(m_parameters)) {
                if (!p.layerParameter)
                    parameter->insertUnique(VComboBox::parameterEntry(p.code, p.description));
            }
            parameter->fillInPosChanged(false);
            sign->insertUnique(QStringLiteral("="));
            sign->insertUnique(QStringLiteral("!="));
            const VOrderBody::Condition c
                = VOrderBody::parseCondition(VOrderBody::condition(item.text));
            if (c.position.isNull()) {
                // A letter that is no parameter, or a sign not offered, is kept as it stands.
                const QChar letter = c.reference.size() > 1 ? c.reference.at(1) : QChar();
                const QString entry = letter.isNull() ? c.reference : parameterEntry(letter);
                parameter->insertUnique(entry);
                parameter->setCurrentText(entry);
                sign->insertUnique(c.sign);
                sign->setCurrentText(c.sign);
                fillIfValues(value, letter);
                value->setCurrentText(c.value);
            } else {
                parameter->insertUnique(c.position);
                parameter->setCurrentText(c.position);
                sign->setEnabled(false);
                value->setEnabled(false);
            }
            connect(parameter, &QComboBox::textActivated, this, &VOrderTab::ifParameterChanged);
        } else if (item.kind == Kind::ModStart) {
            addRowLabel(QStringLiteral("Modal"), QRect(2 * Margin + indent, y, 50, 20));
            VComboBox *group = addRowCombo(
                ModName, false, QRect(2 * Margin + indent + 65, y, 40, RowHeight), item.text);
            for (int g = 0; g <= 9; ++g)
                group->insertUnique(QString::number(g));
            // A group the list does not offer is kept.
            group->insertUnique(VOrderBody::modGroup(item.text));
            group->setCurrentText(VOrderBody::modGroup(item.text));
            connect(group, &QComboBox::textActivated, this, &VOrderTab::modParameterChanged);
        } else if (closes) {
            VComboBox *end = addRowCombo(item.kind == Kind::IfEnd ? IfEndName : ModEndName, false,
                                         QRect(), item.text);
            if (item.kind == Kind::ModEnd) {
                end->insertUnique(VOrderBody::modGroup(item.text));
                end->setCurrentText(VOrderBody::modGroup(item.text));
            }
            end->hide();
        }
        if (!closes)
            addToggle(QStringLiteral("bDeleteItem"), false, 3 * Margin + width + 20, y + 2,
                      text(TextDeleteItemTip));
        if (opens) {
            indent += Indent;
            y += 12;
        } else if (!closes) {
            VComboBox *combo = addRowCombo(
                ItemName, true, QRect(2 * Margin + indent + 20, y, width - indent, RowHeight),
                item.text);
            // The list is unique already: added whole, not item by item.
            combo->addItems(entryList);
            combo->setCurrentText(VOrderBody::shown(item.text));
            connect(combo, &QComboBox::textActivated, this, &VOrderTab::checkOrders);
        } else {
            y += 12;
            indent = qMax(0, indent - Indent);
            addSeparator(Margin + indent, y, viewWidth - 2 * Margin - indent);
        }
        y += 14;
        addToggle(QStringLiteral("bInsertItem"), true, Margin + indent, y,
                  text(TextInsertAfterTip));
        y += 9;
    }
    y += 2 * Margin;
    m_content->resize(viewWidth + indent, qMax(y, m_scroll->viewport()->height()));
    m_content->move(0, 0);
    // What each row writes as built: while it writes the same, the item is kept as read.
    for (int i = 0; i < m_rowCombos.size(); ++i) {
        int span = 1;
        m_rowCombos.at(i)->setProperty(ShownProperty, rowText(i, &span));
        i += span - 1;
    }
    m_built = true;
    saveOldItems();
}

QString VOrderTab::rowText(int i, int *span) const
{
    const VComboBox *combo = m_rowCombos.at(i);
    const QString name = combo->objectName();
    *span = 1;
    if (name == IfName) {
        *span = 3;
        const QString choice = combo->currentText();
        QString condition;
        if (choice.isEmpty())
            condition = QStringLiteral("poschanged1");
        else if (choice.startsWith(QLatin1Char('$')) && i + 2 < m_rowCombos.size())
            condition = choice.left(2) + m_rowCombos.at(i + 1)->currentText()
                + m_rowCombos.at(i + 2)->currentText();
        else
            condition = choice;
        return QStringLiteral("<if:") + condition + QLatin1Char('>');
    }
    if (name == ModName)
        return QStringLiteral("<mod:") + combo->currentText() + QLatin1Char('>');
    if (name == IfEndName)
        return QStringLiteral("</if>");
    if (name == ModEndName)
        return QStringLiteral("</mod:") + combo->currentText() + QLatin1Char('>');
    const QString choice = combo->currentText();
    if (choice == QLatin1String("<if:>"))
        return QStringLiteral("<if:poschanged1></if>");
    if (choice == QLatin1String("<mod:>"))
        return QStringLiteral("<mod:0></mod:0>");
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
    for (int i = 0; i < m_rowCombos.size(); ++i) {
        VComboBox *combo = m_rowCombos.at(i);
        int span = 1;
        const QString written = rowText(i, &span);
        if (written == combo->property(ShownProperty).toString()) {
            code += combo->property(OriginalProperty).toString();
        } else {
            code += written;
            // A parameter entry stands in its row as "$" and the letter.
            if (combo->objectName() == ItemName && written.startsWith(QLatin1Char('$')))
                combo->setCurrentText(written);
            const bool condition
                = combo->objectName() == IfName && written.startsWith(QLatin1String("<if:$"));
            const QString value = condition ? m_rowCombos.at(i + 2)->currentText() : QString();
            if (refusal.isEmpty() && !VOrderBody::typedItemAllowed(written))
                refusal = text(TextBraceInItem) + QLatin1Char(' ') + orderName
                    + QStringLiteral(": ") + written;
            else if (refusal.isEmpty() && condition && !VOrderBody::ifValueAllowed(value))
                refusal = text(TextBadIfValue) + QLatin1Char(' ') + orderName + QStringLiteral(": ")
                    + value;
        }
        i += span - 1;
    }
    // A refused item never reaches the template: it would break the file or the tag.
    if (!refusal.isEmpty()) {
        m_refusals.insert(orderName, refusal);
        return;
    }
    m_refusals.remove(orderName);
    order->code = code;
}

void VOrderTab::saveOldItems()
{
    m_oldItems.clear();
    for (const VComboBox *combo : std::as_const(m_rowCombos))
        m_oldItems << combo->currentText();
}

bool VOrderTab::writeBack()
{
    presaveOrder(m_shown);
    const auto refusal = m_refusals.constFind(m_shown);
    if (refusal == m_refusals.cend())
        return true;
    QMessageBox box(QMessageBox::Warning, window()->windowTitle(), *refusal, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("refusal"));
    box.exec();
    return false;
}

void VOrderTab::releaseToggle(VPushButton *button)
{
    if (!button)
        return;
    const QSignalBlocker quiet(button);
    button->setChecked(false);
}

void VOrderTab::scheduleRebuild()
{
    QTimer::singleShot(RebuildDelay, this, &VOrderTab::updateOrderLayout);
}

void VOrderTab::updateOrderLayout()
{
    updateOrderFromString(m_orderBox->currentText());
}

void VOrderTab::checkOrders(const QString &choice)
{
    if (choice.startsWith(QLatin1Char('$'))) {
        presaveOrder(QString());
    } else if (choice == QLatin1String("<if:>") || choice == QLatin1String("<mod:>")) {
        if (writeBack())
            scheduleRebuild();
    }
}

void VOrderTab::ifParameterChanged(const QString &choice)
{
    for (int i = 0; i + 2 < m_rowCombos.size() && i < m_oldItems.size(); ++i) {
        VComboBox *parameter = m_rowCombos.at(i);
        if (parameter->objectName() != IfName || parameter->currentText() == m_oldItems.at(i))
            continue;
        VComboBox *sign = m_rowCombos.at(i + 1);
        VComboBox *value = m_rowCombos.at(i + 2);
        if (choice.startsWith(QLatin1Char('$'))) {
            sign->setEnabled(true);
            fillIfValues(value, choice.size() > 1 ? choice.at(1) : QChar());
        } else {
            sign->setCurrentText(QStringLiteral("="));
            sign->setEnabled(false);
            value->clear();
            value->setEditText(QString());
            value->setEnabled(false);
        }
        break;
    }
    presaveOrder(QString());
    saveOldItems();
}

void VOrderTab::modParameterChanged(const QString &group)
{
    for (int i = 0; i < m_rowCombos.size() && i < m_oldItems.size(); ++i) {
        VComboBox *start = m_rowCombos.at(i);
        if (start->objectName() != ModName || start->currentText() == m_oldItems.at(i))
            continue;
        // The first end of the old group after it follows.
        const QString old = m_oldItems.at(i);
        for (int j = i + 1; j < m_rowCombos.size(); ++j) {
            VComboBox *end = m_rowCombos.at(j);
            if (end->objectName() == ModEndName && end->currentText() == old) {
                end->insertUnique(group);
                end->setCurrentText(group);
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
    const int n = m_insertButtons.indexOf(button);
    if (!writeBack()) {
        releaseToggle(button);
        return;
    }
    if (VGeneratorOrder *order = findOrder(m_shown); order && n >= 0)
        order->code = VOrderBody::insertItemAt(order->code, n, QStringLiteral("<>"));
    scheduleRebuild();
}

void VOrderTab::deleteItem(bool down)
{
    if (!down)
        return;
    auto *button = qobject_cast<VPushButton *>(sender());
    const int n = m_deleteButtons.indexOf(button);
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
    order.prefix = name + QStringLiteral("\n  ");
    m_orders.append(order);
    m_orderBox->insertUnique(name);
    m_orderBox->setCurrentText(name);
    orderChanged(name);
}

void VOrderTab::delOrder()
{
    const QString name = m_orderBox->currentText();
    if (!findOrder(name) || isStandardOrder(name))
        return;
    if (!askAgain(text(TextDeleteOrder) + QLatin1Char(' ') + name + QStringLiteral(" ?")))
        return;
    for (qsizetype i = 0; i < m_orders.size(); ++i) {
        if (m_orders.at(i).name == name) {
            m_orders.removeAt(i);
            break;
        }
    }
    m_refusals.remove(name);
    m_orderBox->removeText(name);
    // The deleted order's rows are not written anywhere.
    clearRows();
    m_shown.clear();
    if (m_orderBox->count() > 0) {
        m_orderBox->setCurrentIndex(0);
        orderChanged(m_orderBox->currentText());
    }
}

void VOrderTab::tabSelected(const QString &title)
{
    if (withoutMnemonic(title) != withoutMnemonic(text(TextOrderPage)))
        return;
    if (!m_orderBox->currentText().isEmpty())
        orderChanged(m_orderBox->currentText());
}
