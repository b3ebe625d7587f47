// Opening and saving never hide another program's change: a save over a file that changed on
// disk says so before anything else, a change that puts the file's time back is seen, opening
// a changed open file offers to read it again, and a save over a file another open drawing
// holds asks, naming that drawing.
#include "core/velement.h"
#include "core/vgraphic.h"
#include "filescript.h"
#include "menuwindowtest.h"
#include "widgets/vstatuspanel.h"

#include <QAction>
#include <QMenu>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int TextChangedSince = 701;
constexpr int TextPassedOverIn = 510;
constexpr int TextShownOpen = 711;
constexpr int TextNotSaved = 466;
constexpr int TextOpenInAnother = 870;
constexpr int TextReadAgain = 872;

// Live elements of the type.
int countOf(const VGraphic *graphic, int type)
{
    int count = 0;
    for (const VElement *e : graphic->elements) {
        if (e->type == type && e->hasFlags(VElement::ACTIVE) && !e->hasAnyFlag(VElement::DELETED))
            ++count;
    }
    return count;
}

// The file's modification time.
bool modifiedTime(const QString &path, struct timespec *time)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    *time = status.st_mtim;
    return true;
}

// Sets the file's modification time, as a copy that keeps times does.
bool putTimeBack(const QString &path, const struct timespec &time)
{
    const struct timespec times[2] = { { 0, UTIME_OMIT }, time };
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

class ChangedOnDiskTest : public MenuWindowTest
{
protected:
    QString message() const { return win->statusPanelWidget()->message(); }
    QStringList save(const QString &path, const QList<Qt::Key> &keys, bool *saved)
    {
        *saved = false;
        return runFileCommand([&] { *saved = win->fileSave(); }, path, keys);
    }
    QStringList open(const QString &path, const QList<Qt::Key> &keys, bool *opened)
    {
        *opened = false;
        return runFileCommand([&] { *opened = win->fileOpen(); }, path, keys);
    }
    // The Window menu's rows that name the file.
    int windowRows(const QString &path) const
    {
        int rows = 0;
        for (const QAction *action : win->windowPopup()->actions())
            rows += action->text() == path ? 1 : 0;
        return rows;
    }
    bool says(const QString &question, int number) const { return question.contains(text(number)); }
};

// A file of another program that held something the reader passed over: a change on disk is
// asked about first, and every named question keeps the file on Return.
TEST_F(ChangedOnDiskTest, AChangeOnDiskIsSaidBeforeWhatWasPassedOver)
{
    const struct
    {
        const char *name;
        bool changed; // another program added a circle after the open
        QList<Qt::Key> keys;
        QList<int> questions; // the text each question carries, in order
        bool saved;
    } cases[] = {
        { "changed: Return keeps the circle", true, { Qt::Key_Return }, { TextChangedSince }, false },
        { "changed: yes, then Return keeps what was passed over", true,
          { Qt::Key_Y, Qt::Key_Return }, { TextChangedSince, TextPassedOverIn }, false },
        { "changed: yes to both saves", true, { Qt::Key_Y, Qt::Key_Y },
          { TextChangedSince, TextPassedOverIn }, true },
        { "unchanged: Return keeps what was passed over", false, { Qt::Key_Return },
          { TextPassedOverIn }, false },
    };
    const QByteArray hatch = "  0\nHATCH\n  8\n0\n 10\n0.0\n 20\n0.0\n";
    for (const double at : { 0.0, 25000.0 }) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << at);
            const QString path = tempPath(QStringLiteral("hatched.dxf"));
            ASSERT_TRUE(writeFile(path, squareDxf(at, hatch)));
            ASSERT_TRUE(win->fileOpen(path));
            ASSERT_TRUE(win->currentGraphic()->passedOver.contains(QLatin1String("HATCH")));
            if (c.changed)
                ASSERT_TRUE(writeFile(path, squareDxf(at, hatch + circleEntity(at + 50, at + 50))));
            const QByteArray before = readAll(path);
            bool saved = false;
            const QStringList questions = save(path, c.keys, &saved);
            ASSERT_EQ(questions.size(), c.questions.size()) << qPrintable(questions.join("|"));
            for (qsizetype i = 0; i < questions.size(); ++i) {
                EXPECT_TRUE(says(questions.at(i), c.questions.at(i))) << qPrintable(questions.at(i));
                EXPECT_TRUE(questions.at(i).contains(path)) << qPrintable(questions.at(i));
            }
            EXPECT_EQ(saved, c.saved);
            if (c.saved)
                EXPECT_FALSE(readAll(path).contains("HATCH"));
            else
                EXPECT_EQ(readAll(path), before);
            win->fileClose();
        }
    }
}

// Another program rewrites the file in place with the same size and puts its old time back:
// the save still says the file changed. The program's own save leaves the next one routine.
TEST_F(ChangedOnDiskTest, AChangeThatPutsTheTimeBackIsSeen)
{
    for (const double at : { 0.0, 25000.0 }) {
        SCOPED_TRACE(at);
        const QString path = tempPath(QStringLiteral("plate.dxf"));
        ASSERT_TRUE(writeFile(path, squareDxf(at)));
        ASSERT_TRUE(win->fileOpen(path));
        bool saved = false;
        // Its own save: the routine question, and the one after it too.
        for (int i = 0; i < 2; ++i) {
            const QStringList questions = save(path, { Qt::Key_Return }, &saved);
            ASSERT_TRUE(saved);
            ASSERT_EQ(questions.size(), 1);
            EXPECT_FALSE(says(questions.first(), TextChangedSince)) << qPrintable(questions.first());
        }

        struct timespec time {};
        ASSERT_TRUE(modifiedTime(path, &time));
        nextFileTick();
        // "100" becomes "900" wherever it stands: the same size, other bytes.
        const QByteArray saved1 = readAll(path);
        const QByteArray from = QByteArray::number(at + 100);
        const QByteArray to = QByteArray::number(at + 900);
        ASSERT_TRUE(saved1.contains(from));
        QByteArray edited = saved1;
        edited.replace(from, to);
        ASSERT_EQ(edited.size(), saved1.size());
        ASSERT_TRUE(writeFile(path, edited));
        ASSERT_TRUE(putTimeBack(path, time));

        const QStringList questions = save(path, { Qt::Key_Return }, &saved);
        EXPECT_FALSE(saved);
        ASSERT_EQ(questions.size(), 1);
        EXPECT_TRUE(says(questions.first(), TextChangedSince)) << qPrintable(questions.first());
        EXPECT_EQ(readAll(path), edited);
        win->fileClose();
    }
}

// File > Open of a file whose drawing is open: an unchanged file is shown; a changed one is
// offered to be read again, the drawing's unsaved changes asked about first.
TEST_F(ChangedOnDiskTest, OpeningAChangedOpenFileOffersToReadItAgain)
{
    const struct
    {
        const char *name;
        bool fileChanged;
        bool drawingChanged; // a line drawn and not saved
        QList<Qt::Key> keys;
        QList<int> questions;
        bool readAgain;
    } cases[] = {
        { "unchanged file: shown", false, false, {}, {}, false },
        { "unchanged file, drawing changed: shown", false, true, {}, {}, false },
        { "changed file: Return reads it again", true, false, { Qt::Key_Return },
          { TextReadAgain }, true },
        { "changed file: No shows the drawing", true, false, { Qt::Key_Escape },
          { TextReadAgain }, false },
        { "changed file, drawing changed: Return keeps the drawing", true, true,
          { Qt::Key_Return, Qt::Key_Return }, { TextReadAgain, TextNotSaved }, false },
        { "changed file, drawing changed: yes to both reads it again", true, true,
          { Qt::Key_Return, Qt::Key_Y }, { TextReadAgain, TextNotSaved }, true },
    };
    for (const double at : { 0.0, 25000.0 }) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << at);
            const QString path = tempPath(QStringLiteral("square.dxf"));
            const QString other = tempPath(QStringLiteral("other.dxf"));
            ASSERT_TRUE(writeFile(path, squareDxf(at)));
            ASSERT_TRUE(writeFile(other, squareDxf(at + 500)));
            bool opened = false;
            ASSERT_TRUE(open(path, {}, &opened).isEmpty());
            ASSERT_TRUE(opened);
            VGraphic *first = win->currentGraphic();
            if (c.drawingChanged) {
                first->addLine(at, at, at + 100, at + 100, 0, true);
                first->startUndoStep();
            }
            ASSERT_TRUE(win->fileOpen(other));
            const int documents = win->documentCount();
            if (c.fileChanged)
                ASSERT_TRUE(writeFile(path, squareDxf(at, circleEntity(at + 50, at + 50))));

            const QStringList questions = open(path, c.keys, &opened);
            EXPECT_TRUE(opened);
            ASSERT_EQ(questions.size(), c.questions.size()) << qPrintable(questions.join("|"));
            for (qsizetype i = 0; i < questions.size(); ++i) {
                EXPECT_TRUE(says(questions.at(i), c.questions.at(i))) << qPrintable(questions.at(i));
                EXPECT_TRUE(questions.at(i).contains(path)) << qPrintable(questions.at(i));
            }
            if (c.fileChanged)
                EXPECT_TRUE(says(questions.first(), TextChangedSince));
            EXPECT_EQ(win->documentCount(), documents);
            EXPECT_EQ(windowRows(path), 1);
            VGraphic *shown = win->currentGraphic();
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->fileName, path);
            EXPECT_TRUE(shown->active);
            EXPECT_EQ(countOf(shown, VElement::CIRCLE), c.readAgain ? 1 : 0);
            if (c.readAgain) {
                EXPECT_FALSE(shown->isModified());
                EXPECT_EQ(countOf(shown, VElement::LINE), 4);
                // Read again, the drawing is the file's: its save is routine.
                bool saved = false;
                const QStringList asked = save(path, { Qt::Key_Return }, &saved);
                EXPECT_TRUE(saved);
                ASSERT_EQ(asked.size(), 1);
                EXPECT_FALSE(says(asked.first(), TextChangedSince)) << qPrintable(asked.first());
            } else {
                EXPECT_EQ(shown, first);
                EXPECT_EQ(shown->isModified(), c.drawingChanged);
                EXPECT_EQ(message(), text(TextShownOpen) + QLatin1Char(' ') + path);
            }
            win->clearAllDocuments();
        }
    }
}

// Save As onto a file that another open drawing holds asks, naming it; afterwards that drawing
// no longer counts as the file's: File > Open shows the one saved, and its own save says the
// file changed.
TEST_F(ChangedOnDiskTest, SaveAsOverAFileAnotherDrawingHoldsAsks)
{
    for (const double at : { 0.0, 25000.0 }) {
        SCOPED_TRACE(at);
        const QString plate = tempPath(QStringLiteral("plate.dxf"));
        const QByteArray square = squareDxf(at);
        ASSERT_TRUE(writeFile(plate, square));
        bool opened = false;
        open(plate, {}, &opened);
        ASSERT_TRUE(opened);
        VGraphic *first = win->currentGraphic();
        const QString firstName = first->fileName;

        win->fileNew();
        VGraphic *second = win->currentGraphic();
        ASSERT_NE(second, first);
        second->addCircle(at + 50, at + 50, 10, 0, 360, false, 0, true);
        second->startUndoStep();
        bool saved = false;
        QStringList questions = save(plate, { Qt::Key_Return }, &saved);
        EXPECT_FALSE(saved) << "Return is No";
        ASSERT_EQ(questions.size(), 1) << qPrintable(questions.join("|"));
        EXPECT_TRUE(says(questions.first(), TextOpenInAnother)) << qPrintable(questions.first());
        EXPECT_TRUE(questions.first().contains(QLatin1Char('\'') + firstName + QLatin1Char('\'')));
        EXPECT_EQ(readAll(plate), square);

        questions = save(plate, { Qt::Key_Y }, &saved);
        EXPECT_TRUE(saved);
        ASSERT_EQ(questions.size(), 1) << qPrintable(questions.join("|"));
        EXPECT_TRUE(readAll(plate).contains("CIRCLE"));
        // The first drawing's squares are in no file now.
        EXPECT_TRUE(first->isModified());

        // File > Open from the first drawing shows the one the file holds.
        win->showDocument(first->menuId);
        ASSERT_EQ(win->currentGraphic(), first);
        questions = open(plate, {}, &opened);
        EXPECT_TRUE(opened);
        EXPECT_TRUE(questions.isEmpty()) << qPrintable(questions.join("|"));
        EXPECT_EQ(win->currentGraphic(), second);
        EXPECT_EQ(message(), text(TextShownOpen) + QLatin1Char(' ') + plate);

        // The first drawing's own save says the file changed, and names the second drawing.
        win->showDocument(first->menuId);
        questions = save(plate, { Qt::Key_Return }, &saved);
        EXPECT_FALSE(saved);
        ASSERT_EQ(questions.size(), 1) << qPrintable(questions.join("|"));
        EXPECT_TRUE(says(questions.first(), TextChangedSince)) << qPrintable(questions.first());
        questions = save(plate, { Qt::Key_Y, Qt::Key_Y }, &saved);
        EXPECT_TRUE(saved);
        ASSERT_EQ(questions.size(), 2) << qPrintable(questions.join("|"));
        EXPECT_TRUE(says(questions.at(1), TextOpenInAnother)) << qPrintable(questions.at(1));
        EXPECT_FALSE(readAll(plate).contains("CIRCLE"));
        EXPECT_TRUE(second->isModified());
        win->clearAllDocuments();
    }
}

} // namespace
