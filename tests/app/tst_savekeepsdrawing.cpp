// A file's elements are where its drawing starts, and saving leaves the drawing on the screen
// as it is: nothing of a read file undoes, and a save keeps the elements, the text settings,
// the hidden layers and the undo history, the file checked by reading it back before it
// takes the old one's place.
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vlayer.h"
#include "filescript.h"
#include "menuwindowtest.h"
#include "modalscript.h"
#include "widgets/vstatuspanel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <functional>

namespace {

// Elements that are neither deleted nor rapid moves.
int shownCount(const VGraphic *graphic)
{
    int count = 0;
    for (const VElement *e : graphic->elements) {
        if (e->hasFlags(VElement::ACTIVE) && !e->hasAnyFlag(VElement::DELETED)
            && e->type != VElement::RAPID)
            ++count;
    }
    return count;
}

// Entities of the kind in a DXF file the program wrote ("  0\nLINE\n").
int entityCount(const QString &path, const QByteArray &kind)
{
    return int(readAll(path).count("  0\n" + kind + "\n"));
}

// The same square as an NC program.
QByteArray squareProgram(double at)
{
    const QByteArray a = QByteArray::number(at, 'f', 3);
    const QByteArray b = QByteArray::number(at + 100, 'f', 3);
    return "G0 X" + a + " Y" + a + "\nG1 X" + b + "\nG1 Y" + b + "\nG1 X" + a + "\nG1 Y" + a
        + "\nM2\n";
}

struct StartCase
{
    const char *name;
    const char *file;
    QByteArray content;
};

const StartCase startCases[] = {
    { "drawing near the origin", "square.dxf", squareDxf(0) },
    { "drawing 25 m out", "far.dxf", squareDxf(25000) },
    { "NC program 25 m out", "far.ngc", squareProgram(25000) },
    { "plot", "square.plt", "IN;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU;" },
};

class SaveKeepsDrawingTest : public MenuWindowTest
{
protected:
    QString message() const { return win->statusPanelWidget()->message(); }
    // Reads the message box's text and answers it with the button.
    static std::function<void(QWidget *)> boxAnswer(QString *said, QMessageBox::StandardButton button)
    {
        return [said, button](QWidget *top) {
            auto *box = qobject_cast<QMessageBox *>(top);
            ASSERT_TRUE(box);
            *said = box->text();
            ASSERT_TRUE(box->button(button));
            box->button(button)->click();
        };
    }
};

// Right after an open there is nothing to undo: Undo and Redo leave the square, and a save
// then writes its four lines.
TEST_F(SaveKeepsDrawingTest, NothingOfAnOpenedFileUndoes)
{
    for (const StartCase &c : startCases) {
        SCOPED_TRACE(c.name);
        const QString path = tempPath(QLatin1String(c.file));
        ASSERT_TRUE(writeFile(path, c.content));
        ASSERT_TRUE(win->fileOpen(path));
        VGraphic *graphic = win->currentGraphic();
        ASSERT_EQ(shownCount(graphic), 4);
        EXPECT_FALSE(graphic->canUndo());
        win->undo();
        EXPECT_EQ(shownCount(graphic), 4);
        win->redo();
        EXPECT_EQ(shownCount(graphic), 4);

        const QString saved = tempPath(QStringLiteral("%1.saved.dxf").arg(QLatin1String(c.file)));
        ASSERT_TRUE(win->fileSave(saved));
        EXPECT_EQ(entityCount(saved, "LINE"), 4);
        win->undo();
        EXPECT_EQ(shownCount(win->currentGraphic()), 4);
    }
}

// After a save the edits made before it still undo, one by one, but never the file's
// elements.
TEST_F(SaveKeepsDrawingTest, UndoAfterASaveTakesBackEditsOnly)
{
    for (const double at : { 0.0, 25000.0 }) {
        SCOPED_TRACE(at);
        const QString path = tempPath(QStringLiteral("edit%1.dxf").arg(at));
        ASSERT_TRUE(writeFile(path, squareDxf(at)));
        ASSERT_TRUE(win->fileOpen(path));
        VGraphic *graphic = win->currentGraphic();
        graphic->addLine(at, at, at + 100, at + 100, 0, true);
        graphic->startUndoStep();
        graphic->addCircle(at + 50, at + 50, 20, 0, 360, false, 0, true);
        graphic->startUndoStep();
        ASSERT_EQ(shownCount(graphic), 6);

        ASSERT_TRUE(win->fileSave(path));
        ASSERT_EQ(win->currentGraphic(), graphic);
        EXPECT_EQ(entityCount(path, "LINE"), 5);
        EXPECT_EQ(entityCount(path, "CIRCLE"), 1);
        win->undo();
        EXPECT_EQ(shownCount(graphic), 5);
        win->undo();
        EXPECT_EQ(shownCount(graphic), 4);
        win->undo();
        EXPECT_EQ(shownCount(graphic), 4);
        win->redo();
        win->redo();
        EXPECT_EQ(shownCount(graphic), 6);
    }
}

// What the file does not keep stays on the screen: the same document with the same elements,
// a hidden layer hidden, a text's own spacings and the settings for new texts, and the undo
// history; the caption and the window popup show the new name, unchanged.
TEST_F(SaveKeepsDrawingTest, SaveLeavesTheDrawingAsItWas)
{
    for (const double at : { 0.0, 25000.0 }) {
        SCOPED_TRACE(at);
        VGraphic *graphic = win->currentGraphic();
        const int documents = win->documentCount();
        const int hidden = graphic->addLayer(QStringLiteral("hidden"));
        const int shown = graphic->addLayer(QStringLiteral("shown"));
        graphic->addLine(at, at, at + 40, at + 30, hidden, true);
        graphic->startUndoStep();
        graphic->addText(at + 5, at + 5, 0, QStringLiteral("Cut here"), VElement::TEXTSTRAIGHT,
                         10.0, 0.0, 0.0, 0.0, 0.0, 14.0, shown, true);
        graphic->startUndoStep();
        graphic->switchLayer(QStringLiteral("hidden"));
        graphic->textLetterSpacing = 7.0f;
        graphic->textProportional = false;
        const QList<VElement *> before = graphic->elements;
        VElement *cut = graphic->elements.last();
        const float letterSpacing = cut->x2;
        const float textRight = cut->right;

        const QString path = tempPath(QStringLiteral("kept%1.dxf").arg(at));
        ASSERT_TRUE(win->fileSave(path));
        ASSERT_EQ(win->currentGraphic(), graphic);
        EXPECT_EQ(win->documentCount(), documents);
        EXPECT_EQ(graphic->elements, before);
        EXPECT_EQ(cut->x2, letterSpacing);
        EXPECT_EQ(cut->right, textRight);
        EXPECT_FALSE(graphic->isLayerVisible(hidden));
        EXPECT_FALSE(graphic->elements.first()->hasAnyFlag(VElement::VISIBLE));
        EXPECT_EQ(graphic->textLetterSpacing, 7.0f);
        EXPECT_FALSE(graphic->textProportional);
        EXPECT_EQ(graphic->fileName, path);
        EXPECT_EQ(win->windowTitle(), QStringLiteral("Vantrel - ") + path);
        bool listed = false;
        for (const QAction *entry : win->windowPopup()->actions())
            listed = listed || entry->text() == path;
        EXPECT_TRUE(listed);
        EXPECT_EQ(message(), text(7) + QLatin1Char(' ') + path);
        // Both steps still undo.
        EXPECT_TRUE(graphic->canUndo());
        win->undo();
        EXPECT_EQ(shownCount(graphic), 1);
        win->undo();
        EXPECT_EQ(shownCount(graphic), 0);
        win->fileNew();
    }
}

// A drawing whose elements the file cannot hold (a rectangle record, which the writer passes
// over) does not read back whole: the save is refused and said, the old file stays byte for
// byte with nothing beside it, and the drawing stays as it was, changed.
TEST_F(SaveKeepsDrawingTest, SaveThatDoesNotReadBackKeepsTheOldFile)
{
    for (const double at : { 0.0, 25000.0 }) {
        SCOPED_TRACE(at);
        const QString folder = tempPath(QStringLiteral("folder%1").arg(at));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/old.dxf");
        const QByteArray old = squareDxf(at);
        ASSERT_TRUE(writeFile(path, old));
        VGraphic *graphic = win->currentGraphic();
        VElement rect;
        rect.setRect(float(at), float(at), float(at + 60), float(at + 40), 0);
        ASSERT_GE(graphic->addElement(&rect, true), 0);
        graphic->startUndoStep();

        // Said whole in a box that names the file.
        QString said;
        bool saved = true;
        EXPECT_EQ(runWithModals([&] { saved = win->fileSave(path); },
                                { boxAnswer(&said, QMessageBox::Ok) }),
                  1);
        ASSERT_FALSE(saved);
        EXPECT_EQ(message(), text(442) + QLatin1Char(' ') + path);
        EXPECT_TRUE(said.startsWith(text(442) + QStringLiteral("\n'") + path)) << qPrintable(said);
        EXPECT_EQ(readAll(path), old);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList("old.dxf"));
        ASSERT_EQ(win->currentGraphic(), graphic);
        EXPECT_EQ(shownCount(graphic), 1);
        EXPECT_NE(graphic->fileName, path);
        EXPECT_TRUE(win->windowTitle().endsWith(QLatin1Char('*'))) << qPrintable(win->windowTitle());
        win->fileNew();
    }
}

// An element beyond the reader's range would be written, then dropped when the file is read:
// the save shows it whole, what and where, in a box that offers to save the rest. No leaves
// the old file and the changed drawing as they were; yes saves the rest, and the drawing,
// which still holds more than its file, stays changed.
TEST_F(SaveKeepsDrawingTest, WhatTheFileCannotKeepIsShownWholeAndTheRestSavedOnYes)
{
    const struct
    {
        const char *name;
        double at; // the square's corner
        double x1, y1, x2, y2; // the element out of range
        const char *where;
    } cases[] = {
        { "line to x = 2e9 near the origin", 0.0, 0, 0, 2e9, 0, "0, 0 %1 2000000000, 0" },
        { "line scaled by 1e9, 25 m out", 25000.0, 25000e9, 25000e9, 25010e9, 25000e9,
          "25000000094208, 25000000094208 %1 25009999314944, 25000000094208" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tempPath(QStringLiteral("range%1.dxf").arg(c.at));
        const QByteArray old = squareDxf(c.at);
        ASSERT_TRUE(writeFile(path, old));
        ASSERT_TRUE(win->fileOpen(path));
        VGraphic *graphic = win->currentGraphic();
        ASSERT_TRUE(graphic);
        graphic->addLine(c.x1, c.y1, c.x2, c.y2, 0, true);
        graphic->startUndoStep();

        QString said;
        bool saved = true;
        EXPECT_EQ(runWithModals([&] { saved = win->fileSave(path); },
                                { boxAnswer(&said, QMessageBox::No) }),
                  1);
        ASSERT_FALSE(saved);
        const QString line = QStringLiteral("LINE %1 %2").arg(text(706), QString::fromLatin1(c.where).arg(text(707)));
        EXPECT_TRUE(said.contains(QStringLiteral("'%1'").arg(path))) << qPrintable(said);
        EXPECT_TRUE(said.contains(QLatin1Char('\n') + line + QLatin1Char('\n'))) << qPrintable(said);
        EXPECT_TRUE(said.endsWith(text(705))) << qPrintable(said);
        EXPECT_EQ(readAll(path), old);
        EXPECT_EQ(shownCount(graphic), 5);
        EXPECT_TRUE(win->windowTitle().endsWith(QLatin1Char('*'))) << qPrintable(win->windowTitle());

        EXPECT_EQ(runWithModals([&] { saved = win->fileSave(path); },
                                { boxAnswer(&said, QMessageBox::Yes) }),
                  1);
        ASSERT_TRUE(saved);
        EXPECT_EQ(entityCount(path, "LINE"), 4);
        EXPECT_EQ(shownCount(graphic), 5);
        EXPECT_TRUE(graphic->isModified());
        win->fileNew();
    }
}

} // namespace
