// What the File menu and the file information show of the files a user works with.
#include "core/vgraphic.h"
#include "menuwindowtest.h"
#include "widgets/vcadwidget.h"
#include "widgets/vinfowidget.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace {

// One line at (at, at).
QByteArray oneLine(double at)
{
    const QByteArray a = QByteArray::number(at, 'f', 3);
    const QByteArray b = QByteArray::number(at + 50, 'f', 3);
    return "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nparts\n 10\n" + a + "\n 20\n" + a
        + "\n 11\n" + b + "\n 21\n" + a + "\n  0\nENDSEC\n  0\nEOF\n";
}

class FileInfoAndRecentTest : public MenuWindowTest
{
protected:
    QString writeDrawing(const QString &name, double at)
    {
        const QString path = tempPath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(oneLine(at));
        return path;
    }
    // The recent-file rows of the File menu that a user sees.
    QStringList shownRecentRows() const
    {
        QStringList rows;
        for (const QAction *action : win->findChildren<QAction *>()) {
            if (action->property("recent").toBool() && action->isVisible())
                rows << action->text();
        }
        return rows;
    }
};

// A save under a new name shows the new file's date, not the one of the file it was read from.
TEST_F(FileInfoAndRecentTest, FileInformationShowsTheSavedFilesDate)
{
    for (const double at : { 0.0, 25000.0 }) {
        SCOPED_TRACE(at);
        const QString old = writeDrawing(QStringLiteral("old%1.dxf").arg(at), at);
        {
            QFile file(old);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)),
                                         QFileDevice::FileModificationTime));
        }
        ASSERT_TRUE(win->fileOpen(old));
        win->showInfoPanels(true);
        auto *info = qobject_cast<VInfoWidget *>(win->documentPanel()->infoPanel());
        ASSERT_TRUE(info);
        const auto creation = [info] {
            return info->findChild<QLabel *>(QStringLiteral("creation"))->text();
        };
        ASSERT_TRUE(creation().contains(QStringLiteral("2001"))) << qPrintable(creation());

        const QString saved = tempPath(QStringLiteral("new%1.dxf").arg(at));
        ASSERT_TRUE(win->fileSave(saved));
        const QDateTime changed = QFileInfo(saved).lastModified();
        EXPECT_EQ(creation(), QStringLiteral("%1 / %2").arg(changed.date().toString(),
                                                            changed.time().toString()));
        EXPECT_FALSE(creation().contains(QStringLiteral("2001"))) << qPrintable(creation());
    }
}

// The File menu shows only the recent files there are: none on a first start, one row under
// one recent file.
TEST_F(FileInfoAndRecentTest, OnlyFilledRecentRowsAreShown)
{
    EXPECT_EQ(shownRecentRows(), QStringList());
    const QString path = writeDrawing(QStringLiteral("first.dxf"), 0.0);
    ini->addRecentFile(path);
    win.reset();
    win = std::make_unique<VAppWin>();
    EXPECT_EQ(shownRecentRows(), QStringList({ path }));
}

} // namespace
