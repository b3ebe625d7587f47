/*
 * Tests the common traits of the program's widget classes: the program font they take when built
 * and the line edit's number formatting and parsing. It also covers the exclusive button group,
 * the splitter's three handle places, tab removal by index, the tool button's bevel for each
 * state, and which widgets pass right-button releases on to their parent. Widgets made without a
 * parent are owned by the test, by value or by unique_ptr; widgets given a parent are deleted with
 * it.
 */
#include "testsupport.h"

#include "core/vini.h"
#include "widgets/vbuttongroup.h"
#include "widgets/vcheckbox.h"
#include "widgets/vgroupbox.h"
#include "widgets/vlabel.h"
#include "widgets/vlineedit.h"
#include "widgets/vpushbutton.h"
#include "widgets/vradiobutton.h"
#include "widgets/vsplitter.h"
#include "widgets/vtabbar.h"
#include "widgets/vtoolbutton.h"
#include "widgets/vwidget.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <climits>
#include <memory>

using WidgetFamilyTest = ProgramFolderTest;

TEST_F(WidgetFamilyTest, EveryMemberCarriesTheProgramFontOfItsTime)
{
    // The font size is read from the settings when each widget is built, so it is set before any
    // of them exist.
    ini->fontSize[1] = 14;
    std::vector<std::unique_ptr<QWidget>> widgets;
    widgets.emplace_back(new VLabel(QStringLiteral("a"), nullptr));
    widgets.emplace_back(new VPushButton(QStringLiteral("b"), nullptr));
    widgets.emplace_back(new VRadioButton(QStringLiteral("c"), nullptr));
    widgets.emplace_back(new VCheckBox(QStringLiteral("d"), nullptr));
    widgets.emplace_back(new VGroupBox(QStringLiteral("e"), nullptr));
    widgets.emplace_back(new VButtonGroup(QStringLiteral("f"), nullptr));
    widgets.emplace_back(new VLineEdit(nullptr, QStringLiteral("eValue")));
    for (const auto &widget : widgets) {
        EXPECT_EQ(widget->font().family(), QStringLiteral("helvetica"))
            << widget->metaObject()->className();
        EXPECT_EQ(widget->font().pointSize(), 14) << widget->metaObject()->className();
        EXPECT_EQ(widget->font().weight(), QFont::Normal);
        EXPECT_FALSE(widget->font().italic());
    }
    EXPECT_EQ(widgets.back()->objectName(), QStringLiteral("eValue"));
    EXPECT_STREQ(widgets.front()->metaObject()->className(), "VLabel");

    // Widgets made before a change keep their font.
    ini->fontSize[1] = 9;
    VLabel later(QStringLiteral("g"), nullptr);
    EXPECT_EQ(later.font().pointSize(), 9);
    EXPECT_EQ(widgets.front()->font().pointSize(), 14);
}

TEST_F(WidgetFamilyTest, LineEditShowsFloatsWithoutTrailingZeros)
{
    const struct
    {
        float value;
        const char *text;
    } cases[] = { { 2.5f, "2.5" },       { 3.0f, "3" },
                  { -0.125f, "-0.125" }, { 1e-7f, "0" },
                  { 10.0f, "10" },       { 100.5f, "100.5" },
                  { 0.0f, "0" },         { 25000.25f, "25000.25" } };
    // The cases show the formatting: whole values lose their decimal point, a tiny value such as
    // 1e-7 is shown as 0, and negatives keep their sign.
    VLineEdit edit;
    for (const auto &test : cases) {
        edit.setFloat(test.value);
        EXPECT_EQ(edit.text(), QLatin1String(test.text)) << test.value;
    }
    edit.setInteger(-42);
    EXPECT_EQ(edit.text(), QStringLiteral("-42"));
}

TEST_F(WidgetFamilyTest, LineEditReadsTheLeadingNumber)
{
    const struct
    {
        const char *text;
        float asFloat;
        int asInt;
    } cases[] = {
        { "12.7", 12.7f, 12 },
        { "abc", 0.0f, 0 },
        { "", 0.0f, 0 },
        { "  3.5mm", 3.5f, 3 },
        { "-0.25", -0.25f, 0 },
        { "1e3", 1000.0f, 1 },
        { "0x1A", 0.0f, 0 },
        { "inf", 0.0f, 0 },
        { "nan", 0.0f, 0 },
        { "+7", 7.0f, 7 },
        { "99999999999", 1e11f, INT_MAX },
        { "-99999999999", -1e11f, INT_MIN },
    };
    // Reading skips leading blanks, takes the leading number and ignores what follows: '  3.5mm'
    // gives 3.5 and 3. The integer read stops at the first non-digit, so '1e3' gives 1000 as a
    // float but 1 as an integer, and '-0.25' gives 0. Hex, inf and nan read as 0, and integers out
    // of range are clamped to INT_MAX or INT_MIN.
    VLineEdit edit;
    for (const auto &test : cases) {
        edit.setText(QLatin1String(test.text));
        EXPECT_FLOAT_EQ(edit.getFloat(), test.asFloat) << test.text;
        EXPECT_EQ(edit.getInt(), test.asInt) << test.text;
    }
    // Beyond the float range the value stays finite.
    edit.setText(QStringLiteral("1e300"));
    EXPECT_TRUE(std::isfinite(edit.getFloat()));
}

TEST_F(WidgetFamilyTest, ButtonGroupMakesItsButtonsExclusive)
{
    VButtonGroup group(QStringLiteral("Sorting"), nullptr, QStringLiteral("grsorting"));
    auto *a = new VRadioButton(QStringLiteral("a"), &group);
    auto *b = new VRadioButton(QStringLiteral("b"), &group);
    group.addButton(a, 0);
    group.addButton(b, 1);
    // Checking b after a must uncheck a, since both sit in the group's exclusive button group.
    a->setChecked(true);
    b->setChecked(true);
    EXPECT_FALSE(a->isChecked());
    EXPECT_EQ(group.group()->checkedId(), 1);
}

TEST_F(WidgetFamilyTest, SplitterHandleTakesItsThreePlaces)
{
    // The expected places are checked as plain values before a real splitter is moved; 601 and 600
    // give the same half place.
    EXPECT_EQ(VSplitter::halfPosition(601), 297);
    EXPECT_EQ(VSplitter::halfPosition(600), 297);
    EXPECT_EQ(VSplitter::startPosition(), -6);
    EXPECT_EQ(VSplitter::endPosition(600), 601);

    VSplitter splitter(nullptr, QStringLiteral("splitter"));
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    // The splitter is shown and exposed first, so its sizes reflect a real layout when the handle
    // moves.
    splitter.resize(600, 300);
    splitter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter));
    splitter.moveHandleHalf();
    EXPECT_EQ(splitter.sizes().at(0), 297);
    // At the end place the second pane collapses to zero while the first keeps space; the start
    // place does the reverse.
    splitter.moveHandleEnd();
    EXPECT_EQ(splitter.sizes().at(1), 0);
    EXPECT_GT(splitter.sizes().at(0), 0);
    splitter.moveHandleStart();
    EXPECT_EQ(splitter.sizes().at(0), 0);
    EXPECT_GT(splitter.sizes().at(1), 0);
}

TEST_F(WidgetFamilyTest, TabBarRemovesOnlyTabsItHas)
{
    VTabBar bar;
    bar.addTab(QStringLiteral("a"));
    bar.addTab(QStringLiteral("b"));
    // Indices past the end or below zero are ignored, leaving both tabs.
    bar.removeTabAt(5);
    bar.removeTabAt(-1);
    EXPECT_EQ(bar.count(), 2);
    bar.removeTabAt(0);
    ASSERT_EQ(bar.count(), 1);
    EXPECT_EQ(bar.tabText(0), QStringLiteral("b"));
}

TEST_F(WidgetFamilyTest, ToolButtonBevelFollowsItsState)
{
    const struct
    {
        bool hot, on, down;
        bool filled, upperLeftLight, lowerRightLight;
    } cases[] = {
        { false, false, false, false, true, false }, // idle: raised
        { false, false, true, false, false, true }, // pressed
        { true, false, false, false, false, true }, // mouse over
        { true, false, true, false, false, true },   { true, true, false, true, false, true },
        { false, true, false, true, false, true }, // switched on
        { false, true, true, true, true, false }, // switched on, held down off the button
    };
    // Across these cases filled equals on, and exactly one of the two lights is lit. The
    // upper-left light shows only when idle, and when switched on and held down without the mouse
    // over it.
    for (const auto &test : cases) {
        const VToolButton::Bevel bevel = VToolButton::bevelFor(test.hot, test.on, test.down);
        EXPECT_EQ(bevel.filled, test.filled) << test.hot << test.on << test.down;
        EXPECT_EQ(bevel.upperLeftLight, test.upperLeftLight) << test.hot << test.on << test.down;
        EXPECT_EQ(bevel.lowerRightLight, test.lowerRightLight) << test.hot << test.on << test.down;
    }
}

namespace {

// Counts the right-button releases that reach it.
class ReleaseCounter : public QWidget
{
public:
    // Public so the tests can read how many right releases arrived.
    int rightReleases = 0;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::RightButton)
            ++rightReleases;
        // Accepting ends the event here, so each release that reaches this widget is counted once
        // and goes no further.
        event->accept();
    }
};

} // namespace

TEST_F(WidgetFamilyTest, RightReleasesTravelOnExactlyOnceWhenPassed)
{
    // Each pass builds a fresh window, so counts start at zero. The panel always passes right
    // releases on, while the button does so only when pass is true.
    for (const bool pass : { true, false }) {
        ReleaseCounter top;
        top.resize(200, 200);
        auto *panel = new VWidget(&top, QStringLiteral("ftoolbar"), {}, true);
        panel->setGeometry(0, 0, 100, 100);
        auto *button = new VToolButton(panel, QStringLiteral("b"), pass);
        button->setGeometry(10, 10, 30, 30);
        QSignalSpy clicked(button, &QToolButton::clicked);
        top.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));

        // A right click on the button must never emit clicked; whether its release reaches the
        // window depends on the button alone.
        QTest::mouseClick(button, Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_EQ(top.rightReleases, pass ? 1 : 0) << pass;
        EXPECT_EQ(clicked.count(), 0);
        // The panel's own space passes it on as well.
        QTest::mouseClick(panel, Qt::RightButton, {}, QPoint(80, 80));
        // The count rises by one in both passes, since the panel's setting does not depend on the
        // button's.
        EXPECT_EQ(top.rightReleases, pass ? 2 : 1) << pass;
        // A left click is the button's own.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(clicked.count(), 1);
        EXPECT_EQ(top.rightReleases, pass ? 2 : 1);
    }
}

TEST_F(WidgetFamilyTest, APanelThatKeepsRightReleasesEndsThem)
{
    ReleaseCounter top;
    top.resize(200, 200);
    // Made with passing off, the panel keeps the release, so the window below counts none.
    auto *panel = new VWidget(&top, QStringLiteral("panel"), {}, false);
    panel->setGeometry(0, 0, 100, 100);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    QTest::mouseClick(panel, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(top.rightReleases, 0);
    EXPECT_FALSE(panel->passRightRelease());
}
