/*
 * Builds and shows the main window for each test, on top of the program-folder fixture.
 */
#include "appwinfixture.h"

#include "app/vappwin.h"
#include "core/vini.h"

#include <QTest>

void AppWinTest::SetUp()
{
    ProgramFolderTest::SetUp();
    useShippedLanguage();
    win = std::make_unique<VAppWin>();
}

void AppWinTest::TearDown()
{
    // The window goes before the base teardown, the reverse of SetUp's order.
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
