// One file, one drawing: opening a file that is open already shows its drawing, and a save
// over a file that changed on disk since the drawing read or saved it asks first, naming it.
#include "core/velement.h"
#include "core/vgraphic.h"
#include "filescript.h"
#include "menuwindowtest.h"
#include "widgets/vstatuspanel.h"

#include <QAction>
#include <QMenu>

namespace {

class SameFileTwiceTest : public MenuWindowTest
{
protected:
    QString message() const { return win->statusPanelWidget()->message(); }
    // The Window menu's rows that name the file.
    int windowRows(const QString &path) const
    {
        int rows = 0;
        for (const QAction *action : win->windowPopup()->actions())
            rows += action->text() == path ? 1 : 0;
        return rows;
    }
    // File > Open through its dialog, which puts the file in the recent part.
    bool openThroughDialog(const QString &path)
    {
        bool opened = false;
        runWithModals([&] { opened = win->fileOpen(); },
                      { [path](QWidget *top) {
                          auto *dialog = qobject_cast<QFileDialog *>(top);
                          ASSERT_TRUE(dialog);
                          dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                              ->setText(path);
                          QMetaObject::invokeMethod(dialog, "accept");
                      } });
        return opened;
    }
    QAction *recentRow(const QString &path) const
    {
        for (QAction *action : win->findChildren<QAction *>()) {
            if (action->property("recent").toBool() && action->text() == path)
                return action;
        }
        return nullptr;
    }
    // File > Save: the dialog answered with the name, each question that comes answered with
    // the next key (Key_Y: the yes button); the questions, in order.
    QStringList save(const QString &path, const QList<Qt::Key> &keys, bool *saved)
    {
        *saved = false;
        return runFileCommand([&] { *saved = win->fileSave(); }, path, keys);
    }
};

TEST_F(SameFileTwiceTest, OpeningAnOpenFileShowsItsDrawing)
{
    for (const double at : { 0.0, 25000.0 }) {
        SCOPED_TRACE(at);
        const QString plate = tempPath(QStringLiteral("plate%1.dxf").arg(at));
        const QString other = tempPath(QStringLiteral("other%1.dxf").arg(at));
        ASSERT_TRUE(writeFile(plate, squareDxf(at)));
        ASSERT_TRUE(writeFile(other, squareDxf(at + 500)));
        ASSERT_TRUE(openThroughDialog(plate));
        VGraphic *first = win->currentGraphic();
        first->addCircle(at + 50, at + 50, 10, 0, 360, false, 0, true);
        first->startUndoStep();
        ASSERT_TRUE(win->fileOpen(other));
        const int documents = win->documentCount();
        // Through its recent-file row, as the user did.
        QAction *row = recentRow(plate);
        ASSERT_TRUE(row);
        EXPECT_TRUE(win->fileRecent(row));
        EXPECT_EQ(win->documentCount(), documents);
        EXPECT_EQ(win->currentGraphic(), first);
        EXPECT_TRUE(first->active);
        EXPECT_TRUE(first->isModified());
        EXPECT_EQ(windowRows(plate), 1);
        EXPECT_EQ(message(), text(711) + QLatin1Char(' ') + plate);
        EXPECT_EQ(win->windowTitle(), QStringLiteral("Vantrel - ") + plate + QLatin1Char('*'));
        // The same file by another way of writing its name.
        EXPECT_TRUE(win->fileOpen(tempPath(QStringLiteral("./plate%1.dxf").arg(at))));
        EXPECT_EQ(win->documentCount(), documents);
        win->fileNew();
    }
}

// The steps with the second copy made by a save: a drawing saved over plate.dxf
// after another drawing read it; the other's save then asks, naming the file, and No keeps
// what the first saved. A change by another program is asked about alike.
TEST_F(SameFileTwiceTest, SavingOverAFileThatChangedSinceAsksNamingIt)
{
    for (const double at : { 0.0, 25000.0 }) {
        SCOPED_TRACE(at);
        const QString plate = tempPath(QStringLiteral("plate%1.dxf").arg(at));
        ASSERT_TRUE(writeFile(plate, squareDxf(at)));
        ASSERT_TRUE(win->fileOpen(plate));
        VGraphic *first = win->currentGraphic();
        // Unchanged on disk: the routine question.
        bool saved = false;
        QString question = save(plate, { Qt::Key_Return }, &saved).join(QLatin1Char('\n'));
        EXPECT_TRUE(saved);
        EXPECT_FALSE(question.contains(text(701))) << qPrintable(question);

        // A second drawing with a circle goes over plate.dxf, which the first one holds: asked,
        // and yes.
        win->fileNew();
        VGraphic *second = win->currentGraphic();
        ASSERT_NE(second, first);
        second->addCircle(at + 50, at + 50, 10, 0, 360, false, 0, true);
        second->startUndoStep();
        question = save(plate, { Qt::Key_Y }, &saved).join(QLatin1Char('\n'));
        ASSERT_TRUE(saved);
        EXPECT_TRUE(question.contains(text(870))) << qPrintable(question);
        const QByteArray withCircle = readAll(plate);
        ASSERT_TRUE(withCircle.contains("CIRCLE"));

        // The first drawing gets a line and is saved over the same name: asked, named.
        win->showDocument(first->menuId);
        ASSERT_EQ(win->currentGraphic(), first);
        first->addLine(at, at, at + 100, at + 100, 0, true);
        first->startUndoStep();
        question = save(plate, { Qt::Key_Return }, &saved).join(QLatin1Char('\n'));
        EXPECT_FALSE(saved) << "Return is No";
        EXPECT_TRUE(question.contains(plate)) << qPrintable(question);
        EXPECT_TRUE(question.contains(text(701))) << qPrintable(question);
        EXPECT_EQ(readAll(plate), withCircle);
        // Yes replaces it (and yes to the second drawing holding it); the next save is routine
        // again.
        question = save(plate, { Qt::Key_Y, Qt::Key_Y }, &saved).join(QLatin1Char('\n'));
        EXPECT_TRUE(question.contains(text(701))) << qPrintable(question);
        EXPECT_TRUE(saved);
        EXPECT_FALSE(readAll(plate).contains("CIRCLE"));
        question = save(plate, { Qt::Key_Return }, &saved).join(QLatin1Char('\n'));
        EXPECT_TRUE(saved);
        EXPECT_FALSE(question.contains(text(701))) << qPrintable(question);

        // Another program writes the file, the same size and within one tick.
        QByteArray edited = readAll(plate);
        edited.replace("ENTITIES", "ENTITIEs");
        ASSERT_TRUE(writeFile(plate, edited));
        question = save(plate, { Qt::Key_Escape }, &saved).join(QLatin1Char('\n'));
        EXPECT_FALSE(saved);
        EXPECT_TRUE(question.contains(text(701))) << qPrintable(question);
        EXPECT_EQ(readAll(plate), edited);
        win->fileNew();
    }
}

} // namespace
