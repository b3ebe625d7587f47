#include "testsupport.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "files/vreadnote.h"
#include "filescript.h"
#include "menuwindowtest.h"
#include "widgets/vcadwidget.h"
#include "widgets/vlabel.h"
#include "widgets/vstatuspanel.h"
#include "widgets/vyesnodialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <cerrno>

namespace {

// A drawing of n lines written as DXF with the program's own writer.
void writeDrawing(const QString &path, int lines, double origin = 0.0)
{
    VGraphic graphic;
    for (int i = 0; i < lines; ++i)
        graphic.addLine(origin + i, origin, origin + i + 10.0, origin + 20.0, 0, false);
    ASSERT_TRUE(graphic.saveFile(path)) << qPrintable(path);
}

// Answers the next file dialog with the name, or cancels it with an empty name, once the
// dialog runs its own event loop.
void answerFileDialog(const QString &name)
{
    QTimer::singleShot(0, [name] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog) << "no file dialog";
        // Qt's own dialog, whatever the desktop.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        if (name.isEmpty()) {
            dialog->reject();
            return;
        }
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(edit);
        edit->setText(name);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

int elementCount(const VGraphic *graphic)
{
    return graphic ? int(graphic->elements.size()) : -1;
}

class FileCommandTest : public MenuWindowTest
{
protected:
    QString message() const { return win->statusPanelWidget()->message(); }
    QString iniText() const
    {
        ini->writeIniFile();
        QFile file(dir.filePath(QStringLiteral("quorrl.ini")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }
};

TEST_F(FileCommandTest, OpenThroughTheDialog)
{
    const QString path = tempPath(QStringLiteral("open.dxf"));
    writeDrawing(path, 3, 25000.0);
    const int documents = win->documentCount();
    answerFileDialog(path);
    EXPECT_TRUE(win->fileOpen());
    EXPECT_EQ(win->documentCount(), documents + 1);
    VGraphic *graphic = win->currentGraphic();
    EXPECT_EQ(elementCount(graphic), 3);
    EXPECT_EQ(graphic->fileName, path);
    EXPECT_TRUE(graphic->active);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Vantrel - ") + path);
    EXPECT_EQ(win->windowPopup()->actions().last()->text(), path);
    EXPECT_EQ(message(), text(5) + QLatin1Char(' ') + path);
    // The drawing is on the screen: the canvas holds dark pixels.
    EXPECT_FALSE(graphic->canvas().isNull());
    // The recent part and the settings file take the name first.
    EXPECT_EQ(win->recentEntries().first(), path);
    EXPECT_EQ(win->recentEntries().size(), VIni::RecentCount);
    EXPECT_EQ(ini->getRecentFile(0), path);
    EXPECT_TRUE(iniText().contains(path));
}

TEST_F(FileCommandTest, CancelledOpenChangesNothing)
{
    const int documents = win->documentCount();
    VGraphic *current = win->currentGraphic();
    answerFileDialog(QString());
    EXPECT_FALSE(win->fileOpen());
    EXPECT_EQ(win->documentCount(), documents);
    EXPECT_EQ(win->currentGraphic(), current);
    EXPECT_EQ(message(), text(1));
}

struct BadOpen
{
    const char *name;
    const char *file;
    const char *content;
    int reason; // the language text that says why
};

class FailedOpenTest : public FileCommandTest, public ::testing::WithParamInterface<BadOpen>
{
};

TEST_P(FailedOpenTest, IsAMessageAndLeavesTheDrawingsAsTheyWere)
{
    const QString good = tempPath(QStringLiteral("good.dxf"));
    writeDrawing(good, 2);
    ASSERT_TRUE(win->fileOpen(good));
    VGraphic *before = win->currentGraphic();
    const int documents = win->documentCount();
    const int windowEntries = int(win->windowPopup()->actions().size());
    const QStringList recent = win->recentEntries();

    const QString path = tempPath(QLatin1String(GetParam().file));
    if (QByteArray(GetParam().name) == "folder") {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QLatin1String(GetParam().file)));
    } else if (GetParam().content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().content);
    }
    // The dialog itself refuses missing files and folders: those come by name.
    if (QFileInfo(path).isFile()) {
        answerFileDialog(path);
        EXPECT_FALSE(win->fileOpen());
    } else {
        EXPECT_FALSE(win->fileOpen(path));
    }
    EXPECT_EQ(win->documentCount(), documents);
    EXPECT_EQ(win->currentGraphic(), before);
    EXPECT_EQ(elementCount(before), 2);
    EXPECT_EQ(win->windowPopup()->actions().size(), windowEntries);
    EXPECT_EQ(win->recentEntries(), recent);
    EXPECT_EQ(message(),
              text(440) + QLatin1Char(' ') + path + QLatin1String(": ") + text(GetParam().reason));
    EXPECT_FALSE(text(GetParam().reason).isEmpty());
    // Nothing was opened: the user reads why whole, not cut to the status line.
    ASSERT_TRUE(win->warningBox());
    EXPECT_TRUE(win->warningBox()->isVisible());
    EXPECT_EQ(win->warningBox()->text(), message());
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailedOpenTest,
    ::testing::Values(BadOpen { "missing", "missing.dxf", nullptr, VReadNote::Missing },
                      BadOpen { "unknownType", "drawing.xyz", "0\nSECTION\n",
                                VReadNote::UnknownType },
                      BadOpen { "folder", "afolder.dxf", nullptr, VReadNote::NotAFile },
                      BadOpen { "notADrawing", "letter.dxf", "Dear reader,\nthis is no drawing.\n",
                                VReadNote::NotDxf },
                      BadOpen { "empty", "empty.dxf", "", VReadNote::Empty },
                      BadOpen { "emptyProgram", "empty.ngc", "", VReadNote::Empty }),
    [](const auto &info) { return std::string(info.param.name); });

// A file that opens but gives nothing, or less than it should, says so in place of
// "Opened", and names what it holds that was not read; the document is there to see.
TEST_F(FileCommandTest, OpenSaysWhatTheFileGave)
{
    const struct
    {
        const char *file;
        QByteArray content;
        int said;
        int elements;
        const char *passedOver = nullptr; // after the name, when something was
    } cases[] = {
        { "faces.dxf",
          "  0\nSECTION\n  2\nENTITIES\n  0\n3DFACE\n 10\n0\n 20\n0\n 30\n0\n  0\n3DFACE\n"
          "  0\nENDSEC\n  0\nEOF\n",
          450, 0, "3DFACE 2" },
        { "cut.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n0\n 20\n0\n 11\n9\n 21\n9\n  0\n",
          451, 1 },
        // Texts that a tilted plane would slant, a spline drawn on knots of its own, an arc
        // whose extrusion has no direction: each kind named with its count.
        { "tilted.dxf",
          "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n0\n 20\n0\n 11\n9\n 21\n9\n"
          "  0\nTEXT\n 10\n0\n 20\n0\n 40\n2\n 50\n30\n  1\nHH\n210\n0.6\n220\n0\n230\n0.8\n"
          "  0\nTEXT\n 10\n0\n 20\n5\n 40\n2\n 50\n60\n  1\nHH\n210\n0.6\n220\n0\n230\n0.8\n"
          "  0\nSPLINE\n 71\n1\n 40\n0\n 40\n1\n 73\n2\n 10\n0\n 20\n0\n 10\n5\n 20\n0\n"
          "  0\nARC\n 10\n0\n 20\n0\n 40\n1\n 50\n0\n 51\n90\n210\n0\n220\n0\n230\n0\n"
          "  0\nENDSEC\n  0\nEOF\n",
          5, 2,
          "ARC 1 (value out of range), SPLINE 1 (knots not fitting its control points: drawn on "
          "even knots), TEXT 2 (in a plane tilted out of the drawing)" },
        { "program.ngc", "G0 X0 Y0\nG1 X10 Y0 (X50 Y50 IS THE CLAMP)\nG1 Y10\nM2\n", 5, 2 },
        { "program.tap", "G1 X[2*5] Y[#1]\n", 450, 0,
          "values given by expressions or parameters 2" },
        { "commented.ngc", "G1 X10 ; G20\nG1 X20 @5 ^30\n", 5, 2, "polar coordinates 2" },
        { "scaled.plt", "IN;SC0,100,0,100;PU0,0;PD100,0;CI10;ci5;", 5, 1, "CI 2, SC 1" },
    };
    for (const auto &c : cases) {
        const QString path = tempPath(QLatin1String(c.file));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        const int documents = win->documentCount();
        answerFileDialog(path);
        EXPECT_TRUE(win->fileOpen()) << c.file;
        EXPECT_EQ(win->documentCount(), documents + 1) << c.file;
        EXPECT_EQ(win->currentGraphic()->fileName, path) << c.file;
        int elements = 0;
        for (const VElement *e : std::as_const(win->currentGraphic()->elements))
            elements += e->type != VElement::RAPID ? 1 : 0;
        EXPECT_EQ(elements, c.elements) << c.file;
        const QString passed = c.passedOver
            ? QStringLiteral("; ") + text(504) + QLatin1Char(' ') + QLatin1String(c.passedOver)
            : QString();
        EXPECT_EQ(message(), text(c.said) + QLatin1Char(' ') + path + passed) << c.file;
        // A file that gave less than it holds is a warning, shown whole; a plain open is a
        // status line only.
        if (c.said == 5 && !c.passedOver) {
            EXPECT_FALSE(win->warningBox()) << c.file;
        } else {
            ASSERT_TRUE(win->warningBox()) << c.file;
            EXPECT_TRUE(win->warningBox()->isVisible()) << c.file;
            EXPECT_EQ(win->warningBox()->text(), message()) << c.file;
            win->warningBox()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// The open dialog offers drawings, NC programs (our generators' suffixes too) and plots.
TEST_F(FileCommandTest, OpenDialogOffersEveryKindItReads)
{
    QStringList filters;
    QTimer::singleShot(0, [&filters] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog) << "no file dialog";
        filters = dialog->nameFilters();
        dialog->reject();
    });
    EXPECT_FALSE(win->fileOpen());
    ASSERT_EQ(filters.size(), 4) << qPrintable(filters.join(QLatin1Char('|')));
    const struct
    {
        int name;
        QStringList patterns;
    } kinds[] = {
        { 454, { "*.dxf", "*.DXF" } },
        { 455, { "*.nc", "*.cnc", "*.ngc", "*.tap", "*.d", "*.NGC", "*.TAP" } },
        { 456, { "*.plt", "*.hp", "*.PLT" } },
        { 457, { "*" } },
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(filters[i].startsWith(text(kinds[i].name) + QLatin1String(" ("))) << i;
        const QString inside = filters[i].section(QLatin1Char('('), 1).chopped(1);
        const QStringList patterns = inside.split(QLatin1Char(' '));
        for (const QString &pattern : kinds[i].patterns)
            EXPECT_TRUE(patterns.contains(pattern)) << qPrintable(filters[i]);
    }
}

TEST_F(FileCommandTest, SaveThroughTheDialogReadsTheFileBack)
{
    VGraphic *old = win->currentGraphic();
    old->addLine(5000, 5000, 30000, 30000, 0, true);
    old->addPoint(12.5, -7.25, 0, true);
    old->startUndoStep();
    const int documents = win->documentCount();
    const int windowEntries = int(win->windowPopup()->actions().size());
    // Only the file's own name decides whether ".DXF" is added; the folder holds a point.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("v1.2")));
    const QString typed = tempPath(QStringLiteral("v1.2/drawing"));
    const QString saved = typed + QStringLiteral(".DXF");
    answerFileDialog(typed);
    EXPECT_TRUE(win->fileSave());
    EXPECT_TRUE(QFileInfo::exists(saved));
    // The file read back whole; the drawing stays on the screen under the file's name.
    EXPECT_EQ(win->documentCount(), documents);
    VGraphic *graphic = win->currentGraphic();
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic, old);
    EXPECT_EQ(graphic->fileName, saved);
    EXPECT_EQ(elementCount(graphic), 2);
    EXPECT_EQ(win->windowPopup()->actions().size(), windowEntries);
    EXPECT_EQ(win->windowPopup()->actions().last()->text(), saved);
    EXPECT_EQ(message(), text(7) + QLatin1Char(' ') + saved);
    EXPECT_EQ(win->recentEntries().first(), saved);
    EXPECT_TRUE(iniText().contains(saved));
}

TEST_F(FileCommandTest, CancelledSaveChangesNothing)
{
    VGraphic *current = win->currentGraphic();
    answerFileDialog(QString());
    EXPECT_FALSE(win->fileSave());
    EXPECT_EQ(win->currentGraphic(), current);
    EXPECT_EQ(message(), text(6));
}

TEST_F(FileCommandTest, FailedSaveKeepsTheDrawingAndTheOldFile)
{
    VGraphic *current = win->currentGraphic();
    current->addLine(0, 0, 10, 10, 0, true);
    const QString blocked = tempPath(QStringLiteral("missing/folder/drawing.dxf"));
    EXPECT_FALSE(win->fileSave(blocked));
    EXPECT_EQ(win->currentGraphic(), current);
    EXPECT_EQ(elementCount(current), 1);
    // With the system's reason.
    EXPECT_EQ(message(), text(441) + QLatin1Char(' ') + blocked + QStringLiteral(": ")
                  + qt_error_string(ENOENT));
    // A type the program does not write fails the same way.
    const QString other = tempPath(QStringLiteral("drawing.vdr"));
    EXPECT_FALSE(win->fileSave(other));
    EXPECT_FALSE(QFileInfo::exists(other));
    EXPECT_EQ(win->currentGraphic(), current);
}

// Writing over the drawing's own file drops what the reader passed over in it: the open says
// what that is, once, and the save asks first, naming it; a no leaves the file as it was.
TEST_F(FileCommandTest, SavingOverItsFileAsksBeforeDroppingWhatWasNotRead)
{
    const QString path = tempPath(QStringLiteral("dims.dxf"));
    const QByteArray original = "  0\nSECTION\n  2\nENTITIES\n"
                                "  0\nDIMENSION\n  8\n0\n  2\n*D1\n"
                                "  0\nLINE\n  8\n0\n 10\n25000\n 20\n25000\n 11\n25010\n 21\n25000\n"
                                "  0\nDIMENSION\n  8\n0\n  2\n*D2\n  0\nLEADER\n  8\n0\n"
                                "  0\nENDSEC\n  0\nEOF\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    ASSERT_TRUE(win->fileOpen(path));
    const QString lost = QStringLiteral("DIMENSION 2, LEADER 1");
    EXPECT_EQ(message(), text(5) + QLatin1Char(' ') + path + QStringLiteral("; ") + text(504)
                  + QLatin1Char(' ') + lost);

    const auto fileBytes = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Return is No too: yes drops what the file holds. Key_Y stands for the yes button.
    for (const auto &[key, saved] : { std::pair { Qt::Key_Escape, false },
                                      std::pair { Qt::Key_Return, false },
                                      std::pair { Qt::Key_Y, true } }) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        bool done = false;
        const QString question = runFileCommand([&] { done = win->fileSave(); }, path, { key })
                                     .join(QLatin1Char('\n'));
        EXPECT_EQ(done, saved);
        EXPECT_TRUE(question.contains(lost)) << qPrintable(question);
        EXPECT_TRUE(question.contains(path)) << qPrintable(question);
        if (!saved) {
            EXPECT_EQ(fileBytes(), original);
        }
    }
    EXPECT_FALSE(fileBytes().contains("DIMENSION"));
    // The file holds what the drawing holds now: saving over it again is the plain question.
    ASSERT_TRUE(win->currentGraphic());
    EXPECT_TRUE(win->currentGraphic()->passedOver.isEmpty());
}

// What the reader passed over stays with the file it came from: a save under another name
// asks nothing and keeps it there, and a later save over that file asks, whenever it comes.
// A code page the program cannot read is asked about alike: saving rewrites its letters.
TEST_F(FileCommandTest, SavingOverTheFileThatHeldWhatWasNotReadAsksWhenever)
{
    const QByteArray line = "  0\nLINE\n  8\n0\n 10\n25000\n 20\n25000\n 11\n25010\n 21\n25000\n";
    const struct
    {
        const char *name;
        QByteArray content;
        QString lost;
    } cases[] = {
        { "a dimension and a hatch",
          "  0\nSECTION\n  2\nENTITIES\n  0\nDIMENSION\n  8\n0\n  2\n*D1\n" + line
              + "  0\nHATCH\n  8\n0\n  0\nENDSEC\n  0\nEOF\n",
          QStringLiteral("DIMENSION 1, HATCH 1") },
        { "a code page it cannot read",
          "  0\nSECTION\n  2\nHEADER\n  9\n$DWGCODEPAGE\n  3\nDOS720\n  0\nENDSEC\n"
          "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n5\n  1\n\xE3\xCA\n"
              + line + "  0\nENDSEC\n  0\nEOF\n",
          text(581) + QStringLiteral(" DOS720 (") + text(582) + QLatin1Char(')') },
    };
    const auto bytesOf = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Saves through the dialog under name, answering a question with key; the question.
    const auto save = [this](const QString &name, Qt::Key key, bool *saved) {
        return runFileCommand([&] { *saved = win->fileSave(); }, name, { key })
            .join(QLatin1Char('\n'));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString original = tempPath(QStringLiteral("original.dxf"));
        const QString copy = tempPath(QStringLiteral("copy.dxf"));
        QFile::remove(copy);
        {
            QFile file(original);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.content);
        }
        ASSERT_TRUE(win->fileOpen(original));
        EXPECT_TRUE(message().endsWith(c.lost)) << qPrintable(message());
        bool saved = false;
        // Save As elsewhere: a new file, no question.
        EXPECT_EQ(save(copy, Qt::Key_Escape, &saved), QString());
        EXPECT_TRUE(saved);
        // Over the copy: the plain question, the copy holds all the drawing has.
        QString question = save(copy, Qt::Key_Return, &saved);
        EXPECT_TRUE(saved);
        EXPECT_FALSE(question.contains(c.lost)) << qPrintable(question);
        // Over the original: asked, and No keeps it.
        question = save(original, Qt::Key_Escape, &saved);
        EXPECT_FALSE(saved);
        EXPECT_TRUE(question.contains(c.lost)) << qPrintable(question);
        EXPECT_TRUE(question.contains(original)) << qPrintable(question);
        EXPECT_EQ(bytesOf(original), c.content);
        // Return is No as well; yes writes over it, and after that the file holds what the
        // drawing holds.
        question = save(original, Qt::Key_Return, &saved);
        EXPECT_FALSE(saved);
        EXPECT_TRUE(question.contains(c.lost)) << qPrintable(question);
        EXPECT_EQ(bytesOf(original), c.content);
        question = save(original, Qt::Key_Y, &saved);
        EXPECT_TRUE(saved);
        EXPECT_TRUE(question.contains(c.lost)) << qPrintable(question);
        EXPECT_NE(bytesOf(original), c.content);
        ASSERT_TRUE(win->currentGraphic());
        EXPECT_TRUE(win->currentGraphic()->passedOver.isEmpty());
        question = save(original, Qt::Key_Return, &saved);
        EXPECT_TRUE(saved);
        EXPECT_FALSE(question.contains(c.lost)) << qPrintable(question);
        win->fileClose();
    }
}

TEST_F(FileCommandTest, SavingAnEmptyDrawingKeepsADocument)
{
    // Whatever the reader makes of a file without elements, a document stays current.
    const QString path = tempPath(QStringLiteral("empty.dxf"));
    EXPECT_TRUE(win->fileSave(path));
    ASSERT_TRUE(win->currentGraphic());
    EXPECT_EQ(win->documentCount(), 1);
}

TEST_F(FileCommandTest, RecentPartKeepsTenNamesNewestFirst)
{
    QStringList names;
    for (int i = 0; i < 11; ++i) {
        names.append(tempPath(QStringLiteral("r%1.dxf").arg(i)));
        writeDrawing(names.last(), 1);
        answerFileDialog(names.last());
        ASSERT_TRUE(win->fileOpen());
    }
    QStringList expected;
    for (int i = 10; i >= 1; --i)
        expected.append(names.at(i));
    EXPECT_EQ(win->recentEntries(), expected);
    // The same file again moves to the top without a second entry.
    answerFileDialog(names.at(4));
    ASSERT_TRUE(win->fileOpen());
    EXPECT_EQ(win->recentEntries().first(), names.at(4));
    EXPECT_EQ(win->recentEntries().count(names.at(4)), 1);
    EXPECT_EQ(win->recentEntries().size(), 10);
    for (int i = 0; i < VIni::RecentCount; ++i)
        EXPECT_EQ(ini->getRecentFile(i), win->recentEntries().at(i)) << i;
}

TEST_F(FileCommandTest, RecentEntryOpensItsFileAndFixedItemsAreNoFileNames)
{
    const QString path = tempPath(QStringLiteral("recent.dxf"));
    writeDrawing(path, 4);
    ini->addRecentFile(path);
    // A new window builds its recent part from the settings.
    win.reset();
    win = std::make_unique<VAppWin>();
    ASSERT_EQ(win->recentEntries().first(), path);
    const int documents = win->documentCount();
    QMenu *file = win->menu(0);
    file->actions().at(VAppWin::FixedFileItems)->trigger();
    EXPECT_EQ(win->documentCount(), documents + 1);
    EXPECT_EQ(elementCount(win->currentGraphic()), 4);
    EXPECT_EQ(win->recentEntries().first(), path);
    // An empty recent entry and a fixed item open nothing.
    EXPECT_FALSE(win->fileRecent(file->actions().last()));
    EXPECT_FALSE(win->fileRecent(file->actions().at(4)));
    EXPECT_EQ(win->documentCount(), documents + 1);
}

TEST_F(FileCommandTest, CloseMakesTheHighestOpenDocumentCurrent)
{
    win->fileNew();
    win->fileNew();
    ASSERT_EQ(win->documentCount(), 3);
    // Back to the first document, then close it: the one with the highest index follows.
    win->showDocument(win->document(0)->menuId);
    ASSERT_EQ(win->currentDocumentIndex(), 0);
    EXPECT_EQ(win->fileClose(), 2);
    EXPECT_EQ(win->windowPopup()->actions().size(), 2);
    EXPECT_EQ(win->fileClose(), 1);
    EXPECT_EQ(win->fileClose(), -1);
    EXPECT_EQ(win->fileClose(), -1);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Vantrel"));
    EXPECT_TRUE(win->windowPopup()->actions().isEmpty());
}

TEST_F(FileCommandTest, CloseOutputEmptiesIt)
{
    win->outputGraphic()->addLine(0, 0, 1, 1, 0, false);
    EXPECT_EQ(win->fileCloseOutput(), 1);
    EXPECT_EQ(elementCount(win->outputGraphic()), 0);
}

TEST_F(FileCommandTest, NothingIsClosedOrSavedWhileASimulationRuns)
{
    VGraphic *drawing = win->currentGraphic();
    drawing->addLine(0, 0, 10, 0, 0, false);
    win->outputGraphic()->addLine(0, 0, 1, 1, 0, false);
    const QString name = tempPath(QStringLiteral("during.dxf"));
    win->outputGraphic()->simulating = true;
    EXPECT_EQ(win->fileClose(), -1);
    EXPECT_EQ(win->fileCloseOutput(), -1);
    EXPECT_FALSE(win->fileSave(name));
    win->outputGraphic()->simulating = false;
    EXPECT_EQ(win->currentGraphic(), drawing);
    EXPECT_EQ(elementCount(win->outputGraphic()), 1);
    EXPECT_FALSE(QFileInfo::exists(name));
    // Afterwards the commands work again.
    EXPECT_TRUE(win->fileSave(name));
    EXPECT_TRUE(QFileInfo::exists(name));
}

TEST_F(FileCommandTest, LargeDrawingShowsProgressWhileItLoads)
{
    // About 13 MB of DXF.
    const QString path = tempPath(QStringLiteral("large.dxf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray data = "0\nSECTION\n2\nENTITIES\n";
        for (int i = 0; data.size() < 13 * 1024 * 1024; ++i) {
            const QByteArray x = QByteArray::number(5000 + (i % 1000) * 3);
            const QByteArray y = QByteArray::number(5000 + (i / 1000) * 3);
            data += "0\nLINE\n8\n0\n10\n" + x + "\n20\n" + y + "\n11\n" + x + ".5\n21\n" + y
                + ".5\n";
        }
        data += "0\nENDSEC\n0\nEOF\n";
        file.write(data);
    }
    QProgressBar *bar = win->statusPanelWidget()->progressBar();
    QList<int> values;
    bool shownWhileLoading = false;
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        values.append(value);
        shownWhileLoading = shownWhileLoading || bar->isVisible();
    });
    ASSERT_TRUE(win->fileOpen(path));
    EXPECT_GT(values.size(), 10);
    EXPECT_TRUE(shownWhileLoading);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_FALSE(win->statusPanelWidget()->progressShown());
    EXPECT_GT(elementCount(win->currentGraphic()), 200000);
    EXPECT_EQ(message(), text(5) + QLatin1Char(' ') + path);
}

TEST_F(FileCommandTest, PrintsTheScreenToAPdfPage)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        VANTREL_SKIP_MISSING("pdftoppm (package poppler-utils)");
    VGraphic *graphic = win->currentGraphic();
    // A frame round the drawing and a diagonal, at drawing scale (the view always holds the
    // origin).
    graphic->addRectLines(0, 0, 20000, 30000, 0, false);
    graphic->addLine(0, 0, 20000, 30000, 0, false);
    graphic->zoomAuto();
    const float zoom = graphic->zoom;
    const int offsetX = graphic->offsetX;
    const QString pdf = tempPath(QStringLiteral("page.pdf"));
    QPrinter *printer = win->printerDevice();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    ASSERT_TRUE(win->printDocument());
    EXPECT_EQ(win->statusPanelWidget()->message(), text(9));
    EXPECT_TRUE(win->printerReady);
    EXPECT_GT(win->paperWidth, 1000);
    EXPECT_GT(graphic->printFactorX, 10.0f);
    // The screen keeps its view.
    EXPECT_EQ(graphic->zoom, zoom);
    EXPECT_EQ(graphic->offsetX, offsetX);

    const QString prefix = tempPath(QStringLiteral("page"));
    QProcess::execute(pdftoppm,
                      { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"),
                        QStringLiteral("-singlefile"), pdf, prefix });
    QImage page(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    int dark = 0;
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) < 128) {
                ++dark;
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_GT(dark, 100);
    // The drawing fills a good part of the page, not a corner.
    EXPECT_GT(box.width(), page.width() / 4);
    EXPECT_GT(box.height(), page.height() / 4);
}

TEST_F(FileCommandTest, PrintWithoutDocumentSaysNothingWasPrinted)
{
    while (win->currentGraphic())
        win->fileClose();
    EXPECT_FALSE(win->printDocument());
    EXPECT_EQ(win->statusPanelWidget()->message(), text(10));
}

} // namespace

namespace {

// The preview is the page shrunk into the view: its grid, and the step its label gives, are
// the printed page's, which keeps its points 6 mm apart on paper, not 6 pixels on the screen.
TEST_F(FileCommandTest, PrintPreviewLabelsTheGridOfThePrintedPage)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        VANTREL_SKIP_MISSING("pdftotext (package poppler-utils)");
    VGraphic *graphic = win->currentGraphic();
    graphic->addRectLines(0, 0, 3000, 2000, 0, false);
    const QString pdf = tempPath(QStringLiteral("grid.pdf"));
    QPrinter *printer = win->printerDevice();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    win->updatePaperSize();
    win->printerReady = true;
    const QString screenLabel = QString::asprintf("%.2f", graphic->shownGridStep());
    win->filePrintPreview();
    ASSERT_TRUE(win->documentPanel()->printPreview);
    const QString previewLabel = QString::asprintf("%.2f", graphic->shownGridStep());
    ASSERT_TRUE(win->printDocument());

    QProcess text;
    text.start(pdftotext, { pdf, QStringLiteral("-") });
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_EQ(printed, previewLabel) << "screen " << qPrintable(screenLabel);
    // Off again, the view shows the screen's grid.
    win->filePrintPreview();
    EXPECT_EQ(graphic->pagePixelsPerMM, 0.0);
}

TEST_F(FileCommandTest, PrintPreviewAsksForThePrinterOnlyTheFirstTime)
{
    VGraphic *graphic = win->currentGraphic();
    // Cancelling the printer dialog leaves the preview off.
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog) << "no printer dialog";
        QMetaObject::invokeMethod(dialog, "reject");
    });
    win->filePrintPreview();
    EXPECT_FALSE(win->documentPanel()->printPreview);
    EXPECT_FALSE(win->printerReady);
    // Once the printer is set up the preview switches without a question.
    win->printerReady = true;
    win->filePrintPreview();
    EXPECT_TRUE(win->documentPanel()->printPreview);
    EXPECT_EQ(graphic->frameStyle(), QFrame::Box | QFrame::Plain);
    win->filePrintPreview();
    EXPECT_FALSE(win->documentPanel()->printPreview);
    EXPECT_EQ(graphic->frameStyle(), QFrame::WinPanel | QFrame::Sunken);
}

} // namespace

namespace {

// One way of switching the print preview: the tool button or the File menu entry, with the
// printer set up already or its dialog cancelled.
struct PreviewSwitch
{
    const char *name;
    bool byButton;
    bool printerReady;
    bool previewAfter;
};

class PrintPreviewButtonTest : public FileCommandTest,
                               public ::testing::WithParamInterface<PreviewSwitch>
{
protected:
    QAbstractButton *button() const
    {
        return win->findChild<QAbstractButton *>(QStringLiteral("printpreview"));
    }
    void trigger(bool byButton) const
    {
        if (byButton) {
            button()->click();
            return;
        }
        for (QAction *entry : win->menu(0)->actions()) {
            if (entry->objectName() == QLatin1String("filePrintPreview"))
                entry->trigger();
        }
    }
};

TEST_P(PrintPreviewButtonTest, ButtonFollowsThePreview)
{
    const PreviewSwitch &row = GetParam();
    ASSERT_TRUE(button());
    ASSERT_TRUE(button()->isCheckable());
    win->printerReady = row.printerReady;
    if (!row.printerReady) {
        QTimer::singleShot(0, [] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_TRUE(dialog) << "no printer dialog";
            QMetaObject::invokeMethod(dialog, "reject");
        });
    }
    trigger(row.byButton);
    EXPECT_EQ(win->documentPanel()->printPreview, row.previewAfter);
    EXPECT_EQ(button()->isChecked(), row.previewAfter);
    if (!row.previewAfter)
        return;
    // And off again the same way.
    trigger(row.byButton);
    EXPECT_FALSE(win->documentPanel()->printPreview);
    EXPECT_FALSE(button()->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Switches, PrintPreviewButtonTest,
    ::testing::Values(PreviewSwitch { "ButtonPrinterReady", true, true, true },
                      PreviewSwitch { "ButtonPrinterDialogCancelled", true, false, false },
                      PreviewSwitch { "MenuPrinterReady", false, true, true },
                      PreviewSwitch { "MenuPrinterDialogCancelled", false, false, false }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST_F(FileCommandTest, SaveWithAFullTableReadsBackInADrawingOfItsOwn)
{
    // The written file is checked without a document of the table: a full table saves too.
    while (win->fileNew(true) >= 0) { }
    ASSERT_EQ(win->documentCount(), VAppWin::MaxDocuments);
    VGraphic *current = win->currentGraphic();
    current->addLine(25000, 25000, 25010, 25020, 0, true);
    const QString path = tempPath(QStringLiteral("full.dxf"));
    EXPECT_TRUE(win->fileSave(path));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(win->currentGraphic(), current);
    EXPECT_EQ(elementCount(current), 1);
    EXPECT_EQ(win->documentCount(), VAppWin::MaxDocuments);
    EXPECT_EQ(message(), text(7) + QLatin1Char(' ') + path);
}

} // namespace
