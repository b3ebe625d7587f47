/*
 * Tests how VStartup finds the program folder from the program's path, reads the settings file
 * quorrl.ini and the language file language.vlg from that folder into the fixture's VIni object,
 * and writes the settings back. Each test lays files out in the fixture's folder dir and calls
 * readFiles before writeSettings. It then checks the flags settingsRead, languageRead and
 * keepSettingsFile together with the list of problem texts that both calls add to. The failure
 * cases make reading or writing fail by putting a folder where a file is wanted, or a file where a
 * folder is wanted.
 */
#include "testsupport.h"

#include "app/vstartup.h"
#include "core/vini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

// Writes bytes over the file at path; true only when it opened and every byte went out, so a short
// write counts as a failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The whole content, or an empty array when the file cannot be opened, so a missing file and an
// empty one compare alike.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

using StartupTest = ProgramFolderTest;

TEST_F(StartupTest, TheProgramFolderIsTheFolderOfTheProgramFile)
{
    QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("install/bin")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("links")));
    const QString program = root.filePath(QStringLiteral("install/bin/vantrel"));
    ASSERT_TRUE(writeFile(program, "#!"));
    // The canonical form is expected, so the check holds even when the test folder's own path goes
    // through a link.
    const QString expected
        = QFileInfo(root.filePath(QStringLiteral("install/bin"))).canonicalFilePath();

    EXPECT_EQ(VStartup::programFolder(program), expected);
    // A path with dots and a link to the program lead to the same folder.
    EXPECT_EQ(VStartup::programFolder(root.filePath(QStringLiteral("install/bin/../bin/vantrel"))),
              expected);
    const QString link = root.filePath(QStringLiteral("links/vantrel"));
    // The link lies in another folder, links, which must not be what programFolder returns.
    ASSERT_TRUE(QFile::link(program, link));
    EXPECT_EQ(VStartup::programFolder(link), expected);
}

TEST_F(StartupTest, ReadsTheFilesOfTheProgramFolderAndWritesTheSettingsBack)
{
    ASSERT_TRUE(QFile::copy(sourceDataPath(QStringLiteral("language.vlg")),
                            dir.filePath(QStringLiteral("language.vlg"))));
    // Only three keys are given; the test checks that they were read and that FontSize1, which is
    // never changed, is still in what writeSettings writes.
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("quorrl.ini")),
                          "[Application]\nApplicationWindowWidth=777\nFontSize1=13\n"
                          "[Simulation]\nDelayFactor=1000\n"));
    VStartup startup;
    startup.readFiles(ini);
    EXPECT_TRUE(startup.settingsRead());
    EXPECT_TRUE(startup.languageRead());
    EXPECT_TRUE(startup.problems().isEmpty()) << startup.problems().join('\n').toStdString();
    EXPECT_EQ(ini->applicationWindowWidth, 777);
    EXPECT_EQ(ini->fontSize[1], 13);
    // Text number 2 comes from the copied language file, so the language was loaded into the same
    // VIni.
    EXPECT_EQ(ini->getText(2), QStringLiteral("Drawing"));

    ini->applicationWindowWidth = 801;
    ini->applicationWindowHeight = 602;
    ini->addRecentFile(QStringLiteral("/drawings/plate.dxf"));
    // What is written comes from the VIni's current values: width 801 replaces the 777 read, and
    // the recent file is stored as entry Recent0.
    EXPECT_TRUE(startup.writeSettings(ini));
    const QByteArray written = readFile(dir.filePath(QStringLiteral("quorrl.ini")));
    EXPECT_TRUE(written.contains("ApplicationWindowWidth=801\n"));
    EXPECT_TRUE(written.contains("ApplicationWindowHeight=602\n"));
    EXPECT_TRUE(written.contains("Recent0=/drawings/plate.dxf\n"));
    EXPECT_TRUE(written.contains("FontSize1=13\n"));
}

TEST_F(StartupTest, AFirstStartHasDefaultsAndCreatesTheSettingsFile)
{
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("language.vlg")), "e002 Drawing\n"));
    VStartup startup;
    startup.readFiles(ini);
    EXPECT_FALSE(startup.settingsRead());
    // Nothing existed to keep, so writeSettings below may create the file.
    EXPECT_FALSE(startup.keepSettingsFile());
    // A missing settings file is no problem to report.
    EXPECT_TRUE(startup.problems().isEmpty()) << startup.problems().join('\n').toStdString();
    // 11 is the size of font 1 when no settings file sets it; the test above reads 13 from the
    // file.
    EXPECT_EQ(ini->fontSize[1], 11);
    EXPECT_TRUE(startup.writeSettings(ini));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("quorrl.ini"))));
}

TEST_F(StartupTest, ASettingsFileThatCannotBeReadIsNotWrittenOver)
{
    // As root every file can be read; a folder in the file's place cannot be read as one.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("quorrl.ini")));
    // A file inside the folder is checked at the end, to show that writeSettings left the folder
    // as it was.
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("quorrl.ini/keep")), "mine"));
    VStartup startup;
    startup.readFiles(ini);
    EXPECT_FALSE(startup.settingsRead());
    // The settings file exists but could not be read, so it is marked to keep; writeSettings then
    // refuses and adds a third problem instead of writing over it.
    EXPECT_TRUE(startup.keepSettingsFile());
    ASSERT_EQ(startup.problems().size(), 2); // the settings and the missing language file
    EXPECT_TRUE(startup.problems().at(0).contains(QStringLiteral("quorrl.ini")));
    EXPECT_TRUE(startup.problems().at(1).contains(QStringLiteral("language.vlg")));

    EXPECT_FALSE(startup.writeSettings(ini));
    EXPECT_EQ(startup.problems().size(), 3);
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("quorrl.ini/keep"))), QByteArray("mine"));
}

TEST_F(StartupTest, AProgramFolderThatIsGoneIsAMessageNotACrash)
{
    // The program folder names a path that does not exist, so neither file is found.
    ini->setProgramFolder(dir.filePath(QStringLiteral("gone")));
    VStartup startup;
    startup.readFiles(ini);
    EXPECT_FALSE(startup.settingsRead());
    EXPECT_FALSE(startup.languageRead());
    EXPECT_EQ(startup.problems().size(), 2);
    EXPECT_FALSE(startup.writeSettings(ini));
    EXPECT_EQ(startup.problems().size(), 3);
    EXPECT_TRUE(startup.problems().last().contains(QStringLiteral("could not be saved")));
    // The system's reason is part of it.
    EXPECT_TRUE(startup.problems().last().contains(qt_error_string(ENOENT)))
        << qPrintable(startup.problems().last());
    // Writing does not create a missing program folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
}

TEST_F(StartupTest, AFailedWriteKeepsThePreviousFile)
{
    // A settings file that is a folder's only way out: the folder's name is taken by a file,
    // so nothing can be created there; the file beside it stays.
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("quorrl.ini")), "[Application]\n"));
    VStartup startup;
    startup.readFiles(ini);
    // The folder is changed after reading to a path that is a file, so the settings file would lie
    // below a file and cannot be made.
    ini->setProgramFolder(dir.filePath(QStringLiteral("quorrl.ini")));
    EXPECT_FALSE(startup.writeSettings(ini));
    // The earlier file is left byte for byte.
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("quorrl.ini"))), QByteArray("[Application]\n"));
}

TEST_F(StartupTest, AFontsFolderWithoutFontsIsToldOf)
{
    VStartup startup;
    // A nonzero count reports nothing; a count of 0 adds one problem that names the fonts folder.
    startup.checkFonts(ini, 2);
    EXPECT_TRUE(startup.problems().isEmpty());
    startup.checkFonts(ini, 0);
    ASSERT_EQ(startup.problems().size(), 1);
    EXPECT_TRUE(startup.problems().first().contains(ini->fontsFolder()));
}
