// Language texts: which lines of language.vlg fill which numbered text.

#include "core/vini.h"
#include "testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tests use the ini and dir members of ProgramFolderTest; the language file exists only once
// installFixture copies it or a test writes it.
class LanguageTest : public ProgramFolderTest
{
protected:
    // The fixture: a byte-order mark, CR LF line ends, English and German lines.
    void installFixture()
    {
        // QFile::copy does not overwrite an existing target, so this is called once per test,
        // before any file is written; a failed ASSERT here returns only from installFixture, and
        // the next ASSERT on loadLanguage stops the test.
        ASSERT_TRUE(QFile::copy(testDataPath("ini/language.vlg"), ini->languageFilePath()));
    }
};

TEST_F(LanguageTest, LinesOfTheCurrentLanguageFillTheTable)
{
    installFixture();
    ASSERT_TRUE(ini->loadLanguage());
    // An empty expected string means the number has no text in the current language; name labels
    // each failure.
    const struct
    {
        const char *name;
        int number;
        QString expected;
    } cases[] = {
        { "first line behind the byte-order mark", 1, "Open" },
        { "tilde is a line break", 2, "First\nSecond" },
        { "upper-case letter is another language", 3, "" },
        { "white space simplified", 4, "Save as" },
        { "too short a line", 5, "" },
        { "later line wins", 6, "New" },
        { "later empty line makes it absent", 7, "" },
        { "no number", 8, "" },
        { "text cut at 256 characters", 10, QString(256, 'L') },
        { "UTF-8", 11, QString::fromUtf8("Größe ändern") },
        { "text starts at character 5", 12, "pen" },
        { "tilde at the end", 13, "Tail\n" },
        { "other language only", 20, "" },
        { "highest number of three digits", 999, "X" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini->getText(c.number), c.expected) << c.name;
}

TEST_F(LanguageTest, OtherLanguageLetter)
{
    installFixture();
    // The language letter chooses which lines are read: with d the German lines fill the table,
    // and number 4 gets no German text.
    ini->language = 'd';
    ASSERT_TRUE(ini->loadLanguage());
    EXPECT_EQ(ini->getText(1), QString("Oeffnen"));
    EXPECT_EQ(ini->getText(2), QString("Zweite"));
    EXPECT_EQ(ini->getText(20), QString("Nur deutsch"));
    EXPECT_EQ(ini->getText(4), QString(""));
}

TEST_F(LanguageTest, TextsAreNeverNull)
{
    // Without any file every text is absent: "" for every number, and outside the table.
    EXPECT_FALSE(ini->loadLanguage());
    // The numbers reach below 0, both ends of 0 to 1023 and above; each must give a non-null,
    // empty QString.
    for (int n : { -1, 0, 1, 255, 999, 1023, 1024, 100000 }) {
        EXPECT_FALSE(ini->getText(n).isNull()) << n;
        EXPECT_TRUE(ini->getText(n).isEmpty()) << n;
    }
    installFixture();
    ASSERT_TRUE(ini->loadLanguage());
    EXPECT_FALSE(ini->getText(5).isNull());
    EXPECT_TRUE(ini->getText(1024).isEmpty());
    EXPECT_TRUE(ini->getText(-1).isEmpty());
}

TEST_F(LanguageTest, MissingFileLeavesTheTableAsItWas)
{
    installFixture();
    ASSERT_TRUE(ini->loadLanguage());
    // A folder that does not exist makes the language file unreadable; the failed load must keep
    // the texts of the earlier one.
    ini->setProgramFolder(dir.path() + "/missing");
    EXPECT_FALSE(ini->loadLanguage());
    EXPECT_EQ(ini->getText(1), QString("Open"));
}

TEST_F(LanguageTest, HostileFileReadsWithoutHarm)
{
    QByteArray content;
    content += "e001 " + QByteArray(10 * 1024 * 1024, 'a') + "\n"; // one huge line
    // The length 16 is given because the literal holds a NUL byte, where the plain const char *
    // constructor would stop.
    content += QByteArray("e002 nul\0inside\n", 16);
    content += "e003 \xFF\xFE invalid UTF-8\n";
    content += "e\n";
    content += "e 4 blank before the number\n";
    content += "e+05 plus sign\n";
    // Line numbers the table cannot hold, like the smallest int here, must be passed over without
    // touching the texts checked below.
    content += "e-2147483648 smallest\n";
    content += QByteArray(1000, '\n');
    content += "e006 last line without line end";
    QFile file(ini->languageFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    ASSERT_TRUE(ini->loadLanguage());
    EXPECT_EQ(ini->getText(1), QString(256, 'a'));
    EXPECT_FALSE(ini->getText(2).isEmpty());
    EXPECT_FALSE(ini->getText(3).isEmpty());
    // "%*c%d" skips blanks before the number; the text still starts at character 5.
    EXPECT_EQ(ini->getText(4), QString("lank before the number"));
    // In e+05 the characters 0 to 4 are e, +, 0, 5 and a blank, so the text again begins at
    // character 5 and the plus sign still gives number 5.
    EXPECT_EQ(ini->getText(5), QString("plus sign"));
    EXPECT_EQ(ini->getText(6), QString("last line without line end"));
}

} // namespace
