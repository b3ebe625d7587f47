// The Window menu names every open drawing so that no two entries read alike: after Save As
// onto a file another open drawing held, that drawing, which holds no file now, is told apart
// by a number.
#include "core/vgraphic.h"
#include "filescript.h"
#include "menuwindowtest.h"

#include <QAction>
#include <QMenu>

namespace {

class WindowMenuNamesTest : public MenuWindowTest
{
protected:
    // The Window menu's entry of the drawing.
    QAction *entry(const VGraphic *graphic) const
    {
        for (QAction *action : win->windowPopup()->actions()) {
            if (action->data().isValid() && action->data().toInt() == graphic->menuId)
                return action;
        }
        return nullptr;
    }
    QString entryText(const VGraphic *graphic) const
    {
        const QAction *action = entry(graphic);
        return action ? action->text() : QStringLiteral("<no entry>");
    }
    // The texts of the drawings' entries, which read all apart.
    void expectEntries(const QList<const VGraphic *> &graphics, const QStringList &expected) const
    {
        QStringList texts;
        for (const VGraphic *graphic : graphics)
            texts << entryText(graphic);
        EXPECT_EQ(texts.join(" | ").toStdString(), expected.join(" | ").toStdString());
        QStringList all;
        for (const QAction *action : win->windowPopup()->actions())
            all << action->text();
        EXPECT_EQ(all.removeDuplicates(), 0) << qPrintable(all.join(" | "));
    }
    // File > Save as, over a file another drawing may hold (answered yes).
    bool saveAs(const QString &path)
    {
        bool saved = false;
        runFileCommand([&] { saved = win->fileSave(); }, path, { Qt::Key_Y });
        return saved;
    }
    // Window > the drawing, through its entry.
    void pick(VGraphic *graphic)
    {
        QAction *action = entry(graphic);
        ASSERT_TRUE(action);
        action->trigger();
        ASSERT_EQ(win->currentGraphic(), graphic);
    }
};

TEST_F(WindowMenuNamesTest, ADrawingSavedOverTellsTheOtherApart)
{
    const QString plate = tempPath(QStringLiteral("plate.dxf"));
    const QString other = tempPath(QStringLiteral("other.dxf"));
    ASSERT_TRUE(writeFile(plate, squareDxf(0)));
    ASSERT_TRUE(win->fileOpen(plate));
    VGraphic *first = win->currentGraphic();

    // A second drawing saved over the file the first one held.
    win->fileNew();
    VGraphic *second = win->currentGraphic();
    second->addCircle(50, 50, 10, 0, 360, false, 0, true);
    second->startUndoStep();
    ASSERT_TRUE(saveAs(plate));
    ASSERT_TRUE(first->fileStamp.isNull());
    const QString plate2 = plate + QStringLiteral(" (2)");
    expectEntries({ first, second }, { plate2, plate });
    // Its entry shows the first drawing, whose caption names it alike.
    pick(first);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Vantrel - ") + plate2 + QLatin1Char('*'));
    pick(second);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Vantrel - ") + plate);

    // A third one over the same file: the second holds it no more either.
    win->fileNew();
    VGraphic *third = win->currentGraphic();
    third->addCircle(80, 80, 10, 0, 360, false, 0, true);
    third->startUndoStep();
    ASSERT_TRUE(saveAs(plate));
    expectEntries({ first, second, third }, { plate2, plate + QStringLiteral(" (3)"), plate });

    // Saved under a name of its own, the first drawing needs no number; the second's number
    // follows.
    pick(first);
    ASSERT_TRUE(saveAs(other));
    expectEntries({ first, second, third }, { other, plate2, plate });
    // Opening the file shows the drawing that holds it.
    ASSERT_TRUE(win->fileOpen(plate));
    EXPECT_EQ(win->currentGraphic(), third);
}

} // namespace
