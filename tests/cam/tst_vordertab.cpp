// The order page driven through its widgets: rows built from a template, edits written back,
// the rebuild after rows appear or disappear, orders added and deleted, and the programs the
// NC writer makes from a generator edited on the page.
#include "cam/vordertab.h"

#include "cam/vcombobox.h"
#include "cam/vgeneratorfile.h"
#include "cam/vinputdialog.h"
#include "camtestsupport.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "files/ncgoldendrawings.h"
#include "files/rs274support.h"
#include "files/vfilenc.h"
#include "modalscript.h"
#include "widgets/vlabel.h"
#include "widgets/vlineedit.h"
#include "widgets/vpushbutton.h"
#include "widgets/vyesnodialog.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include <functional>
#include <memory>

namespace {

QString text(int number)
{
    return VIni::instance()->getText(number);
}

// The helpers are public: the tables of edits call them from outside the test body.
class OrderTabTest : public CamFolderTest
{
public:
    void SetUp() override
    {
        CamFolderTest::SetUp();
        ASSERT_TRUE(iso.read(sourceDataPath(QStringLiteral("machines/iso.vmg"))));
        tab = std::make_unique<VOrderTab>();
        tab->resize(600, 500);
        tab->show();
        tab->setParameters(iso.parameters);
        tab->loadOrders(iso.orders);
    }
    void TearDown() override
    {
        tab.reset();
        CamFolderTest::TearDown();
    }

    QList<VComboBox *> combos(const QString &name) const
    {
        return content()->findChildren<VComboBox *>(name, Qt::FindDirectChildrenOnly);
    }
    QList<VPushButton *> buttons(const QString &name) const
    {
        return content()->findChildren<VPushButton *>(name, Qt::FindDirectChildrenOnly);
    }
    QWidget *content() const { return tab->findChild<QWidget *>(QStringLiteral("wdOrder")); }
    VComboBox *orderBox() const { return tab->findChild<VComboBox *>(QStringLiteral("mbOrder")); }

    void show(const QString &order)
    {
        VComboBox *box = orderBox();
        box->setCurrentText(order);
        emit box->textActivated(order);
    }
    // Chooses or types an entry in a row combo, as the user does.
    static void activate(VComboBox *combo, const QString &entry)
    {
        if (combo->isEditable())
            combo->setEditText(entry);
        else
            combo->setCurrentText(entry);
        emit combo->textActivated(entry);
    }
    // Presses a toggle and waits for the rows to be built again.
    void pressAndWait(VPushButton *button)
    {
        ASSERT_TRUE(button);
        QPointer<VPushButton> pressed = button;
        button->click();
        // The rows stay until the single-shot rebuild, never inside the handler.
        EXPECT_FALSE(pressed.isNull());
        waitForRebuild(button);
    }
    // The rebuild destroys every row widget; this one is gone once it has run.
    static void waitForRebuild(QWidget *row)
    {
        QPointer<QWidget> old = row;
        EXPECT_TRUE(QTest::qWaitFor([&] { return old.isNull(); }, 5000)) << "no rebuild";
    }
    QString code(const QString &order)
    {
        QString reason;
        EXPECT_TRUE(tab->storeOrders(&reason)) << qPrintable(reason);
        for (const VGeneratorOrder &o : tab->orders()) {
            if (o.name == order)
                return o.code;
        }
        ADD_FAILURE() << "no order " << qPrintable(order);
        return QString();
    }
    QStringList rowKinds() const
    {
        QStringList kinds;
        for (const VComboBox *c : content()->findChildren<VComboBox *>())
            kinds << c->objectName();
        return kinds;
    }

    VGeneratorFile iso;
    std::unique_ptr<VOrderTab> tab;
};

TEST_F(OrderTabTest, RowsFollowTheTemplate)
{
    show(QStringLiteral("OrderLine"));
    // N<Number> G1 X<X2Abs> Y<Y2Abs><mod:1> F$f</mod:1><NewLine>: one Insert before the first
    // row and after every row; Delete on every row but the end of the block.
    EXPECT_EQ(buttons(QStringLiteral("bInsertItem")).size(), 12);
    EXPECT_EQ(buttons(QStringLiteral("bDeleteItem")).size(), 10);
    EXPECT_EQ(rowKinds(),
              QStringList({ "mbOrderItem", "mbOrderItem", "mbOrderItem", "mbOrderItem",
                            "mbOrderItem", "mbOrderItem", "mbmodgroup", "mbOrderItem",
                            "mbOrderItem", "mbmodend", "mbOrderItem" }));
    const QList<VComboBox *> items = combos(QStringLiteral("mbOrderItem"));
    // Literal runs are shown simplified.
    EXPECT_EQ(items.at(2)->currentText(), "G1 X");
    EXPECT_EQ(items.at(7)->currentText(), "$f");
    EXPECT_EQ(combos(QStringLiteral("mbmodgroup")).at(0)->currentText(), "1");
    EXPECT_FALSE(combos(QStringLiteral("mbmodend")).at(0)->isVisible());
    // Every item combo offers the tags and the parameters, but not the order itself.
    EXPECT_GE(items.at(0)->findItem(QStringLiteral("<if:>")), 0);
    EXPECT_GE(items.at(0)->findItem(VComboBox::parameterEntry('f', QStringLiteral("Feed mm/min"))),
              0);
    EXPECT_LT(items.at(0)->findItem(QStringLiteral("<OrderLine>")), 0);
    // The pictures of the toggles.
    const VPushButton *insert = buttons(QStringLiteral("bInsertItem")).at(0);
    EXPECT_TRUE(insert->isCheckable());
    EXPECT_EQ(insert->size(), QSize(20, 18));
    EXPECT_FALSE(insert->icon().isNull());
    EXPECT_EQ(insert->toolTip(), text(170));
    EXPECT_EQ(buttons(QStringLiteral("bInsertItem")).at(1)->toolTip(), text(172));
    EXPECT_EQ(buttons(QStringLiteral("bDeleteItem")).at(0)->toolTip(), text(171));
}

// A template taller than the view, shown after a short one: the rows keep clear of the
// vertical scroll bar, so every Delete button can be reached without scrolling sideways.
TEST_F(OrderTabTest, RowsKeepClearOfTheScrollBar)
{
    tab->resize(600, 250);
    show(QStringLiteral("OrderLayerStart"));
    show(QStringLiteral("OrderLine"));
    QApplication::processEvents();
    auto *scroll = tab->findChild<QScrollArea *>(QStringLiteral("scOrder"));
    ASSERT_TRUE(scroll);
    ASSERT_GT(content()->height(), scroll->viewport()->height());
    EXPECT_LE(content()->width(), scroll->viewport()->width());
    for (const VPushButton *button : buttons(QStringLiteral("bDeleteItem")))
        EXPECT_LE(button->geometry().right(), scroll->viewport()->width());
}

TEST_F(OrderTabTest, DeleteOrderIsOfferedForOwnOrdersOnly)
{
    const QPushButton *del = tab->findChild<QPushButton *>(QStringLiteral("bDelOrder"));
    for (const char *name : { "ProgramStart", "OrderLine", "OrderLayerEnd" }) {
        show(QString::fromLatin1(name));
        EXPECT_FALSE(del->isEnabled()) << name;
    }
    show(QStringLiteral("OrderRapidMove"));
    EXPECT_TRUE(del->isEnabled());
}

TEST_F(OrderTabTest, OrdersAreFoundByTheirExactName)
{
    // A name that begins another one, listed after it; and a name the list does not hold.
    tab->loadOrders(
        { { QStringLiteral("OrderLineLong"), QStringLiteral("OrderLineLong\n"),
            QStringLiteral("L") },
          { QStringLiteral("OrderLine"), QStringLiteral("OrderLine\n"), QStringLiteral("S") } });
    show(QStringLiteral("OrderLine"));
    EXPECT_EQ(combos(QStringLiteral("mbOrderItem")).value(0)->currentText(), "S");
    combos(QStringLiteral("mbOrderItem")).value(0)->setEditText(QStringLiteral("T"));
    tab->orderChanged(QStringLiteral("Order"));
    EXPECT_EQ(combos(QStringLiteral("mbOrderItem")).value(0)->currentText(), "T");
    EXPECT_EQ(code(QStringLiteral("OrderLine")), "T");
    EXPECT_EQ(code(QStringLiteral("OrderLineLong")), "L");
}

TEST_F(OrderTabTest, OpeningAndStoringKeepsEveryTemplate)
{
    // Every order shown in turn, its rows written back each time it is left.
    for (const VGeneratorOrder &order : std::as_const(iso.orders))
        show(order.name);
    tab->tabSelected(text(164));
    QString reason;
    ASSERT_TRUE(tab->storeOrders(&reason));
    const QList<VGeneratorOrder> stored = tab->orders();
    ASSERT_EQ(stored.size(), iso.orders.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored.at(i).name, iso.orders.at(i).name);
        EXPECT_EQ(stored.at(i).prefix, iso.orders.at(i).prefix);
        EXPECT_EQ(stored.at(i).code, iso.orders.at(i).code) << qPrintable(stored.at(i).name);
    }
}

TEST_F(OrderTabTest, UnknownBlocksAndBlanksAreKept)
{
    // Group 12 and a condition the lists do not offer; a tag of two blanks; a condition on a
    // letter that is no parameter; a literal of one blank, shown empty.
    const QString body = QStringLiteral(
        "<mod:12>A</mod:12><if:whatever>B</if>X<  >Y<if:$q!=7>\nC</if><X1Abs> <Y1Abs>");
    tab->loadOrders({ { QStringLiteral("OrderTest"), QStringLiteral("OrderTest\n  "), body } });
    const QList<VComboBox *> groups = combos(QStringLiteral("mbmodgroup"));
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.at(0)->currentText(), "12");
    const QList<VComboBox *> conditions = combos(QStringLiteral("mbifparameter"));
    ASSERT_EQ(conditions.size(), 2);
    EXPECT_EQ(conditions.at(0)->currentText(), "whatever");
    EXPECT_EQ(conditions.at(1)->currentText(), "$q");
    EXPECT_EQ(code(QStringLiteral("OrderTest")), body);
}

// One edit on the page and the template it leaves.
struct Edit
{
    const char *name;
    QString order;
    std::function<void(OrderTabTest &)> edit;
    QString result;
};

TEST_F(OrderTabTest, EditsAreWrittenBackIntoTheTemplate)
{
    using T = OrderTabTest;
    const Edit edits[] = {
        { "insert at the top of an empty order", "OrderLayerStart",
          [](T &t) {
              EXPECT_EQ(t.buttons(QStringLiteral("bInsertItem")).size(), 1);
              EXPECT_TRUE(t.combos(QString()).isEmpty());
              t.pressAndWait(t.buttons(QStringLiteral("bInsertItem")).at(0));
              VComboBox *item = t.combos(QStringLiteral("mbOrderItem")).at(0);
              EXPECT_EQ(item->currentText(), "<>");
              item->setEditText(QStringLiteral("M0"));
          },
          "M0" },
        { "a choice of <if:> becomes a block", "OrderLayerStart",
          [](T &t) {
              t.pressAndWait(t.buttons(QStringLiteral("bInsertItem")).at(0));
              VComboBox *item = t.combos(QStringLiteral("mbOrderItem")).at(0);
              activate(item, QStringLiteral("<if:>"));
              t.waitForRebuild(item);
              EXPECT_EQ(t.rowKinds(),
                        QStringList({ "mbifparameter", "mbifequal", "mbifvalue", "mbifend" }));
              EXPECT_FALSE(t.combos(QStringLiteral("mbifequal")).at(0)->isEnabled());
          },
          "<if:poschanged1></if>" },
        { "a choice of <mod:> becomes group 0", "OrderLayerStart",
          [](T &t) {
              t.pressAndWait(t.buttons(QStringLiteral("bInsertItem")).at(0));
              VComboBox *item = t.combos(QStringLiteral("mbOrderItem")).at(0);
              activate(item, QStringLiteral("<mod:>"));
              t.waitForRebuild(item);
              EXPECT_EQ(t.combos(QStringLiteral("mbmodgroup")).at(0)->currentText(), "0");
          },
          "<mod:0></mod:0>" },
        { "a parameter entry stores its letter", "OrderToolUp",
          [](T &t) {
              VComboBox *item = t.combos(QStringLiteral("mbOrderItem")).at(3);
              activate(item, VComboBox::parameterEntry('n', QStringLiteral("Spindle 1/min")));
              EXPECT_EQ(item->currentText(), "$n");
          },
          "N<Number> G0 Z$n<NewLine>" },
        // A literal shown simplified goes back as read until the user changes it.
        { "an unchanged literal keeps its blanks", "OrderToolUp",
          [](T &t) {
              activate(t.combos(QStringLiteral("mbOrderItem")).at(2), QStringLiteral("G0 Z"));
          },
          "N<Number> G0 Z$s<NewLine>" },
        { "a changed literal is written as typed", "OrderToolUp",
          [](T &t) {
              activate(t.combos(QStringLiteral("mbOrderItem")).at(2), QStringLiteral("G00 Z"));
          },
          "N<Number>G00 Z$s<NewLine>" },
        { "deleting a modal block takes its end", "OrderLine",
          [](T &t) { t.pressAndWait(t.buttons(QStringLiteral("bDeleteItem")).at(6)); },
          "N<Number> G1 X<X2Abs> Y<Y2Abs> F$f<NewLine>" },
        { "deleting after an end counts rows with a Delete button", "OrderLine",
          [](T &t) { t.pressAndWait(t.buttons(QStringLiteral("bDeleteItem")).at(9)); },
          "N<Number> G1 X<X2Abs> Y<Y2Abs><mod:1> F$f</mod:1>" },
        { "a modal group changes with its end", "OrderArcCW",
          [](T &t) { activate(t.combos(QStringLiteral("mbmodgroup")).at(0), "7"); },
          "N<Number> G2 X<X2Abs> Y<Y2Abs> I<IRel> J<JRel><mod:7> F$f</mod:7><NewLine>" },
    };
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.name);
        tab->loadOrders(iso.orders);
        show(e.order);
        e.edit(*this);
        EXPECT_EQ(code(e.order), e.result);
    }
}

TEST_F(OrderTabTest, NestedBlocksAndConditions)
{
    const QString body = QStringLiteral("<if:poschanged1>A<if:$t=2>B</if>C</if>D"
                                        "<mod:1>E</mod:2>F</mod:1>");
    const auto load = [&] {
        tab->loadOrders({ { QStringLiteral("OrderTest"), QStringLiteral("OrderTest\n"), body } });
    };
    load();
    // The outer if removes its own end, the inner block stays whole.
    pressAndWait(buttons(QStringLiteral("bDeleteItem")).at(0));
    EXPECT_EQ(code(QStringLiteral("OrderTest")), "A<if:$t=2>B</if>CD<mod:1>E</mod:2>F</mod:1>");
    // A modal block leaves another group's end alone.
    load();
    pressAndWait(buttons(QStringLiteral("bDeleteItem")).at(6));
    EXPECT_EQ(code(QStringLiteral("OrderTest")),
              "<if:poschanged1>A<if:$t=2>B</if>C</if>DE</mod:2>F");

    // The inner condition: its sign and value follow the parameter; the value list is the
    // parameter's, the standard shown.
    load();
    VComboBox *inner = combos(QStringLiteral("mbifparameter")).at(1);
    VComboBox *sign = combos(QStringLiteral("mbifequal")).at(1);
    VComboBox *value = combos(QStringLiteral("mbifvalue")).at(1);
    EXPECT_TRUE(inner->currentText().startsWith("$t ("));
    EXPECT_EQ(value->currentText(), "2");
    activate(inner, QStringLiteral("poschanged2"));
    EXPECT_FALSE(sign->isEnabled());
    EXPECT_FALSE(value->isEnabled());
    EXPECT_EQ(code(QStringLiteral("OrderTest")),
              "<if:poschanged1>A<if:poschanged2>B</if>C</if>D<mod:1>E</mod:2>F</mod:1>");
    activate(inner, VComboBox::parameterEntry('n', QStringLiteral("Spindle 1/min")));
    EXPECT_TRUE(sign->isEnabled());
    EXPECT_EQ(value->currentText(), "12000");
    EXPECT_GE(value->findItem(QStringLiteral("24000")), 0);
    sign->setCurrentText(QStringLiteral("!="));
    EXPECT_EQ(code(QStringLiteral("OrderTest")),
              "<if:poschanged1>A<if:$n!=12000>B</if>C</if>D<mod:1>E</mod:2>F</mod:1>");
}

TEST_F(OrderTabTest, ItemsTheFileCannotKeepAreRefused)
{
    const struct
    {
        const char *name;
        std::function<void(OrderTabTest &)> edit;
        QString reason;
    } rows[] = {
        { "a brace in a typed item",
          [](OrderTabTest &t) {
              t.combos(QStringLiteral("mbOrderItem")).at(0)->setEditText(QStringLiteral("N{"));
          },
          text(493) },
        { "a closing brace",
          [](OrderTabTest &t) {
              t.combos(QStringLiteral("mbOrderItem")).at(0)->setEditText(QStringLiteral("}"));
          },
          text(493) },
        { "a colon in a condition's value",
          [](OrderTabTest &t) {
              t.combos(QStringLiteral("mbifvalue")).at(0)->setEditText(QStringLiteral("1:2"));
          },
          text(494) },
    };
    const QString body = QStringLiteral("N<if:$t=1>A</if>");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        tab->loadOrders({ { QStringLiteral("OrderTest"), QStringLiteral("OrderTest\n"), body } });
        row.edit(*this);
        QString reason;
        EXPECT_FALSE(tab->storeOrders(&reason));
        EXPECT_TRUE(reason.startsWith(row.reason)) << qPrintable(reason);
        EXPECT_TRUE(reason.contains(QStringLiteral("OrderTest"))) << qPrintable(reason);
        // The template keeps what it held.
        EXPECT_EQ(tab->orders().value(0).code, body);
        // Put right, the order is taken.
        tab->loadOrders({ { QStringLiteral("OrderTest"), QStringLiteral("OrderTest\n"), body } });
        EXPECT_TRUE(tab->storeOrders(&reason));
    }
}

// An item that cannot be kept is said at once when the rows are to be written back for an
// Insert, a Delete or another order, and it stays in its row to be put right: nothing is
// lost without a word.
TEST_F(OrderTabTest, ARefusedItemIsSaidAtOnceAndStaysToBePutRight)
{
    show(QStringLiteral("OrderLine"));
    const QString before = code(QStringLiteral("OrderLine"));
    VComboBox *first = combos(QStringLiteral("mbOrderItem")).at(0);
    first->setEditText(QStringLiteral("N{"));
    QStringList said;
    const auto noteBox = [&said](QWidget *top) {
        if (auto *box = qobject_cast<QMessageBox *>(top)) {
            said << box->text();
            box->accept();
        }
    };
    const struct
    {
        const char *name;
        std::function<void()> action;
    } actions[] = {
        { "insert", [this] { buttons(QStringLiteral("bInsertItem")).at(1)->click(); } },
        { "delete", [this] { buttons(QStringLiteral("bDeleteItem")).at(2)->click(); } },
        { "another order", [this] { show(QStringLiteral("OrderArcCW")); } },
    };
    for (const auto &action : actions) {
        SCOPED_TRACE(action.name);
        said.clear();
        EXPECT_EQ(runWithModals(action.action, { noteBox }), 1);
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said.at(0).startsWith(text(493))) << qPrintable(said.at(0));
        QTest::qWait(250);
        // The same rows, the typed text in its row, no toggle left down.
        ASSERT_EQ(combos(QStringLiteral("mbOrderItem")).value(0), first);
        EXPECT_EQ(first->currentText(), QStringLiteral("N{"));
        EXPECT_EQ(orderBox()->currentText(), QStringLiteral("OrderLine"));
        for (const VPushButton *b :
             buttons(QStringLiteral("bInsertItem")) + buttons(QStringLiteral("bDeleteItem")))
            EXPECT_FALSE(b->isChecked());
    }
    // Put right, the Insert goes through.
    first->setEditText(QStringLiteral("N"));
    pressAndWait(buttons(QStringLiteral("bInsertItem")).at(1));
    EXPECT_EQ(combos(QStringLiteral("mbOrderItem")).at(1)->currentText(), QStringLiteral("<>"));
    EXPECT_EQ(code(QStringLiteral("OrderLine")), before);
}

TEST_F(OrderTabTest, UnfilledPlaceholdersAreDroppedOnSave)
{
    show(QStringLiteral("OrderToolUp"));
    pressAndWait(buttons(QStringLiteral("bInsertItem")).at(0));
    pressAndWait(buttons(QStringLiteral("bInsertItem")).at(5));
    EXPECT_EQ(combos(QStringLiteral("mbOrderItem")).size(), 7);
    EXPECT_EQ(code(QStringLiteral("OrderToolUp")), "N<Number> G0 Z$s<NewLine>");
}

// A "<>" read from the file is a line feed to the NC writer and stays, also in a row that was
// shown; only the empty items placed on the page and left unfilled are dropped.
TEST_F(OrderTabTest, LineFeedsOfTheFileStayUnfilledNewItemsGo)
{
    QList<VGeneratorOrder> orders = iso.orders;
    for (VGeneratorOrder &order : orders)
        order.code.replace(QStringLiteral("<NewLine>"), QStringLiteral("<>"));
    tab->loadOrders(orders);
    for (const VGeneratorOrder &order : std::as_const(orders))
        show(order.name);
    show(QStringLiteral("OrderToolUp"));
    // N<Number> G0 Z$s<>: a new item before the first row and one before the line feed.
    pressAndWait(buttons(QStringLiteral("bInsertItem")).at(0));
    pressAndWait(buttons(QStringLiteral("bInsertItem")).at(5));
    QList<VComboBox *> items = combos(QStringLiteral("mbOrderItem"));
    ASSERT_EQ(items.size(), 7);
    for (const int row : { 0, 5, 6 })
        EXPECT_EQ(items.at(row)->currentText(), QStringLiteral("<>")) << row;
    EXPECT_EQ(code(QStringLiteral("OrderToolUp")), "N<Number> G0 Z$s<>");
    // A new item filled is kept.
    pressAndWait(buttons(QStringLiteral("bInsertItem")).at(7));
    combos(QStringLiteral("mbOrderItem")).at(7)->setEditText(QStringLiteral(" M9"));
    EXPECT_EQ(code(QStringLiteral("OrderToolUp")), "N<Number> G0 Z$s<> M9");
    QString reason;
    ASSERT_TRUE(tab->storeOrders(&reason)) << qPrintable(reason);
    const QList<VGeneratorOrder> stored = tab->orders();
    ASSERT_EQ(stored.size(), orders.size());
    for (int i = 0; i < stored.size(); ++i) {
        if (stored.at(i).name != QLatin1String("OrderToolUp"))
            EXPECT_EQ(stored.at(i).code, orders.at(i).code) << qPrintable(stored.at(i).name);
    }
}

// Answers the name dialog with a name.
std::function<void(QWidget *)> typeName(const QString &name)
{
    return [name](QWidget *w) {
        auto *dialog = qobject_cast<VInputDialog *>(w);
        ASSERT_TRUE(dialog) << qPrintable(w->objectName());
        EXPECT_EQ(w->objectName(), "inpName");
        dialog->lineEdit()->setText(name);
        dialog->accept();
    };
}
// Answers the yes/no question, checking it says the reason.
std::function<void(QWidget *)> answer(bool yes, int question, QStringList *asked)
{
    return [=](QWidget *w) {
        auto *dialog = qobject_cast<VYesNoDialog *>(w);
        ASSERT_TRUE(dialog) << qPrintable(w->objectName());
        EXPECT_EQ(w->objectName(), "rmes");
        asked->append(dialog->textLabel()->text());
        EXPECT_TRUE(dialog->textLabel()->text().contains(text(question).split('~').first()))
            << qPrintable(dialog->textLabel()->text());
        yes ? dialog->accept() : dialog->reject();
    };
}

TEST_F(OrderTabTest, NewOrderNamesAreCheckedAndAskedAgain)
{
    const QStringList before = iso.orderNames();
    const struct
    {
        const char *name;
        QStringList typed;
        QList<int> refusals; // the question after each refused name
        bool lastYes;
        QString added;
    } rows[] = {
        { "a duplicate answered no", { "OrderLine" }, { 174 }, false, {} },
        { "a duplicate, then a new name",
          { "OrderLine", "OrderDrill" },
          { 174 },
          true,
          "OrderDrill" },
        { "not an identifier, then a good one", { "2 holes", "Holes2" }, { 490 }, true, "Holes2" },
        { "a tag's name", { "X1Abs" }, { 492 }, false, {} },
        { "a control word", { "delmod" }, { 492 }, false, {} },
        { "too long", { QString(128, QLatin1Char('a')) }, { 491 }, false, {} },
        { "cancelled", {}, {}, false, {} },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        tab->loadOrders(iso.orders);
        std::vector<std::function<void(QWidget *)>> steps;
        QStringList asked;
        for (qsizetype i = 0; i < row.typed.size(); ++i) {
            steps.push_back(typeName(row.typed.at(i)));
            if (i < row.refusals.size())
                steps.push_back(
                    answer(i + 1 < row.typed.size() || row.lastYes, row.refusals.at(i), &asked));
        }
        runWithModals([&] { tab->addOrder(); }, steps);
        EXPECT_EQ(asked.size(), row.refusals.size());
        QStringList expected = before;
        if (!row.added.isEmpty())
            expected << row.added;
        QStringList names;
        for (const VGeneratorOrder &o : tab->orders())
            names << o.name;
        EXPECT_EQ(names, expected);
        if (!row.added.isEmpty()) {
            EXPECT_EQ(orderBox()->currentText(), row.added);
            EXPECT_EQ(buttons(QStringLiteral("bInsertItem")).size(), 1);
        }
    }
}

TEST_F(OrderTabTest, DeletingAnOrderAsks)
{
    QStringList asked;
    show(QStringLiteral("OrderToolUp"));
    runWithModals([&] { tab->delOrder(); }, { answer(false, 175, &asked) });
    EXPECT_EQ(tab->orders().size(), iso.orders.size());
    EXPECT_EQ(asked.value(0), text(175) + QStringLiteral(" OrderToolUp ?"));
    runWithModals([&] { tab->delOrder(); }, { answer(true, 175, &asked) });
    EXPECT_EQ(tab->orders().size(), iso.orders.size() - 1);
    EXPECT_EQ(orderBox()->findItem(QStringLiteral("OrderToolUp")), -1);
    EXPECT_EQ(orderBox()->currentText(), iso.orders.at(0).name);
}

// Of an order defined twice the NC writer takes the later definition: the page shows, edits
// and deletes that one, and a deleted order leaves no definition behind.
TEST_F(OrderTabTest, AnOrderDefinedTwiceIsEditedWhereTheWriterLooks)
{
    QList<VGeneratorOrder> orders = iso.orders;
    const VGeneratorOrder early{ QStringLiteral("OrderLine"), QStringLiteral("OrderLine\n  "),
                                 QStringLiteral("G1 F9999<NewLine>") };
    orders.prepend(early);
    const QString later = iso.order(QStringLiteral("OrderLine"))->code;
    orders.append({ QStringLiteral("OrderMist"), QStringLiteral("OrderMist\n  "),
                    QStringLiteral("M7<NewLine>") });
    orders.append({ QStringLiteral("OrderMist"), QStringLiteral("OrderMist\n  "),
                    QStringLiteral("M8<NewLine>") });
    tab->loadOrders(orders);
    show(QStringLiteral("OrderLine"));
    EXPECT_EQ(combos(QStringLiteral("mbOrderItem")).at(0)->currentText(), QStringLiteral("N"));
    // The "N" goes from the later definition; the earlier one stays as read.
    pressAndWait(buttons(QStringLiteral("bDeleteItem")).at(0));
    QString reason;
    ASSERT_TRUE(tab->storeOrders(&reason)) << qPrintable(reason);
    QList<VGeneratorOrder> stored = tab->orders();
    ASSERT_EQ(stored.size(), orders.size());
    EXPECT_EQ(stored.first().code, early.code);
    int line = -1;
    for (int i = 0; i < stored.size(); ++i)
        line = stored.at(i).name == QLatin1String("OrderLine") ? i : line;
    ASSERT_GT(line, 0);
    EXPECT_EQ(stored.at(line).code, later.mid(1));

    show(QStringLiteral("OrderMist"));
    EXPECT_EQ(combos(QStringLiteral("mbOrderItem")).at(0)->currentText(), QStringLiteral("M8"));
    QStringList asked;
    runWithModals([&] { tab->delOrder(); }, { answer(true, 175, &asked) });
    stored = tab->orders();
    EXPECT_EQ(stored.size(), orders.size() - 2);
    for (const VGeneratorOrder &order : std::as_const(stored))
        EXPECT_NE(order.name, QLatin1String("OrderMist"));
    EXPECT_EQ(orderBox()->findItem(QStringLiteral("OrderMist")), -1);
}

// --- programs written with the edited generator ---

class OrderTabProgramTest : public OrderTabTest
{
public:
    // The program of a small drawing (lines and arcs both ways round on one layer) written
    // with the orders as edited on the page, or with the given orders.
    QByteArray editedProgram(const QString &name, QStringList *problems)
    {
        QString reason;
        EXPECT_TRUE(tab->storeOrders(&reason)) << qPrintable(reason);
        return program(tab->orders(), name, problems);
    }
    QByteArray program(const QList<VGeneratorOrder> &orders, const QString &name,
                       QStringList *problems)
    {
        VGeneratorFile edited = iso;
        edited.orders = orders;
        const QString generator = dir.filePath(name + QStringLiteral(".vmg"));
        EXPECT_TRUE(edited.write(generator));

        VDrawing g;
        ncgolden::contour(g, 100, 200, ncgolden::layer(g, "cut"));
        g.machineGenerator = generator;
        // The parameters' standards, the layers at 2 mm.
        setStandardParameters(g, edited, QStringLiteral("-2"));
        const QString path = dir.filePath(name + QStringLiteral(".ngc"));
        VFileNc nc(path, &g);
        EXPECT_TRUE(nc.save()) << qPrintable(nc.errorString());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        if (rs274Program().isEmpty()) {
            EXPECT_TRUE(qEnvironmentVariableIsSet("VANTREL_NO_RS274"))
                << "rs274 is missing: scripts/setup.sh installs it";
            return text;
        }
        QByteArray output, errors;
        if (!runRs274(path, output, errors, dir.path()))
            problems->append(QStringLiteral("refused: ") + QString::fromLatin1(errors));
        else
            *problems += cutProblems(canonicalMoves(output), expectedCuts(g));
        return text;
    }
};

TEST_F(OrderTabProgramTest, EditedGeneratorsWriteTheGoldenPrograms)
{
    using T = OrderTabTest;
    const struct
    {
        const char *name;
        std::function<void(T &)> edit;
    } edits[] = {
        // "N.. G0 Z5 M9" wherever the tool goes up.
        { "literal",
          [](T &t) {
              t.show(QStringLiteral("OrderToolUp"));
              t.pressAndWait(t.buttons(QStringLiteral("bInsertItem")).at(4));
              t.combos(QStringLiteral("mbOrderItem")).at(4)->setEditText(QStringLiteral(" M9"));
          } },
        // The feed on every line, not only where it changes.
        { "delete",
          [](T &t) {
              t.show(QStringLiteral("OrderLine"));
              t.pressAndWait(t.buttons(QStringLiteral("bDeleteItem")).at(6));
          } },
        // The tool goes up once more at the end of the layer.
        { "tag",
          [](T &t) {
              t.show(QStringLiteral("OrderLayerEnd"));
              t.pressAndWait(t.buttons(QStringLiteral("bInsertItem")).at(0));
              activate(t.combos(QStringLiteral("mbOrderItem")).at(0),
                       QStringLiteral("<OrderToolUp>"));
          } },
        // A comment at the contour's end while tool 1 is in.
        { "if",
          [](T &t) {
              t.show(QStringLiteral("OrderContourEnd"));
              t.pressAndWait(t.buttons(QStringLiteral("bInsertItem")).at(0));
              VComboBox *item = t.combos(QStringLiteral("mbOrderItem")).at(0);
              activate(item, QStringLiteral("<if:>"));
              t.waitForRebuild(item);
              activate(t.combos(QStringLiteral("mbifparameter")).at(0),
                       VComboBox::parameterEntry('t', QStringLiteral("Tool number")));
              t.pressAndWait(t.buttons(QStringLiteral("bInsertItem")).at(1));
              t.combos(QStringLiteral("mbOrderItem"))
                  .at(0)
                  ->setEditText(QStringLiteral("(tool one)<NewLine>"));
          } },
        // Clockwise arcs keep their feed apart from lines: F on the first of them too.
        { "mod",
          [](T &t) {
              t.show(QStringLiteral("OrderArcCW"));
              activate(t.combos(QStringLiteral("mbmodgroup")).at(0), QStringLiteral("2"));
          } },
        // A new order, called at the end of the program's start.
        { "order",
          [](T &t) {
              runWithModals([&] { t.tab->addOrder(); }, { typeName("OrderCoolant") });
              t.pressAndWait(t.buttons(QStringLiteral("bInsertItem")).at(0));
              t.combos(QStringLiteral("mbOrderItem"))
                  .at(0)
                  ->setEditText(QStringLiteral("N<Number> M8<NewLine>"));
              t.show(QStringLiteral("ProgramStart"));
              const int rows = int(t.buttons(QStringLiteral("bInsertItem")).size());
              t.pressAndWait(t.buttons(QStringLiteral("bInsertItem")).at(rows - 1));
              activate(t.combos(QStringLiteral("mbOrderItem")).last(),
                       QStringLiteral("<OrderCoolant>"));
          } },
    };
    const bool rewrite = qEnvironmentVariableIsSet("VANTREL_WRITE_GOLDEN");
    for (const auto &e : edits) {
        SCOPED_TRACE(e.name);
        tab->loadOrders(iso.orders);
        e.edit(*this);
        QStringList problems;
        const QByteArray written = editedProgram(QString::fromLatin1(e.name), &problems);
        ASSERT_FALSE(written.isEmpty());
        EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
        const QString golden = testDataPath(QStringLiteral("ordertab/%1.ngc").arg(e.name));
        QFile file(golden);
        if (rewrite) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(written);
            continue;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(golden);
        EXPECT_EQ(written, file.readAll());
    }
}

// Opened and saved unchanged, the generator writes the program it wrote before.
TEST_F(OrderTabProgramTest, AnUnchangedGeneratorWritesTheSameProgram)
{
    QStringList problems;
    const QByteArray original = program(iso.orders, QStringLiteral("original"), &problems);
    for (const VGeneratorOrder &order : std::as_const(iso.orders))
        show(order.name);
    tab->tabSelected(text(164));
    EXPECT_EQ(editedProgram(QStringLiteral("unchanged"), &problems), original);
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
}

} // namespace
