/*
 * Tests VInputPanel, the panel a command fills with rows: either a captioned line edit, optionally
 * with a lock button, or a titled group of radio buttons. The checks cover the fixed row geometry
 * and how setValue writes and getFloat reads numbers. They also check that each keystroke sends
 * MouseMoved to the attached drawing through VAction's event tap, and that setGraphic stores the
 * rows per drawing and restores them unchanged. The last test renders the panel over a red widget
 * to check that its background is opaque.
 */
#include "app/vaction.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "testsupport.h"
#include "widgets/vbuttongroup.h"
#include "widgets/vinputpanel.h"
#include "widgets/vlabel.h"
#include "widgets/vlineedit.h"

#include <QApplication>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

class InputPanelTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The panel member is built before SetUp runs; reset leaves it with no rows, the state
        // EmptyAfterReset checks.
        panel.reset();
    }
    QPixmap picture() const
    {
        // Any pixmap serves here: the tests look at geometry, tool tips and checked state, not at
        // the picture.
        QPixmap p(16, 12);
        p.fill(Qt::black);
        return p;
    }
    VInputPanel panel { nullptr, QStringLiteral("inputPanel") };
};

TEST_F(InputPanelTest, EmptyAfterReset)
{
    // Without rows, getFloat gives 0 and isRadioChecked gives −1, the setters add nothing, and the
    // panel keeps its width of 120.
    EXPECT_EQ(panel.getFloat(0), 0.0f);
    EXPECT_EQ(panel.isRadioChecked(0), -1);
    panel.setValue(0, 3.0f);
    panel.setRadioChecked(0);
    EXPECT_EQ(panel.rowCount(), 0);
    EXPECT_EQ(panel.width(), 120);
}

TEST_F(InputPanelTest, OneRowWithoutLock)
{
    panel.addLineEdit(QStringLiteral("Length"), false);
    // Row geometry: the label is 54 wide at x 4 and the edit runs from 61 to 116, both 17 high at
    // y 2; the panel is 2 + 17 + 4 = 23 high.
    EXPECT_EQ(panel.label(0)->geometry(), QRect(4, 2, 54, 17));
    EXPECT_EQ(panel.lineEdit(0)->geometry(), QRect(61, 2, 56, 17));
    EXPECT_TRUE(panel.lockButton(0)->isHidden());
    EXPECT_EQ(panel.size(), QSize(120, 23));
    EXPECT_EQ(panel.label(0)->objectName(), QLatin1String("lLabel"));
    EXPECT_EQ(panel.lineEdit(0)->objectName(), QLatin1String("eInput"));
    // The next row lies 19 pixels lower.
    panel.addLineEdit(QStringLiteral("Angle"), false);
    EXPECT_EQ(panel.lineEdit(1)->geometry(), QRect(61, 21, 56, 17));
    // Each further row adds its pitch of 19: 23 + 19 = 42.
    EXPECT_EQ(panel.size(), QSize(120, 42));
}

TEST_F(InputPanelTest, LockableRowHasItsPadlock)
{
    panel.addLineEdit(QStringLiteral("Distance"), true);
    // The padlock takes 17 pixels plus a 3 pixel gap from the edit: 56 − 20 = 36 plus 1 gives 37,
    // and the lock sits at 61 + 37 + 3 = 101.
    EXPECT_EQ(panel.lineEdit(0)->geometry(), QRect(61, 2, 37, 17));
    QToolButton *lock = panel.lockButton(0);
    EXPECT_EQ(lock->geometry(), QRect(101, 2, 17, 17));
    EXPECT_TRUE(lock->isCheckable());
    EXPECT_EQ(lock->objectName(), QLatin1String("bLock"));
    const QImage open = VInputPanel::openLockPicture().toImage();
    const QImage closed = VInputPanel::closedLockPicture().toImage();
    EXPECT_EQ(open.size(), QSize(8, 13));
    EXPECT_NE(open, closed);
    // Both sides are converted to ARGB32 so that only pixels are compared, not image formats.
    EXPECT_EQ(lock->icon().pixmap(8, 13).toImage().convertToFormat(QImage::Format_ARGB32),
              open.convertToFormat(QImage::Format_ARGB32));
    lock->click();
    EXPECT_EQ(lock->icon().pixmap(8, 13).toImage().convertToFormat(QImage::Format_ARGB32),
              closed.convertToFormat(QImage::Format_ARGB32));
}

TEST_F(InputPanelTest, GroupWithTwoRadioButtons)
{
    panel.addButtonGroup(QStringLiteral("Direction"));
    // Two buttons share the inside of the group at 48 pixels each, from x 14 and 62.
    panel.addRadioButton(picture(), QStringLiteral("left"), 0, 2);
    panel.addRadioButton(picture(), QString(), 1, 2);
    // arrangeRows sizes the group and the panel once the buttons are in: the group is 43 high and
    // the panel 2 + 43 + 6 = 51.
    panel.arrangeRows();
    EXPECT_EQ(panel.buttonGroup(0)->geometry(), QRect(4, 2, 111, 43));
    EXPECT_EQ(panel.radioButton(0)->geometry(), QRect(14, 18, 48, 17));
    EXPECT_EQ(panel.radioButton(1)->geometry(), QRect(62, 18, 48, 17));
    EXPECT_EQ(panel.size(), QSize(120, 51));
    EXPECT_EQ(panel.radioButton(0)->toolTip(), QLatin1String("left"));
    EXPECT_TRUE(panel.radioButton(1)->toolTip().isEmpty());
    // Exclusive within the group.
    panel.setRadioChecked(0);
    EXPECT_EQ(panel.isRadioChecked(0), 1);
    panel.setRadioChecked(1);
    EXPECT_EQ(panel.isRadioChecked(0), 0);
    EXPECT_EQ(panel.isRadioChecked(1), 1);
    // isRadioChecked gives 1 or 0 for an existing button and −1 for an index with none; reset
    // removes the group.
    EXPECT_EQ(panel.isRadioChecked(2), -1);
    panel.reset();
    EXPECT_EQ(panel.isRadioChecked(0), -1);
    EXPECT_EQ(panel.buttonGroup(0), nullptr);
}

struct ValueCase
{
    const char *name;
    float value;
    const char *shown;
};

class InputPanelValueTest : public InputPanelTest, public ::testing::WithParamInterface<ValueCase>
{
};

TEST_P(InputPanelValueTest, PresetShowsTheShortestForm)
{
    panel.addLineEdit(QStringLiteral("Value"), false);
    panel.setValue(0, GetParam().value);
    // setValue writes the shortest decimal that reads back: 10 rather than 10.0, and 25000.5 keeps
    // its fraction.
    EXPECT_EQ(panel.lineEdit(0)->text(), QLatin1String(GetParam().shown));
    EXPECT_FLOAT_EQ(panel.getFloat(0), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Values, InputPanelValueTest,
                         ::testing::Values(ValueCase { "ten", 10.0f, "10" },
                                           ValueCase { "twoAndAHalf", 2.5f, "2.5" },
                                           ValueCase { "negative", -0.125f, "-0.125" },
                                           ValueCase { "drawingScale", 25000.5f, "25000.5" }),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(InputPanelTest, TextReadsAsItsLeadingNumber)
{
    panel.addLineEdit(QStringLiteral("Value"), false);
    const QPair<const char *, float> cases[] = {
        { "  7.5mm", 7.5f }, { "abc", 0.0f }, { "", 0.0f }, { "-3", -3.0f }, { "0x10", 0.0f },
    };
    // getFloat reads the leading number: leading spaces are skipped, a unit after the number is
    // ignored, no number gives 0, and 0x10 gives 0 rather than sixteen.
    for (const auto &[typed, expected] : cases) {
        panel.lineEdit(0)->setText(QLatin1String(typed));
        EXPECT_FLOAT_EQ(panel.getFloat(0), expected) << typed;
    }
    // A row that does not exist reads as 0.
    EXPECT_EQ(panel.getFloat(1), 0.0f);
    panel.lineEdit(0)->setText(QStringLiteral("12345678901234567890"));
    // The edit holds at most 16 characters, so the twenty digits are cut.
    EXPECT_EQ(panel.lineEdit(0)->text().size(), 16);
}

TEST_F(InputPanelTest, EveryKeystrokeSendsAMoveToTheAttachedDrawing)
{
    VGraphic graphic;
    QList<QPair<VGraphic *, int>> events;
    // The tap records each event with its drawing. It is cleared again before the asserts so that
    // no later event reaches the lambda and its captured list.
    VAction::setEventTap([&](VGraphic *g, int code) { events.append({ g, code }); });
    panel.addLineEdit(QStringLiteral("Value"), false);
    // Without a drawing nothing is sent.
    QTest::keyClicks(panel.lineEdit(0), QStringLiteral("9"));
    EXPECT_TRUE(events.isEmpty());
    panel.lineEdit(0)->clear();
    panel.setGraphic(&graphic);
    QTest::keyClicks(panel.lineEdit(0), QStringLiteral("12.5"));
    VAction::setEventTap({});
    // Four keystrokes give four MouseMoved events, all for the attached drawing.
    ASSERT_EQ(events.size(), 4);
    for (const auto &event : events)
        EXPECT_EQ(event, qMakePair(&graphic, VEventCode::MouseMoved));
    EXPECT_FLOAT_EQ(panel.getFloat(0), 12.5f);
}

// The rows a command left for one drawing wait with it while another drawing is attached, and
// come back as they were left: labels, typed texts, locks and the chosen radio button.
TEST_F(InputPanelTest, RowsStayWithTheDrawingTheyWereTypedFor)
{
    VGraphic first;
    VGraphic second;
    panel.setGraphic(&first);
    panel.addLineEdit(QStringLiteral("Radius"), true);
    panel.lineEdit(0)->setText(QStringLiteral("10"));
    panel.lockButton(0)->click();
    panel.addButtonGroup(QStringLiteral("Corner"));
    panel.addRadioButton(picture(), QStringLiteral("Trim"), 0, 2);
    panel.addRadioButton(picture(), QString(), 1, 2);
    panel.arrangeRows();
    panel.setRadioChecked(1);
    panel.show();
    const QSize size = panel.size();
    const QRect groupFrame = panel.buttonGroup(0)->geometry();

    // Attaching another drawing takes this drawing's rows away and hides the empty panel.
    panel.setGraphic(&second);
    EXPECT_TRUE(panel.isEmpty());
    EXPECT_EQ(panel.rowCount(), 0);
    EXPECT_EQ(panel.radioButton(0), nullptr);
    EXPECT_TRUE(panel.isHidden());
    panel.addLineEdit(QStringLiteral("Distance"), false);
    panel.lineEdit(0)->setText(QStringLiteral("3"));

    // Rows filled in anew tell no drawing of a keystroke.
    QList<int> events;
    // The tap watches only the restore, which must send nothing even though it fills in the edit's
    // text.
    VAction::setEventTap([&](VGraphic *, int code) { events.append(code); });
    panel.setGraphic(&first);
    VAction::setEventTap({});
    EXPECT_TRUE(events.isEmpty());
    ASSERT_EQ(panel.rowCount(), 1);
    EXPECT_EQ(panel.label(0)->text(), QStringLiteral("Radius"));
    EXPECT_EQ(panel.lineEdit(0)->text(), QStringLiteral("10"));
    EXPECT_TRUE(panel.lockButton(0)->isChecked());
    EXPECT_FALSE(panel.lockButton(0)->isHidden());
    // The padlock comes back closed in its picture as well as in its checked state.
    EXPECT_EQ(panel.lockButton(0)->icon().pixmap(8, 13).toImage(),
              VInputPanel::closedLockPicture().toImage());
    ASSERT_TRUE(panel.buttonGroup(0));
    EXPECT_EQ(panel.buttonGroup(0)->title(), QStringLiteral("Corner"));
    EXPECT_EQ(panel.buttonGroup(0)->geometry(), groupFrame);
    EXPECT_EQ(panel.radioButton(0)->toolTip(), QStringLiteral("Trim"));
    EXPECT_EQ(panel.isRadioChecked(0), 0);
    EXPECT_EQ(panel.isRadioChecked(1), 1);
    EXPECT_EQ(panel.size(), size);

    panel.setGraphic(&second);
    ASSERT_EQ(panel.rowCount(), 1);
    EXPECT_EQ(panel.label(0)->text(), QStringLiteral("Distance"));
    EXPECT_EQ(panel.lineEdit(0)->text(), QStringLiteral("3"));
    EXPECT_TRUE(panel.lockButton(0)->isHidden());
    // Without a drawing the panel is empty.
    panel.setGraphic(nullptr);
    EXPECT_TRUE(panel.isEmpty());
    panel.setGraphic(&second);
    EXPECT_EQ(panel.lineEdit(0)->text(), QStringLiteral("3"));
}

TEST_F(InputPanelTest, LongLabelIsCutAndPanelStaysNarrow)
{
    panel.addLineEdit(QStringLiteral("A very long label that does not fit"), false);
    // The label stays at 54 pixels and cuts its text rather than widening the panel.
    EXPECT_EQ(panel.label(0)->width(), 54);
    EXPECT_EQ(panel.width(), 120);
}

} // namespace

namespace {

// A drawing that paints itself red, as a view paints its canvas.
class RedDrawing : public QWidget
{
protected:
    // The red fill makes any gap in the panel's background show up as a red pixel.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// The panel floats over the drawing: what lies below it must not show through.
TEST(InputPanelLook, HidesTheDrawingBelowIt)
{
    RedDrawing drawing;
    drawing.resize(200, 100);
    auto *panel = new VInputPanel(&drawing, QStringLiteral("inputPanel"));
    panel->addLineEdit(QStringLiteral("X:"), false);
    panel->adjustSize();
    panel->move(10, 10);
    ASSERT_GT(panel->height(), 8);
    const QImage image = drawing.grab().toImage();
    // Just inside the frame, below the row.
    const QColor inside = image.pixelColor(10 + 4, 10 + panel->height() - 3);
    EXPECT_NE(inside, QColor(Qt::red)) << panel->width() << "x" << panel->height();
}

} // namespace
