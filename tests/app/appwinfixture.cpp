#include "appwinfixture.h"

#include "app/vappwin.h"
#include "core/vini.h"

#include <QFile>
#include <QTest>

void AppWinTest::SetUp()
{
    ProgramFolderTest::SetUp();
    ASSERT_TRUE(QFile::copy(sourceDataPath(QStringLiteral("language.vlg")),
                            dir.filePath(QStringLiteral("language.vlg"))));
    ASSERT_TRUE(ini->loadLanguage());
    win = std::make_unique<VAppWin>();
}

void AppWinTest::TearDown()
{
    win.reset();
    ProgramFolderTest::TearDown();
}

void AppWinTest::showAt(int width, int height)
{
    win->resize(width, height);
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
    win->resizeChildren();
}
