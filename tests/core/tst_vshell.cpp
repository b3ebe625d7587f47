/*
 * Checks that the default VShell answers no, and that a TestShell, while in scope, stands in for
 * it, gives its set answer and records the question.
 */
#include "testsupport.h"

#include <gtest/gtest.h>

TEST(VShell, SilentDefaultAnswersNoAndTestShellInstallsItself)
{
    EXPECT_FALSE(VShell::instance()->askYesNo("q", "y", "n", nullptr));
    {
        TestShell shell;
        shell.answer = true;
        EXPECT_EQ(VShell::instance(), &shell);
        EXPECT_TRUE(VShell::instance()->askYesNo("q", "y", "n", nullptr));
        EXPECT_EQ(shell.questions, QStringList { "q" });
    }
    EXPECT_FALSE(VShell::instance()->askYesNo("q", "y", "n", nullptr));
}
