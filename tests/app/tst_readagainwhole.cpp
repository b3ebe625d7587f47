// Reading a changed file again takes only a whole read: while another program is still
// writing the file anew, File > Open of it keeps the drawing shown as it was, with its
// unsaved changes and its undo steps, and says why once.
#include "core/velement.h"
#include "core/vgraphic.h"
#include "filescript.h"
#include "menuwindowtest.h"
#include "widgets/vstatuspanel.h"

#include <QMessageBox>

namespace {

constexpr int TextReadAgain = 872;
constexpr int TextNotSaved = 466;
constexpr int TextNotReadAgain = 583;
constexpr int TextEndsEarly = 584;
constexpr int TextHoldsNothing = 587;

const QByteArray Header = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  9\n$INSUNITS\n"
                          " 70\n4\n  0\nENDSEC\n";

// A drawing as another program writes it: a header, then the square at (at, at) with a circle
// inside it at (at + dx, at + 50).
QByteArray plateDxf(double at, double dx)
{
    return Header + squareDxf(at, circleEntity(at + dx, at + 50));
}

// What the user sees of a drawing: its live elements, in order, with their places.
QStringList shownElements(const VGraphic *graphic)
{
    QStringList shown;
    for (const VElement *e : graphic->elements) {
        if (!e->hasFlags(VElement::ACTIVE) || e->hasAnyFlag(VElement::DELETED))
            continue;
        shown << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 L%8")
                     .arg(int(e->type))
                     .arg(e->x1, 0, 'f', 3)
                     .arg(e->y1, 0, 'f', 3)
                     .arg(e->x2, 0, 'f', 3)
                     .arg(e->y2, 0, 'f', 3)
                     .arg(e->cx, 0, 'f', 3)
                     .arg(e->cr, 0, 'f', 3)
                     .arg(int(e->layer));
    }
    return shown;
}

class ReadAgainWholeTest : public MenuWindowTest
{
protected:
    QString message() const { return win->statusPanelWidget()->message(); }
    QString warning() const
    {
        for (const QMessageBox *box : win->findChildren<QMessageBox *>(QStringLiteral("warning"))) {
            if (box->isVisible())
                return box->text();
        }
        return QString();
    }
    QStringList open(const QString &path, const QList<Qt::Key> &keys, bool *opened)
    {
        *opened = false;
        return runFileCommand([&] { *opened = win->fileOpen(); }, path, keys);
    }
};

// The new file as far as its writer got: a read of it is cut short, or gives nothing.
TEST_F(ReadAgainWholeTest, AFileNotWrittenWholeLeavesTheDrawingAsItWas)
{
    // Where the writer stopped, as a cut of the new file's bytes: before the first byte that
    // the marker (searched from the end) starts, plus a few more of it.
    const struct
    {
        const char *name;
        const char *marker;
        int into; // bytes of the marker that were written
        int reason;
    } cases[] = {
        { "inside the header", "$INSUNITS", 4, TextEndsEarly },
        { "after the header", "  0\nSECTION\n  2\nENTITIES", 0, TextEndsEarly },
        { "between the lines", "  0\nLINE", 0, TextEndsEarly },
        { "up to the circle", "  0\nCIRCLE", 0, TextEndsEarly },
        { "inside the circle", " 40\n10.000", 0, TextEndsEarly },
        { "inside a number", " 40\n10.000", 6, TextEndsEarly },
        { "before the end of the section", "  0\nENDSEC\n  0\nEOF", 0, TextEndsEarly },
        { "before EOF", "  0\nEOF", 0, TextEndsEarly },
        { "inside EOF", "  0\nEOF", 5, TextEndsEarly },
        { "whole, but a drawing of nothing", nullptr, 0, TextHoldsNothing },
    };
    for (const double at : { 0.0, 25000.0 }) {
        for (const bool edited : { false, true }) {
            for (const auto &c : cases) {
                SCOPED_TRACE(testing::Message()
                             << c.name << (edited ? ", drawing changed" : "") << " at " << at);
                const QString path = tempPath(QStringLiteral("plate.dxf"));
                ASSERT_TRUE(writeFile(path, plateDxf(at, 50)));
                bool opened = false;
                ASSERT_TRUE(open(path, {}, &opened).isEmpty());
                ASSERT_TRUE(opened);
                VGraphic *drawing = win->currentGraphic();
                ASSERT_EQ(shownElements(drawing).size(), 5);
                if (edited) {
                    drawing->addLine(at + 10, at + 10, at + 90, at + 90, 0, true);
                    drawing->startUndoStep();
                }
                const QStringList before = shownElements(drawing);
                const bool couldUndo = drawing->canUndo();
                const int documents = win->documentCount();

                // The writer moved the circle and is not done yet.
                QByteArray written = Header + "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
                if (c.marker) {
                    written = plateDxf(at, 30);
                    const qsizetype cut = written.lastIndexOf(c.marker);
                    ASSERT_GE(cut, 0);
                    written.truncate(cut + c.into);
                }
                nextFileTick();
                ASSERT_TRUE(writeFile(path, written));

                // Return reads it again; yes throws the changes away.
                QList<Qt::Key> keys { Qt::Key_Return };
                if (edited)
                    keys << Qt::Key_Y;
                const QStringList questions = open(path, keys, &opened);
                ASSERT_EQ(questions.size(), keys.size()) << qPrintable(questions.join("|"));
                EXPECT_TRUE(questions.first().contains(text(TextReadAgain)));
                if (edited)
                    EXPECT_TRUE(questions.at(1).contains(text(TextNotSaved)));
                EXPECT_FALSE(opened);

                EXPECT_EQ(win->documentCount(), documents);
                ASSERT_EQ(win->currentGraphic(), drawing);
                EXPECT_TRUE(drawing->active);
                EXPECT_EQ(shownElements(drawing), before);
                EXPECT_EQ(drawing->isModified(), edited);
                EXPECT_EQ(drawing->canUndo(), couldUndo);
                EXPECT_EQ(win->windowTitle().endsWith(QLatin1Char('*')), edited);
                // Said once, with its reason.
                const QString said = QStringLiteral("%1 %2: %3")
                                         .arg(text(TextNotReadAgain), path, text(c.reason));
                EXPECT_EQ(message(), said);
                EXPECT_EQ(warning(), said);
                // The drawing goes on as before: its last step undoes.
                if (edited) {
                    drawing->undo();
                    EXPECT_EQ(shownElements(drawing).size(), 5);
                }
                win->clearAllDocuments();
                for (QMessageBox *box : win->findChildren<QMessageBox *>(QStringLiteral("warning")))
                    box->close();
            }
        }
    }
}

// Once the writer is done, the same File > Open reads the file again.
TEST_F(ReadAgainWholeTest, TheFileWrittenWholeIsReadAgain)
{
    for (const double at : { 0.0, 25000.0 }) {
        SCOPED_TRACE(at);
        const QString path = tempPath(QStringLiteral("plate.dxf"));
        ASSERT_TRUE(writeFile(path, plateDxf(at, 50)));
        ASSERT_TRUE(win->fileOpen(path));
        VGraphic *drawing = win->currentGraphic();
        drawing->addLine(at + 10, at + 10, at + 90, at + 90, 0, true);
        drawing->startUndoStep();
        nextFileTick();
        ASSERT_TRUE(writeFile(path, plateDxf(at, 30)));
        bool opened = false;
        const QStringList questions = open(path, { Qt::Key_Return, Qt::Key_Y }, &opened);
        ASSERT_EQ(questions.size(), 2) << qPrintable(questions.join("|"));
        EXPECT_TRUE(opened);
        VGraphic *shown = win->currentGraphic();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->fileName, path);
        EXPECT_FALSE(shown->isModified());
        EXPECT_FALSE(shown->canUndo());
        const QStringList elements = shownElements(shown);
        ASSERT_EQ(elements.size(), 5);
        EXPECT_TRUE(elements.last().startsWith(QString::number(int(VElement::CIRCLE)) + u' '));
        EXPECT_TRUE(elements.last().contains(QString::number(at + 30, 'f', 3)))
            << qPrintable(elements.last());
        win->clearAllDocuments();
    }
}

} // namespace
