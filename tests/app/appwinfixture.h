#ifndef APPWINFIXTURE_H
#define APPWINFIXTURE_H

#include "testsupport.h"

#include <memory>

class VAppWin;

// A main window in a temporary program folder that holds the shipped language file.
class AppWinTest : public ProgramFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Shows the window at the size, with every layout applied.
    void showAt(int width, int height);

    std::unique_ptr<VAppWin> win;
};

#endif // APPWINFIXTURE_H
