#include "cam/vcombobox.h"
#include "cam/vinputdialog.h"
#include "core/vini.h"
#include "editcommandfixture.h"
#include "widgets/vstatuspanel.h"

#include <QMessageBox>

#include <functional>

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
    // Tagged commands run on the tagged line (0, 0)-(10, 0) on layer "cut"; the picking ones
    // on that line and the line (10, 0)-(10, 10).
    bool tagged;
    std::vector<std::pair<double, double>> clicks; // for tagged ones the last opens the dialog
    QStringList values; // the dialog's rows; for change layer the typed name
    int reason;
};

const NoChangeCase noChangeCases[] = {
    { "MoveOntoTheBasePoint", "editMove", true, { { 0, 0 }, { 0, 0 } }, { "0" }, ReasonStays },
    { "MoveACopyOntoItself", "editMove", true, { { 3, 0 }, { 3, 0 } }, { "1" }, ReasonStays },
    { "RotateBy0", "editRotate", true, { { 5, 5 } }, { "0", "0" }, ReasonStays },
    { "RotateBy360", "editRotate", true, { { 5, 5 } }, { "360", "0" }, ReasonStays },
    { "RotateACopyBy360", "editRotate", true, { { 5, 5 } }, { "360", "1" }, ReasonStays },
    { "ScaleBy1", "editScale", true, { { 5, 5 } }, { "1", "0" }, ReasonStays },
    { "MirrorAboutItself", "editMirror", true, { { 0, 0 }, { 10, 0 } }, { "0" }, ReasonStays },
    { "MirrorACopyAboutItself", "editMirror", true, { { 10, 0 }, { 0, 0 } }, { "1" },
      ReasonStays },
    { "MoveRotateBy0OntoTheBasePoint", "editMoveRotate", true, { { 0, 0 }, { 5, 5 }, { 0, 0 } },
      { "0", "0" }, ReasonStays },
    { "RotateRotateBy0", "editRotateRotate", true, { { 0, 0 }, { 5, 5 } }, { "0", "0", "0" },
      ReasonStays },
    { "LayerItIsOn", "editLayer", true, {}, { "cut" }, ReasonOnLayerAlready },
    { "LayerItIsOnInCapitals", "editLayer", true, {}, { "CUT" }, ReasonOnLayerAlready },
    { "TrimAtTheCornerItEndsAt", "editTrim", false, { { 5, 0 }, { 10, 5 } }, {},
      ReasonEndsThere },
    { "TrimTwoAtTheCornerTheyEndAt", "editTrim2", false, { { 5, 0 }, { 10, 5 } }, {},
      ReasonEndsThere },
};

TEST_P(NoChangeTest, OpensNoStepMarksNothingAndSaysWhy)
{
    for (const NoChangeCase &c : noChangeCases) {
        SCOPED_TRACE(c.name);
        graphic->deleteElements();
        const int cut = graphic->addLayer(QStringLiteral("cut"));
        addLine(0, 0, 10, 0, cut);
        if (c.tagged)
            graphic->tagAll(false);
        else
            addLine(10, 0, 10, 10, cut);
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
            shown = clickWith(c.clicks.back().first, c.clicks.back().second, { values(c.values) });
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
