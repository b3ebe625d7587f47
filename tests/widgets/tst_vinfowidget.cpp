/*
 * Tests VInfoWidget, six rows of caption and value labels giving a drawing's file path, file time,
 * file size, object count, total way and cutting way. The fixture keeps one shown panel and reads
 * each value back through the label's object name. The tests cover the row layout derived from the
 * configured font size and the static helpers sizeText, wayText and countObjects. They also cover
 * what setGraphic shows for each kind of file name, how the panel follows edits, undo and loads
 * inside a VCadWidget, its deferred update while hidden, and how long paths are cut from the left.
 */
#include "testsupport.h"

#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "widgets/vcadwidget.h"
#include "widgets/vinfowidget.h"
#include "widgets/vlabel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Object names of the six value labels, in row order from top to bottom; CaptionNames holds the
// matching caption labels at the same indices.
const char *const ValueNames[] = { "path", "creation", "size", "objects", "totalway",
                                   "cuttingway" };
const char *const CaptionNames[] = { "lpath", "lcreation", "lsize", "lobjects", "ltotalway",
                                     "lcuttingway" };

// Writes a file of the given size; its absolute path.
QString writeFile(const QString &path, qint64 size)
{
    // Returns an empty string when the file cannot be opened, which the callers assert against; a
    // size of 0 makes the empty file.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QByteArray(size, 'x'));
    return QFileInfo(path).absoluteFilePath();
}

// An element deleted in the open undo step: hidden, still active, waiting for an undo.
void deleteInStep(VGraphic &g, VElement *element)
{
    // Hidden but still ACTIVE, with DELETED set and the step number recorded: the combination
    // countObjects has to leave out.
    element->clearFlags(VElement::VISIBLE);
    element->setFlags(VElement::DELETED);
    element->deletedStep = g.nextUndoStep;
}

} // namespace

class InfoWidgetTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // Set before the panel is built, as the layout test does for each fresh widget, so every
        // test starts from the same font size.
        ini->fontSize[1] = 13;
        panel = std::make_unique<VInfoWidget>(nullptr, QStringLiteral("rinfowidget"));
        panel->resize(700, 110);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }

    QString value(const char *name) const
    {
        const VLabel *label = panel->findChild<VLabel *>(QLatin1String(name));
        // A missing label yields a marker text that fails the comparison instead of dereferencing
        // null.
        return label ? label->text() : QStringLiteral("<no label>");
    }
    const VLabel *label(const char *name) const
    {
        // May return null; callers dereference it directly.
        return panel->findChild<VLabel *>(QLatin1String(name));
    }

    std::unique_ptr<VInfoWidget> panel;
};

TEST_F(InfoWidgetTest, LaysOutSixRowsInTheProgramFont)
{
    EXPECT_EQ(panel->frameShape(), QFrame::WinPanel);
    EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(panel->lineWidth(), 1);
    EXPECT_FALSE(panel->passRightRelease());
    const struct {
        const char *name;
        int fontSize;
    } rows[] = { { "small font", 7 }, { "default font", 11 }, { "large font", 20 } };
    for (const auto &r : rows) {
        ini->fontSize[1] = r.fontSize;
        VInfoWidget fresh;
        // The height comes from sizeHint, so the rows alone decide it.
        fresh.resize(700, fresh.sizeHint().height());
        fresh.show();
        const QList<VLabel *> labels = fresh.findChildren<VLabel *>();
        ASSERT_EQ(labels.size(), 12) << r.name;
        const int lineHeight = labels.first()->fontMetrics().height();
        // 14 pixels every 16, or the font's line with 2 pixels between.
        const int height = std::max(14, lineHeight);
        if (r.fontSize == 7) {
            EXPECT_EQ(height, 14) << "a small font keeps the plain rows";
        }
        for (int row = 0; row < 6; ++row) {
            // Caption and value of a row, made in this order.
            const VLabel *caption = labels.at(2 * row);
            const VLabel *value = labels.at(2 * row + 1);
            EXPECT_EQ(caption->objectName(), QLatin1String(CaptionNames[row]));
            EXPECT_EQ(value->objectName(), QLatin1String(ValueNames[row]));
            const int y = 5 + row * (height + 2);
            EXPECT_EQ(caption->geometry(), QRect(10, y, 65, height)) << r.name << row;
            // Value labels run from x 105 to 10 pixels short of the right edge: 700 − 105 − 10 =
            // 585.
            EXPECT_EQ(value->geometry(), QRect(105, y, 585, height)) << r.name << row;
            for (const VLabel *l : { caption, value }) {
                EXPECT_EQ(l->font().family(), QStringLiteral("helvetica"));
                EXPECT_EQ(l->font().pointSize(), r.fontSize);
                EXPECT_EQ(l->font().weight(), QFont::Normal);
                EXPECT_FALSE(l->font().italic());
            }
            EXPECT_TRUE(value->text().isEmpty()) << "without a drawing";
        }
        // The last row ends 5 pixels above the bottom of the preferred height.
        EXPECT_EQ(fresh.sizeHint().height(), labels.last()->geometry().bottom() + 1 + 5);

        // The document panel gives it 110 pixels, or what its rows need.
        VCadWidget cad(true, nullptr);
        auto *info = new VInfoWidget(&cad);
        cad.setGraphic(new VGraphic(&cad));
        cad.setSidePanels(nullptr, info);
        cad.resize(700, 610);
        cad.resizeChildren();
        // For font 7 this is max(110, 104) = 110, so the info panel starts at y 500; for font 20
        // the panel's own hint wins.
        const int infoHeight = std::max(110, info->sizeHint().height());
        EXPECT_EQ(info->geometry(), QRect(0, 610 - infoHeight, 700, infoHeight)) << r.name;
        // Its text stands on the window colour, not on the document panel's grey.
        EXPECT_EQ(info->palette().color(QPalette::Window),
                  QApplication::palette().color(QPalette::Window));
        if (r.fontSize == 7) {
            EXPECT_EQ(infoHeight, 110);
        }
        if (r.fontSize == 20) {
            EXPECT_GT(infoHeight, 110);
        }
    }
    // Resizing lays the rows out again: 400 − 105 − 10 = 285.
    panel->resize(400, 110);
    EXPECT_EQ(label("cuttingway")->geometry().width(), 285);
}

TEST_F(InfoWidgetTest, CaptionsAndToolTipsAreLanguageTexts)
{
    useShippedLanguage();
    VInfoWidget fresh;
    for (int row = 0; row < 6; ++row) {
        const VLabel *caption = fresh.findChild<VLabel *>(QLatin1String(CaptionNames[row]));
        ASSERT_TRUE(caption);
        // Row r uses text 179 + 2r for its caption and the next number for its tool tip, so row 5
        // uses 189 and 190.
        EXPECT_EQ(caption->text(), ini->getText(179 + 2 * row));
        EXPECT_EQ(caption->toolTip(), ini->getText(180 + 2 * row));
        EXPECT_FALSE(caption->text().isEmpty());
    }
}

TEST_F(InfoWidgetTest, ShowsWhatItKnowsOfTheDrawing)
{
    const QString sized = writeFile(dir.filePath(QStringLiteral("part.dxf")), 12345);
    const QString empty = writeFile(dir.filePath(QStringLiteral("empty.dxf")), 0);
    ASSERT_FALSE(sized.isEmpty());
    ASSERT_FALSE(empty.isEmpty());
    // A known last change; the local time zone round-trips.
    const QDateTime changed(QDate(2026, 1, 2), QTime(3, 4, 5));
    {
        QFile file(sized);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The creation value shows this modification time, so setting it makes the expected text
        // exact.
        ASSERT_TRUE(file.setFileTime(changed, QFileDevice::FileModificationTime));
    }
    // A dash fills path, creation and size whenever fileName names no regular file: no name, a
    // bare name, a missing file or a folder.
    const QString none = QStringLiteral("-");
    const struct Row {
        const char *name;
        QString fileName;
        QString path, creation, size;
    } rows[] = {
        { "new, never saved", QString(), none, none, none },
        { "placeholder name", QStringLiteral("Drawing 3"), none, none, none },
        { "file gone", dir.filePath(QStringLiteral("gone.dxf")), none, none, none },
        { "folder, not a file", dir.path(), none, none, none },
        { "file of 12345 bytes", sized, sized, QStringLiteral("Fri Jan 2 2026 / 03:04:05"),
          QStringLiteral("12345 Bytes") },
        { "empty file", empty, empty, QString(), QStringLiteral("0 Bytes") },
    };
    for (const Row &row : rows) {
        VGraphic g;
        g.fileName = row.fileName;
        // A start 5 mm from the origin, then 12.3456 mm of cutting.
        g.addRapidPoint(0, 0, 0);
        // Rapid travel from (0,0) to (3,4) is 5 mm and the cut is 16.3456 − 4 = 12.3456 mm, so the
        // total way is 17.3456, shown as 17.346 mm.
        g.addLine(3, 4, 3, 16.3456, 0, true);
        panel->setGraphic(&g);
        EXPECT_EQ(value("path"), row.path) << row.name;
        // A null expected time marks the empty file, written just now, so only the separator
        // between date and time is checked.
        if (!row.creation.isNull()) {
            EXPECT_EQ(value("creation"), row.creation) << row.name;
        } else {
            EXPECT_TRUE(value("creation").contains(QStringLiteral(" / "))) << row.name;
        }
        EXPECT_EQ(value("size"), row.size) << row.name;
        EXPECT_EQ(value("objects"), QStringLiteral("1")) << row.name << ": the rapid move is none";
        EXPECT_EQ(value("totalway"), QStringLiteral("17.346 mm")) << row.name;
        EXPECT_EQ(value("cuttingway"), QStringLiteral("12.346 mm")) << row.name;
        // Shown, the panel is up to date right after setGraphic.
        EXPECT_TRUE(panel->upToDate()) << row.name;
        // Detaching empties all six values, unlike the dash shown for a drawing without a file.
        panel->setGraphic(nullptr);
        for (const char *name : ValueNames)
            EXPECT_TRUE(value(name).isEmpty()) << row.name << ": " << name << " after detaching";
    }
}

TEST_F(InfoWidgetTest, FormatsSizesPast4GiBAndWaysToThreeDecimals)
{
    const struct {
        qint64 bytes;
        const char *text;
    } sizes[] = {
        { 0, "0 Bytes" },
        { 12345, "12345 Bytes" },
        { 2147483648LL, "2147483648 Bytes" }, // past a 32-bit int
        { 4294967297LL, "4294967297 Bytes" }, // past 4 GiB
        { 9223372036854775807LL, "9223372036854775807 Bytes" },
    };
    // sizeText takes a qint64, so sizes past 2^31, past 2^32 and up to the largest qint64 print as
    // plain decimals.
    for (const auto &s : sizes)
        EXPECT_EQ(VInfoWidget::sizeText(s.bytes), QLatin1String(s.text)) << s.text;

    const struct {
        double mm;
        const char *text;
    } ways[] = {
        { 0.0, "0.000 mm" },
        { 12.3456, "12.346 mm" },
        { double(30000.002f), "30000.002 mm" }, // a float step on a 30 m sheet still shows
        { 1.0e7, "10000000.000 mm" }, // fixed notation, never an exponent
    };
    // wayText rounds to three decimals in fixed notation: 12.3456 becomes 12.346.
    for (const auto &w : ways)
        EXPECT_EQ(VInfoWidget::wayText(w.mm), QLatin1String(w.text)) << w.text;
}

TEST_F(InfoWidgetTest, CountsOnlyLiveElements)
{
    // Of these five elements only the first line and the point count: one is deleted in the open
    // step, one has lost ACTIVE and VISIBLE, and the rapid point is no object.
    VGraphic g;
    g.addLine(0, 0, 10, 0, 0, true); // live
    g.addPoint(5, 5, 0, true); // live
    g.addLine(0, 0, 0, 10, 0, true); // deleted, waiting for an undo
    g.addLine(1, 1, 2, 2, 0, true); // dead for good
    g.addRapidPoint(7, 7, 0); // a rapid move
    // deleteInStep reads nextUndoStep, so the step is started first.
    g.startUndoStep();
    deleteInStep(g, g.elements.at(2));
    g.elements.at(3)->clearFlags(VElement::ACTIVE | VElement::VISIBLE);
    EXPECT_EQ(VInfoWidget::countObjects(g), 2);
    panel->setGraphic(&g);
    EXPECT_EQ(value("objects"), QStringLiteral("2"));
    VGraphic empty;
    EXPECT_EQ(VInfoWidget::countObjects(empty), 0);
}

TEST_F(InfoWidgetTest, FollowsEditsUndoAndLoadsOfItsDrawing)
{
    VCadWidget cad(true, nullptr);
    auto *info = new VInfoWidget(&cad, QStringLiteral("rinfowidget"));
    auto *g = new VGraphic(&cad);
    cad.setGraphic(g);
    // The drawing was set before the panels, and the info panel still reports it, as the 0 objects
    // below shows.
    cad.setSidePanels(nullptr, info);
    cad.resize(700, 400);
    cad.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cad));
    cad.resizeChildren();
    const auto shown = [info](const char *name) {
        return info->findChild<VLabel *>(QLatin1String(name))->text();
    };
    EXPECT_EQ(shown("objects"), QStringLiteral("0"));

    g->addLine(0, 0, 10, 0, 0, true);
    g->startUndoStep();
    g->addLine(10, 0, 10, 10, 0, true);
    // Each line is 10 mm, so two give 20.000 mm of cutting; undoing the second step leaves 10.000
    // mm.
    g->startUndoStep();
    EXPECT_EQ(shown("objects"), QStringLiteral("2")) << "after an edit";
    EXPECT_EQ(shown("cuttingway"), QStringLiteral("20.000 mm"));
    g->undo();
    EXPECT_EQ(shown("objects"), QStringLiteral("1")) << "after an undo";
    EXPECT_EQ(shown("cuttingway"), QStringLiteral("10.000 mm"));
    g->redo();
    EXPECT_EQ(shown("objects"), QStringLiteral("2")) << "after a redo";

    const QString dxf = testDataPath(QStringLiteral("dxf/entities.dxf"));
    // A separately loaded copy gives the expected counts and way without going through the panel.
    VGraphic reference;
    ASSERT_TRUE(reference.loadFile(dxf));
    // g is emptied first so that after the load it holds what the reference holds.
    g->deleteElements();
    ASSERT_TRUE(g->loadFile(dxf));
    EXPECT_EQ(shown("path"), QFileInfo(dxf).absoluteFilePath()) << "after a load";
    EXPECT_EQ(shown("size"), VInfoWidget::sizeText(QFileInfo(dxf).size()));
    EXPECT_EQ(shown("objects"), QString::number(VInfoWidget::countObjects(reference)));
    EXPECT_EQ(shown("totalway"), VInfoWidget::wayText(reference.getTotalWay()));

    // Another drawing in the document panel: the panel shows it and no longer hears the old.
    auto *other = new VGraphic(&cad);
    other->addPoint(1, 1, 0, true);
    cad.setGraphic(other);
    EXPECT_EQ(info->graphic(), other);
    EXPECT_EQ(shown("path"), QStringLiteral("-"));
    EXPECT_EQ(shown("objects"), QStringLiteral("1"));
    g->addPoint(2, 2, 0, true);
    EXPECT_EQ(shown("objects"), QStringLiteral("1")) << "the old drawing is not heard";
    other->addPoint(3, 3, 0, true);
    EXPECT_EQ(shown("objects"), QStringLiteral("2"));
    // Passing null detaches the info panel too, which empties its values.
    cad.setGraphic(nullptr);
    EXPECT_EQ(info->graphic(), nullptr);
    EXPECT_TRUE(shown("objects").isEmpty());
}

TEST_F(InfoWidgetTest, AHiddenPanelCatchesUpWhenShown)
{
    VGraphic g;
    g.addPoint(1, 1, 0, true);
    panel->setGraphic(&g);
    // qOverload<> picks the updateInfo that takes no arguments, so the signal can be connected to
    // it.
    QObject::connect(&g, &VGraphic::graphicChanged, panel.get(),
                     qOverload<>(&VInfoWidget::updateInfo));
    EXPECT_EQ(value("objects"), QStringLiteral("1"));
    panel->hide();
    g.addPoint(2, 2, 0, true);
    g.addPoint(3, 3, 0, true);
    // Changes arriving while hidden only mark the panel stale; the labels keep the old count.
    EXPECT_FALSE(panel->upToDate());
    EXPECT_EQ(value("objects"), QStringLiteral("1")) << "nothing is done while hidden";
    panel->show();
    // Showing runs the deferred update, and the drawing now has three points.
    EXPECT_TRUE(panel->upToDate());
    EXPECT_EQ(value("objects"), QStringLiteral("3"));

    // A drawing attached while hidden is shown at the next show.
    VGraphic other;
    panel->hide();
    panel->setGraphic(&other);
    EXPECT_FALSE(panel->upToDate());
    panel->show();
    EXPECT_EQ(value("objects"), QStringLiteral("0"));

    // Shown inside a hidden parent, it catches up when the parent is shown.
    QWidget parent;
    VInfoWidget *inner = new VInfoWidget(&parent);
    inner->resize(500, 110);
    inner->setGraphic(&g);
    // Shown but inside a hidden parent, the panel is not yet visible, so it stays stale until the
    // parent appears.
    inner->show();
    EXPECT_FALSE(inner->upToDate());
    parent.show();
    EXPECT_TRUE(inner->upToDate());
    EXPECT_EQ(inner->findChild<VLabel *>(QStringLiteral("objects"))->text(),
              QStringLiteral("3"));
}

TEST_F(InfoWidgetTest, ALongPathShowsItsLongestTailThatFits)
{
    // Six nested folders with long names give a path far wider than the value label at every width
    // tried.
    QString folder = dir.path();
    for (int i = 0; i < 6; ++i) {
        folder += QStringLiteral("/folder_with_a_long_name_%1").arg(i);
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    const QString path = writeFile(folder + QStringLiteral("/drawing.dxf"), 10);
    ASSERT_FALSE(path.isEmpty());
    VGraphic g;
    g.fileName = path;
    const VLabel *shown = label("path");
    const struct {
        const char *name;
        int panelWidth;
    } rows[] = { { "narrow", 400 }, { "very narrow", 160 }, { "no room", 110 } };
    for (const auto &row : rows) {
        panel->resize(row.panelWidth, 110);
        panel->setGraphic(&g);
        const QString text = shown->text();
        // A cut path is two dots followed by a tail of the real path.
        ASSERT_TRUE(text.startsWith(QStringLiteral(".."))) << row.name << ": " << text.toStdString();
        const QString tail = text.mid(2);
        EXPECT_TRUE(path.endsWith(tail)) << row.name;
        const int room = shown->width();
        // 115 = 105 + 10, the widths left and right of the value label; above it the label has
        // room, 285 at a width of 400 and 45 at 160.
        if (row.panelWidth > 115) {
            EXPECT_LE(shown->sizeHint().width(), room) << row.name;
            // One more character of the path would not fit.
            VLabel probe(QStringLiteral("..") + path.right(tail.size() + 1), nullptr);
            probe.setTextFormat(Qt::PlainText);
            EXPECT_GT(probe.sizeHint().width(), room) << row.name;
        } else {
            // With no room the text is the two dots and one character.
            EXPECT_EQ(text.size(), 3) << row.name << ": the shortest text";
        }
    }
    // Room again: the whole path, fitted anew on the resize.
    panel->resize(4000, 110);
    // The larger width fits the text anew, and it now shows the whole path.
    EXPECT_EQ(shown->text(), path);
}
