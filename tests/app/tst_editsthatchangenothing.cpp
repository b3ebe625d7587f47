#include "cam/vcombobox.h"
#include "cam/vinputdialog.h"
#include "core/vini.h"
#include "editcommandfixture.h"
#include "files/camroadsupport.h"
#include "widgets/vstatuspanel.h"

#include <QMessageBox>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <string>

// Every edit command given values that leave the drawing as it is: no undo step opens, the
// drawing is not marked changed, and the status panel says why.

namespace {

using NoChangeTest = TaggedEditTest;

constexpr int ReasonStays = 930;
constexpr int ReasonOnLayerAlready = 931;
constexpr int ReasonEndsThere = 932;

struct NoChangeCase
{
    const char *name;
    const char *slot;
    // Tagged commands run on a tagged element on layer "cut" (the line (0, 0)-(10, 0) or an
    // arc); the picking ones on that line and the line (10, 0)-(10, 10).
    bool tagged;
    std::vector<std::pair<double, double>> clicks; // for tagged ones the last opens the dialog
    QStringList values; // the dialog's rows; for change layer the typed name
    int reason;
    // Whether the edit leaves every kind of element where it is, or the line alone (a mirror
    // about the line itself, a trim at its end).
    bool anyElement;
};

const NoChangeCase noChangeCases[] = {
    { "MoveOntoTheBasePoint", "editMove", true, { { 0, 0 }, { 0, 0 } }, { "0" }, ReasonStays,
      true },
    { "MoveACopyOntoItself", "editMove", true, { { 3, 0 }, { 3, 0 } }, { "1" }, ReasonStays,
      true },
    { "MoveTwoCopiesOntoItself", "editMove", true, { { 3, 0 }, { 3, 0 } }, { "2" }, ReasonStays,
      true },
    { "RotateBy0", "editRotate", true, { { 5, 5 } }, { "0", "0" }, ReasonStays, true },
    { "RotateTwoCopiesBy0", "editRotate", true, { { 5, 5 } }, { "0", "2" }, ReasonStays, true },
    { "RotateBy360", "editRotate", true, { { 5, 5 } }, { "360", "0" }, ReasonStays, true },
    { "RotateACopyBy360", "editRotate", true, { { 5, 5 } }, { "360", "1" }, ReasonStays, true },
    { "ScaleBy1", "editScale", true, { { 5, 5 } }, { "1", "0" }, ReasonStays, true },
    { "ScaleTwoCopiesBy1", "editScale", true, { { 5, 5 } }, { "1", "2" }, ReasonStays, true },
    { "MirrorAboutItself", "editMirror", true, { { 0, 0 }, { 10, 0 } }, { "0" }, ReasonStays,
      false },
    { "MirrorACopyAboutItself", "editMirror", true, { { 10, 0 }, { 0, 0 } }, { "1" },
      ReasonStays, false },
    { "MoveRotateBy0OntoTheBasePoint", "editMoveRotate", true, { { 0, 0 }, { 5, 5 }, { 0, 0 } },
      { "0", "0" }, ReasonStays, true },
    { "MoveRotateTwoCopiesBy0OntoTheBasePoint", "editMoveRotate", true,
      { { 0, 0 }, { 5, 5 }, { 0, 0 } }, { "0", "2" }, ReasonStays, true },
    { "RotateRotateBy0", "editRotateRotate", true, { { 0, 0 }, { 5, 5 } }, { "0", "0", "0" },
      ReasonStays, true },
    { "RotateRotateTwoCopiesBy0", "editRotateRotate", true, { { 0, 0 }, { 5, 5 } },
      { "0", "0", "2" }, ReasonStays, true },
    { "LayerItIsOn", "editLayer", true, {}, { "cut" }, ReasonOnLayerAlready, true },
    { "LayerItIsOnInCapitals", "editLayer", true, {}, { "CUT" }, ReasonOnLayerAlready, true },
    { "TrimAtTheCornerItEndsAt", "editTrim", false, { { 5, 0 }, { 10, 5 } }, {},
      ReasonEndsThere, false },
    { "TrimTwoAtTheCornerTheyEndAt", "editTrim2", false, { { 5, 0 }, { 10, 5 } }, {},
      ReasonEndsThere, false },
};

// The tagged element of a case: the line, or an arc about (5, 5) from 30 to 200 degrees.
// Small arcs far out are where the floats of the ends differ from the angles by more than
// the tolerance.
struct TaggedShape
{
    const char *name;
    double arcRadius; // 0 for the line
};

const TaggedShape taggedShapes[] = {
    { "Line", 0.0 },
    { "ArcOfRadius0.5", 0.5 },
    { "ArcOfRadius1", 1.0 },
    { "ArcOfRadius9", 9.0 },
};

TEST_P(NoChangeTest, OpensNoStepMarksNothingAndSaysWhy)
{
    for (const TaggedShape &shape : taggedShapes) {
        for (const NoChangeCase &c : noChangeCases) {
            if (!c.anyElement && shape.arcRadius > 0)
                continue;
            SCOPED_TRACE(std::string(shape.name) + " " + c.name);
            graphic->deleteElements();
            const int cut = graphic->addLayer(QStringLiteral("cut"));
            if (shape.arcRadius > 0)
                addArc(5, 5, shape.arcRadius, 30, 200, cut);
            else
                addLine(0, 0, 10, 0, cut);
            if (c.tagged)
                graphic->tagAll(false);
            else
                addLine(10, 0, 10, 10, cut);
            // The elements as they are, an arc with its nine values to the last bit.
            const QStringList before = drawing();
            const int layers = graphic->countLayers();
            graphic->setModified(false);
            const int step = graphic->nextUndoStep;
            win->statusPanelWidget()->setMessage(QString());

            int shown = 0;
            if (QString(c.slot) == "editLayer") {
                shown = runWithModals([&] { startTagged(c.slot); },
                                      { [&](QWidget *top) {
                                          auto *dialog = qobject_cast<VInputDialog *>(top);
                                          ASSERT_TRUE(dialog);
                                          dialog->comboBox()->setEditText(c.values.first());
                                          dialog->accept();
                                      } });
            } else if (c.tagged) {
                startTagged(c.slot);
                for (size_t i = 0; i + 1 < c.clicks.size(); ++i)
                    click(c.clicks[i].first, c.clicks[i].second);
                shown = clickWith(c.clicks.back().first, c.clicks.back().second,
                                  { values(c.values) });
            } else {
                start(c.slot);
                for (const auto &[x, y] : c.clicks)
                    click(x, y);
            }
            EXPECT_EQ(shown, c.tagged ? 1 : 0);
            EXPECT_EQ(drawing(), before);
            EXPECT_EQ(graphic->nextUndoStep, step);
            EXPECT_FALSE(graphic->isModified());
            EXPECT_EQ(graphic->countLayers(), layers);
            EXPECT_EQ(win->statusPanelWidget()->message(), VIni::instance()->getText(c.reason));
            // The reason stays while the mouse moves on.
            moveTo(7, 7);
            EXPECT_EQ(win->statusPanelWidget()->message(), VIni::instance()->getText(c.reason));
            rightClick();
            rightClick();
            rightClick();
        }
    }
}

// Copies of an arc moved by nothing are not made: the machine cuts the arc once.
TEST_P(NoChangeTest, AnArcCopiedOntoItselfIsCutOnce)
{
    VANTREL_SKIP_WITHOUT_RS274();
    addArc(5, 5, 9, 30, 200);
    graphic->tagAll(false);
    startTagged("editMove");
    click(3, 0);
    EXPECT_EQ(clickWith(3, 0, { values({ "2" }) }), 1);
    rightClick();
    rightClick();
    EXPECT_EQ(drawing().size(), 1);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QList<Rs274Move> moves;
    const QStringList problems
        = camRoadProblems(*graphic, dir.filePath(QStringLiteral("arc.ngc")), QString(), 0.0, &moves);
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
    const qsizetype arcs = std::count_if(moves.cbegin(), moves.cend(),
                                         [](const Rs274Move &m) { return m.kind == Rs274Move::Arc; });
    EXPECT_EQ(arcs, 1);
}

// An edit that changes part of what it is given still changes: trim two at a corner where
// one line ends already trims the other alone, and a change of layer moves the elements that
// lie elsewhere.
TEST_P(NoChangeTest, WhatChangesIsChangedAndTheRestStays)
{
    addLine(0, 0, 10, 0);
    addLine(10, -5, 10, 10);
    start("editTrim2");
    click(5, 0);
    click(10, 5);
    EXPECT_EQ(drawing(), (QStringList { "line 0.000,0.000 10.000,0.000",
                                        "line 10.000,0.000 10.000,10.000" }));
    rightClick();
    rightClick();
    graphic->undo();

    graphic->deleteElements();
    const int cut = graphic->addLayer(QStringLiteral("cut"));
    addLine(0, 0, 10, 0, cut);
    addLine(0, 5, 10, 5);
    graphic->tagAll(false);
    const int step = graphic->nextUndoStep;
    runWithModals([&] { startTagged("editLayer"); },
                  { [&](QWidget *top) {
                      auto *dialog = qobject_cast<VInputDialog *>(top);
                      ASSERT_TRUE(dialog);
                      dialog->comboBox()->setEditText(QStringLiteral("Cut"));
                      dialog->accept();
                  } });
    EXPECT_GT(graphic->nextUndoStep, step);
    for (const VElement *e : graphic->elements) {
        if (!e->hasFlags(VElement::DELETED))
            EXPECT_EQ(e->layer, cut);
    }
}

INSTANTIATE_TEST_SUITE_P(NearAndFar, NoChangeTest, ::testing::Values(0.0, 25000.0));

} // namespace
