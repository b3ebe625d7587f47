#ifndef MENUWINDOWTEST_H
#define MENUWINDOWTEST_H

#include "app/vappwin.h"
#include "core/vini.h"
#include "testsupport.h"

#include <memory>

// A main window in a fresh program folder that holds the shipped language file, shown at a
// fixed size, so that the menus carry their texts and the documents have a size.
class MenuWindowTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        useShippedLanguage();
        win = std::make_unique<VAppWin>();
        win->resize(900, 700);
        win->show();
    }
    void TearDown() override
    {
        win.reset();
        ProgramFolderTest::TearDown();
    }
    QString text(int number) const { return ini->getText(number); }
    QString tempPath(const QString &name) const { return dir.filePath(name); }

    std::unique_ptr<VAppWin> win;
};

#endif // MENUWINDOWTEST_H
