/*
 * Drives the main window's snapDist and tagDoubles slots through their value dialog and checks
 * what the typed text does. runSlot invokes a slot by name while runWithModals answers the modals
 * in order: the value dialog, a refusal box, then the value dialog again. The Answer passed in
 * carries the text to type and collects the preset, the prompt, the refusal texts and the number
 * of value dialogs seen. Each test then compares these records, and the snap or tag state, with
 * what its case expects.
 */
#include "app/vaction.h"
#include "app/vsnap.h"
#include "cam/vinputdialog.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "menuwindowtest.h"
#include "modalscript.h"
#include "widgets/vlabel.h"
#include "widgets/vlineedit.h"

#include <QMessageBox>
#include <QTest>

namespace {

using TypedValueTest = MenuWindowTest;

// What the user does in the value dialog: types the text and presses Return, or presses
// Escape (a null text). A refusal box is read and closed; the dialog then comes again and
// is cancelled.
struct Answer
{
    // A null text makes the first dialog get Escape; any other text, even an empty one, is typed
    // and confirmed with Return.
    QString typed;
    QString shownPreset;
    QString prompt;
    QStringList refusals;
    // 1 for an accepted or cancelled value, 2 when a refusal brings the dialog back.
    int dialogs = 0;
};

void runSlot(VAppWin *win, const char *slot, Answer &answer)
{
    const auto inDialog = [&answer](QWidget *top) {
        auto *dialog = qobject_cast<VInputDialog *>(top);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("idlg"));
        EXPECT_EQ(dialog->lineEdit()->maxLength(), 16);
        ++answer.dialogs;
        // Only the first showing is recorded, so the dialog shown again after a refusal cannot
        // overwrite the preset it offered.
        if (answer.dialogs == 1) {
            answer.shownPreset = dialog->getText();
            answer.prompt = dialog->promptLabel()->text();
        }
        // The second showing is always cancelled, so after a refusal the value in force stays as
        // it was.
        if (answer.typed.isNull() || answer.dialogs > 1) {
            QTest::keyClick(dialog->lineEdit(), Qt::Key_Escape);
            return;
        }
        // Cleared first, otherwise the typed text would join the preset, for example "7.0000"
        // followed by "2.5".
        dialog->lineEdit()->clear();
        QTest::keyClicks(dialog->lineEdit(), answer.typed);
        QTest::keyClick(dialog->lineEdit(), Qt::Key_Return);
    };
    const auto refusal = [&answer](QWidget *top) {
        auto *box = qobject_cast<QMessageBox *>(top);
        ASSERT_NE(box, nullptr);
        answer.refusals << box->text();
        box->accept();
    };
    // The handlers match the modals by position: the dialog, then a refusal box, then the dialog
    // again.
    runWithModals([&] { ASSERT_TRUE(QMetaObject::invokeMethod(win, slot)); },
                  { inDialog, refusal, inDialog });
}

struct SnapCase
{
    const char *name;
    const char *typed; // null: cancelled
    bool refused;
    int mode;
    float distance;
};

TEST_F(TypedValueTest, SnapDistanceTakesTheTypedDistance)
{
    const SnapCase cases[] = {
        { "accepted", "2.5", false, 8, 2.5f },
        { "blanks around", " 12.75 ", false, 8, 12.75f },
        { "end point", "0", false, 8, 0.0f },
        { "sheet length", "30000", false, 8, 30000.0f },
        { "cancelled", nullptr, false, 3, 7.0f },
        { "empty", "", true, 3, 7.0f },
        { "not a number", "abc", true, 3, 7.0f },
        { "trailing letters", "2.5mm", true, 3, 7.0f },
        { "decimal comma", "2,5", false, 8, 2.5f },
        { "comma and point", "1,000.5", true, 3, 7.0f },
        { "negative", "-1", true, 3, 7.0f },
        { "beyond any sheet", "1e9", true, 3, 7.0f },
    };
    for (const SnapCase &c : cases) {
        VSnap *snap = VAction::currentSnap();
        ASSERT_NE(snap, nullptr);
        // Reset before each case so that every case starts from distance 7 and mode 3. An accepted
        // value leaves mode 8 with the typed distance; a refused or cancelled one leaves 3 and 7.
        snap->setDistMode(7.0f);
        snap->setMode(3);
        Answer answer;
        answer.typed = c.typed ? QString::fromLatin1(c.typed) : QString();
        runSlot(win.get(), "snapDist", answer);
        EXPECT_EQ(answer.prompt, text(11)) << c.name;
        // The distance in force is offered with four decimals.
        EXPECT_EQ(answer.shownPreset, QStringLiteral("7.0000")) << c.name;
        EXPECT_EQ(answer.refusals.size(), c.refused ? 1 : 0) << c.name;
        EXPECT_EQ(answer.dialogs, c.refused ? 2 : 1) << c.name;
        EXPECT_EQ(snap->mode(), c.mode) << c.name;
        EXPECT_EQ(snap->distance(), c.distance) << c.name;
    }
}

TEST_F(TypedValueTest, SnapDistanceOffersTheLastDistance)
{
    Answer first;
    first.typed = QStringLiteral("2.5");
    runSlot(win.get(), "snapDist", first);
    // A new window offers distance 0; the second Answer has a null text, so Escape keeps the 2.5
    // and mode 8 set by the first run.
    EXPECT_EQ(first.shownPreset, QStringLiteral("0.0000"));
    Answer second;
    runSlot(win.get(), "snapDist", second);
    EXPECT_EQ(second.shownPreset, QStringLiteral("2.5000"));
    EXPECT_EQ(VAction::currentSnap()->mode(), 8);
}

struct DoublesCase
{
    const char *name;
    const char *typed; // null: cancelled
    bool refused;
    bool reverseTagged;
    bool shiftedTagged;
};

TEST_F(TypedValueTest, TagDoublesTagsWithinTheTypedTolerance)
{
    // At the far end of a large sheet: a line, the same line drawn the other way, the line
    // half a millimetre higher, and a line of its own.
    const DoublesCase cases[] = {
        { "preset tolerance", "0.001", false, true, false },
        { "a millimetre", "1", false, true, true },
        { "finest", "0.000001", false, true, false },
        { "zero finds nothing", "0", true, false, false },
        { "cancelled", nullptr, false, false, false },
        { "empty", "", true, false, false },
        { "not a number", "x", true, false, false },
        { "negative", "-0.5", true, false, false },
        { "beyond a metre", "1001", true, false, false },
    };
    for (const DoublesCase &c : cases) {
        // A new document for each case, so tags from the case before cannot carry over.
        ASSERT_GE(win->fileNew(true), 0);
        VGraphic *graphic = win->currentGraphic();
        ASSERT_NE(graphic, nullptr);
        // Element 1 is element 0 reversed, and element 2 lies 0.5 above it. A tolerance of 1
        // reaches element 2, while 0.001 reaches only the reversed copy.
        graphic->addLine(29000.0, 15000.0, 29990.5, 15000.0, 0, false);
        graphic->addLine(29990.5, 15000.0, 29000.0, 15000.0, 0, false);
        graphic->addLine(29000.0, 15000.5, 29990.5, 15000.5, 0, false);
        graphic->addLine(100.0, 100.0, 200.0, 300.0, 0, false);
        ASSERT_EQ(graphic->elements.size(), 4);
        Answer answer;
        answer.typed = c.typed ? QString::fromLatin1(c.typed) : QString();
        runSlot(win.get(), "tagDoubles", answer);
        EXPECT_EQ(answer.prompt, text(44)) << c.name;
        EXPECT_EQ(answer.shownPreset, QStringLiteral("0.001")) << c.name;
        EXPECT_EQ(answer.refusals.size(), c.refused ? 1 : 0) << c.name;
        const auto tagged = [&](int i) { return graphic->elements[i]->hasFlags(VElement::TAGGED); };
        // The first line of a doubled pair stays untagged and only its doubles are tagged.
        EXPECT_FALSE(tagged(0)) << c.name;
        EXPECT_EQ(tagged(1), c.reverseTagged) << c.name;
        EXPECT_EQ(tagged(2), c.shiftedTagged) << c.name;
        EXPECT_FALSE(tagged(3)) << c.name;
    }
}

TEST_F(TypedValueTest, WithoutADocumentNoValueIsAsked)
{
    // Closes documents until none is current. Both slots then return without opening a dialog, so
    // dialogs stays 0.
    while (win->currentGraphic())
        win->fileClose();
    for (const char *slot : { "snapDist", "tagDoubles" }) {
        Answer answer;
        answer.typed = QStringLiteral("1");
        runSlot(win.get(), slot, answer);
        EXPECT_EQ(answer.dialogs, 0) << slot;
    }
}

} // namespace
