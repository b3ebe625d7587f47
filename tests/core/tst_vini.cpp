// The settings file: defaults, reading (also of damaged files), writing and the recent-file
// list.

#include "core/vini.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Points the settings at a fresh temporary program folder and restores them afterwards.
class IniTest : public ProgramFolderTest
{
protected:
    // Replaces the settings file with exactly these bytes and appends nothing. An ASSERT here
    // returns only from this helper, so the calling test still runs after a failed open.
    void writeIni(const QByteArray &content)
    {
        QFile file(ini->iniFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The file with a settled delay factor, so that reading does not calibrate.
    bool readIni(const QByteArray &content)
    {
        // The leading newline puts the appended [Simulation] header on its own line even when the
        // content has no final newline, as every range case does. Because it comes last,
        // DelayFactor=7 is read after the content, so tests can expect exactly 7.
        writeIni(content + "\n[Simulation]\nDelayFactor=7\n");
        return ini->readIniFile();
    }
    // Gives an empty array when the file cannot be opened, so any comparison against expected
    // content then fails.
    QByteArray writtenIni()
    {
        QFile file(ini->iniFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// With no file, readIniFile reports false and leaves every value at its default. Window positions
// are centred with integer division: on a 1920-pixel screen the main window gets x = (1920 - 600)
// / 2 = 660.
TEST_F(IniTest, MissingFileKeepsEveryDefault)
{
    EXPECT_FALSE(ini->readIniFile());
    EXPECT_EQ(ini->language, 'e');
    for (int size : ini->fontSize)
        EXPECT_EQ(size, 11);
    EXPECT_GT(ini->screenWidth, 0);
    EXPECT_GT(ini->screenHeight, 0);
    EXPECT_EQ(ini->applicationWindowWidth, 600);
    EXPECT_EQ(ini->applicationWindowHeight, 400);
    EXPECT_EQ(ini->applicationWindowX, (ini->screenWidth - 600) / 2);
    EXPECT_EQ(ini->applicationWindowY, (ini->screenHeight - 400) / 2);
    EXPECT_EQ(ini->camDialogWindowWidth, 655);
    EXPECT_EQ(ini->camDialogWindowHeight, 430);
    EXPECT_EQ(ini->camDialogWindowX, (ini->screenWidth - 655) / 2);
    EXPECT_EQ(ini->camDialogWindowY, (ini->screenHeight - 430) / 2);
    EXPECT_EQ(ini->fontDialogWindowWidth, 500);
    EXPECT_EQ(ini->fontDialogWindowHeight, 350);
    EXPECT_EQ(ini->fontDialogWindowX, (ini->screenWidth - 500) / 2);
    EXPECT_EQ(ini->fontDialogWindowY, (ini->screenHeight - 350) / 2);
    EXPECT_EQ(ini->previewElements, 100);
    EXPECT_EQ(ini->snapRange, 32);
    EXPECT_EQ(ini->markSize, 2);
    EXPECT_EQ(ini->endpointSize, 2);
    EXPECT_EQ(ini->arrowSize, 3);
    EXPECT_FLOAT_EQ(ini->gridWidth, 0.01f);
    EXPECT_EQ(ini->dxfSplineSegments, 16);
    EXPECT_FLOAT_EQ(ini->dxfEllipseSegmentAngle, 5.0f);
    EXPECT_FLOAT_EQ(ini->brokenContourTolerance, 0.002f);
    // The first start measures the delay, or the speed slider would do nothing.
    EXPECT_GE(ini->delayFactor, 1);
    // The upper bound is what delayFactorForElapsed gives for a single elapsed millisecond.
    EXPECT_LE(ini->delayFactor, 810000);
    EXPECT_FALSE(ini->supportSubroutines);
    EXPECT_EQ(ini->machineGenerator, QString("iso"));
    EXPECT_FLOAT_EQ(ini->printBorderLeft, 25.0f);
    EXPECT_FLOAT_EQ(ini->printBorderTop, 15.0f);
    EXPECT_FLOAT_EQ(ini->printBorderRight, 15.0f);
    EXPECT_FLOAT_EQ(ini->printBorderBottom, 15.0f);
    EXPECT_FLOAT_EQ(ini->printZeroSize, 5.0f);
    EXPECT_EQ(ini->printEnhancement, 5);
    EXPECT_EQ(ini->dxfPath, dir.path() + "/data/dxf");
    EXPECT_EQ(ini->pltPath, dir.path() + "/data/plt");
    EXPECT_EQ(ini->gerPath, dir.path() + "/data/ger");
    EXPECT_EQ(ini->txtPath, dir.path() + "/data/txt");
    EXPECT_EQ(ini->ncPath, dir.path() + "/data/nc");
    EXPECT_TRUE(ini->browserPath.isEmpty());
    EXPECT_TRUE(ini->editorPath.isEmpty());
    EXPECT_FALSE(ini->logFile);
    // Unused recent slots are empty but not null; null strings are reserved for indexes outside
    // the list.
    for (int i = 0; i < VIni::RecentCount; ++i) {
        EXPECT_TRUE(ini->getRecentFile(i).isEmpty());
        EXPECT_FALSE(ini->getRecentFile(i).isNull());
    }
}

// Sets every setting to a value other than its default; window values fit any screen.
void setEverySetting(VIni *ini)
{
    // 'd' differs from the default 'e', and the font sizes 7 + i differ per index, so a value read
    // into the wrong slot shows up in the round trip.
    ini->language = 'd';
    for (int i = 0; i < VIni::FontSizeCount; ++i)
        ini->fontSize[i] = 7 + i;
    ini->applicationWindowX = 3;
    ini->applicationWindowY = -10;
    ini->applicationWindowWidth = 800;
    ini->applicationWindowHeight = 401;
    // NotSet is given to one X and one height, so the sentinel itself must survive writing and
    // reading; the other positions are values that writing keeps.
    ini->camDialogWindowX = VIni::NotSet;
    ini->camDialogWindowY = 12;
    ini->camDialogWindowWidth = 700;
    ini->camDialogWindowHeight = 500;
    ini->fontDialogWindowX = 0;
    ini->fontDialogWindowY = 1;
    ini->fontDialogWindowWidth = 510;
    ini->fontDialogWindowHeight = VIni::NotSet;
    ini->previewElements = 250;
    ini->snapRange = 12;
    ini->endpointSize = 4;
    ini->markSize = 5;
    ini->arrowSize = 6;
    ini->gridWidth = 0.25f;
    ini->dxfSplineSegments = 32;
    ini->dxfEllipseSegmentAngle = 2.5f;
    ini->brokenContourTolerance = 0.0001f;
    ini->delayFactor = 2700;
    ini->supportSubroutines = true;
    ini->machineGenerator = "mill_3axis";
    ini->printBorderLeft = 10.5f;
    ini->printBorderTop = 11.0f;
    ini->printBorderRight = 12.25f;
    ini->printBorderBottom = 0.0f;
    ini->printZeroSize = 7.75f;
    ini->printEnhancement = 3;
    // Paths with blanks and non-ASCII letters check that values are written and read whole, in an
    // encoding that gives the same characters back.
    ini->dxfPath = "/home/u/Zeichnungen";
    ini->pltPath = "/home/u/plt";
    ini->gerPath = "/home/u/ger";
    ini->txtPath = "/home/u/Texte mit Leerzeichen";
    ini->ncPath = "/home/u/nc/Fräse";
    ini->browserPath = "/usr/bin/firefox";
    ini->editorPath = "/usr/bin/gedit";
    ini->logFile = true;
    // Each add goes to the front, so from slot 0 the list reads ä, b with blank, c.
    ini->clearRecentFiles();
    ini->addRecentFile("/tmp/c.dxf");
    ini->addRecentFile("/tmp/b with blank.dxf");
    ini->addRecentFile("/tmp/ä.dxf");
}

// Collects every setting as a QVariant in a fixed order, so a mismatch is reported by its index;
// the recent list is kept apart because it is read through getRecentFile.
struct Snapshot
{
    QList<QVariant> values;
    QStringList recent;

    static Snapshot of(const VIni *ini)
    {
        Snapshot s;
        // The language char is stored as an int so the variants compare numbers; the order of this
        // list is what the field index in a failure message refers to.
        s.values = { int(ini->language),
                     ini->fontSize[0],
                     ini->fontSize[1],
                     ini->fontSize[2],
                     ini->fontSize[3],
                     ini->fontSize[4],
                     ini->applicationWindowX,
                     ini->applicationWindowY,
                     ini->applicationWindowWidth,
                     ini->applicationWindowHeight,
                     ini->camDialogWindowX,
                     ini->camDialogWindowY,
                     ini->camDialogWindowWidth,
                     ini->camDialogWindowHeight,
                     ini->fontDialogWindowX,
                     ini->fontDialogWindowY,
                     ini->fontDialogWindowWidth,
                     ini->fontDialogWindowHeight,
                     ini->previewElements,
                     ini->snapRange,
                     ini->endpointSize,
                     ini->markSize,
                     ini->arrowSize,
                     ini->gridWidth,
                     ini->dxfSplineSegments,
                     ini->dxfEllipseSegmentAngle,
                     ini->brokenContourTolerance,
                     ini->delayFactor,
                     ini->supportSubroutines,
                     ini->machineGenerator,
                     ini->printBorderLeft,
                     ini->printBorderTop,
                     ini->printBorderRight,
                     ini->printBorderBottom,
                     ini->printZeroSize,
                     ini->printEnhancement,
                     ini->dxfPath,
                     ini->pltPath,
                     ini->gerPath,
                     ini->txtPath,
                     ini->ncPath,
                     ini->browserPath,
                     ini->editorPath,
                     ini->logFile };
        // Reads all RecentCount slots, empty ones included, so their order and emptiness are
        // compared too.
        for (int i = 0; i < VIni::RecentCount; ++i)
            s.recent << ini->getRecentFile(i);
        return s;
    }
};

TEST_F(IniTest, RoundTripGivesEveryValue)
{
    setEverySetting(ini);
    const Snapshot before = Snapshot::of(ini);
    ASSERT_TRUE(ini->writeIniFile());

    ini->reset();
    // Guards the test itself: if reset left the values as they were set, a read that did nothing
    // would still pass.
    ASSERT_NE(Snapshot::of(ini).values, before.values);
    // The written file holds DelayFactor=2700, which is in range, so reading takes that value
    // instead of calibrating anew.
    ASSERT_TRUE(ini->readIniFile());
    const Snapshot after = Snapshot::of(ini);
    ASSERT_EQ(after.values.size(), before.values.size());
    for (int i = 0; i < before.values.size(); ++i)
        EXPECT_EQ(after.values[i], before.values[i]) << "field " << i;
    EXPECT_EQ(after.recent, before.recent);
    // Empty recent entries stay empty strings, not absent ones, after a restart.
    EXPECT_FALSE(ini->getRecentFile(9).isNull());

    // Writing what was read gives the same file again.
    const QByteArray first = writtenIni();
    // A second write of the values just read must give identical bytes, so no value, number format
    // or key order drifts between reading and writing.
    ASSERT_TRUE(ini->writeIniFile());
    EXPECT_EQ(writtenIni(), first);
}

// Compared byte for byte with the reference file in the test data; any change to section order,
// key names or number format needs that file changed with it.
TEST_F(IniTest, WrittenFileMatchesTheExpectedLayout)
{
    setEverySetting(ini);
    ASSERT_TRUE(ini->writeIniFile());
    QFile expected(testDataPath("ini/written.ini"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    const QByteArray written = writtenIni();
    EXPECT_EQ(written, expected.readAll());
    // The file ends with the //EOF marker and no newline after it.
    EXPECT_TRUE(written.endsWith("\n//EOF"));
}

// Window values that fail the check are written as -100 and set to NotSet in memory. Here x = -50
// takes the main window's width with it, a Y equal to the screen height counts as off the screen,
// and a font dialog height of 349 is replaced too, while x = -10 is kept.
TEST_F(IniTest, WritingChecksTheWindowGeometry)
{
    ini->applicationWindowX = -50;
    ini->applicationWindowWidth = 500;
    ini->camDialogWindowY = ini->screenHeight; // off the screen
    ini->fontDialogWindowX = -10; // still on it
    ini->fontDialogWindowHeight = 349;
    ASSERT_TRUE(ini->writeIniFile());
    const QByteArray written = writtenIni();
    EXPECT_TRUE(written.contains("\nApplicationWindowX=-100\n"));
    EXPECT_TRUE(written.contains("\nApplicationWindowWidth=-100\n"));
    EXPECT_TRUE(written.contains("\nCamDialogWindowY=-100\n"));
    EXPECT_TRUE(written.contains("\nFontDialogWindowX=-10\n"));
    EXPECT_TRUE(written.contains("\nFontDialogWindowHeight=-100\n"));
    // The reset values stay in memory too.
    EXPECT_EQ(ini->applicationWindowX, VIni::NotSet);
    EXPECT_EQ(ini->fontDialogWindowHeight, VIni::NotSet);
}

TEST_F(IniTest, AFailedWriteReportsFalseAndKeepsTheOldFile)
{
    // The settings file cannot be replaced when its name is taken by a folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("quorrl.ini"));
    // The write fails, and the folder still exists afterwards, so the writer does not remove
    // whatever holds the name.
    EXPECT_FALSE(ini->writeIniFile());
    EXPECT_TRUE(QFileInfo(ini->iniFilePath()).isDir());

    // A program folder that does not exist makes the write fail as well.
    ini->setProgramFolder(dir.path() + "/missing");
    EXPECT_FALSE(ini->writeIniFile());
}

// A value containing CR or LF is written as an empty value, so it cannot start a new section or
// key in the file.
TEST_F(IniTest, ValuesWithLineBreaksAreNotWritten)
{
    ini->addRecentFile("/tmp/ok.dxf");
    // This is the newest entry, so it takes slot 0 and is written as Recent0= with nothing after
    // it.
    ini->addRecentFile("/tmp/a\n[CAD]\nSnapRange=99");
    ini->machineGenerator = "iso\r\n[Simulation]\r\nGridWidth=7";
    // A settled delay factor keeps the read below from calibrating.
    ini->delayFactor = 5;
    ASSERT_TRUE(ini->writeIniFile());
    const QByteArray written = writtenIni();
    EXPECT_TRUE(written.contains("\nRecent0=\nRecent1=/tmp/ok.dxf\n"));
    EXPECT_TRUE(written.contains("\nMachineGenerator=\n"));
    EXPECT_FALSE(written.contains("SnapRange=99"));
    EXPECT_FALSE(written.contains("GridWidth=7"));
    // Reading back shows that no injected key took effect: SnapRange and GridWidth keep their
    // defaults.
    ASSERT_TRUE(ini->readIniFile());
    EXPECT_EQ(ini->snapRange, 32);
    EXPECT_FLOAT_EQ(ini->gridWidth, 0.01f);
    EXPECT_EQ(ini->getRecentFile(0), QString(""));
    EXPECT_EQ(ini->getRecentFile(1), QString("/tmp/ok.dxf"));
}

// Browser, editor and NC paths are written under [Paths] and restored after reset, so the section
// name the writer uses is the one the reader looks for.
TEST_F(IniTest, PathKeysSurviveARestart)
{
    ini->browserPath = "/usr/bin/browser";
    ini->editorPath = "/usr/bin/editor";
    ini->ncPath = "/srv/nc";
    ASSERT_TRUE(ini->writeIniFile());
    const QByteArray written = writtenIni();
    EXPECT_TRUE(written.contains("\n[Paths]\nDxfPath="));
    EXPECT_FALSE(written.contains("[Path]\n"));
    ini->reset();
    ASSERT_TRUE(ini->readIniFile());
    EXPECT_EQ(ini->browserPath, QString("/usr/bin/browser"));
    EXPECT_EQ(ini->editorPath, QString("/usr/bin/editor"));
    EXPECT_EQ(ini->ncPath, QString("/srv/nc"));
}

TEST_F(IniTest, ReadsSectionsAndKeysAsTheFileGivesThem)
{
    // The expectations show that spaces round '=' are allowed, the last value of a key wins, an
    // integer with text after it reads as 0 while a float with a unit after it keeps its number, a
    // key without '=' reads as 0, the language letter is lower-cased, and SupportSubroutines
    // counts a non-zero number as true.
    ASSERT_TRUE(readIni("SnapRange=5\n" // before any section
                        "[cad]\nSnapRange=6\n" // lower-case header
                        "[CAD] more\nSnapRange=7\n" // text behind the header
                        "[Other]\nMarkSize=8\n" // unknown section
                        "[CAD]\n"
                        "MarkSize = 4\n"
                        "PreviewElements=12px\n"
                        "   SnapRange=20   \n"
                        "SnapRange=21\n" // the later value wins
                        "GridWidth=0.9\n" // key of another section
                        "[Simulation]\n"
                        "GridWidth=0.5mm\n"
                        "[Print]\n"
                        "PrintZeroSize\n" // no '=': 0.0
                        "[Language]\n"
                        "Language=D\n"
                        "[Recent]\n"
                        "Recent9=a\nRecent0=b\nRecent5=c\n"
                        "Recent1=\n"
                        "Recent2=d\nRecent3=e\nRecent4=f\nRecent6=g\nRecent7=h\nRecent8=i\n"
                        "Recent10=eleventh\n"
                        "[CAM]\nMachineGenerator= my gen \nSupportSubroutines=2\n"
                        "[Application]\nFontSize0 FontSize1=9\n")); // one line, two keys
    // 21 comes from the last SnapRange line in the file.
    EXPECT_EQ(ini->snapRange, 21);
    EXPECT_EQ(ini->markSize, 4);
    // 12px reads as 0, not as the default 100, so an integer with trailing text is not rejected.
    EXPECT_EQ(ini->previewElements, 0);
    EXPECT_FLOAT_EQ(ini->gridWidth, 0.5f);
    EXPECT_FLOAT_EQ(ini->printZeroSize, 0.0f);
    EXPECT_EQ(ini->language, 'd');
    // Recent lines fill the slots in file order, whatever number their key carries: Recent9=a
    // takes slot 0, the empty Recent1 takes slot 3, and Recent10, the eleventh line, finds no
    // slot.
    const QStringList expectedRecent = { "a", "b", "c", "", "d", "e", "f", "g", "h", "i" };
    for (int i = 0; i < VIni::RecentCount; ++i) {
        EXPECT_EQ(ini->getRecentFile(i), expectedRecent[i]) << i;
        EXPECT_FALSE(ini->getRecentFile(i).isNull()) << i;
    }
    // The value is trimmed at both ends and keeps its inner space.
    EXPECT_EQ(ini->machineGenerator, QString("my gen"));
    EXPECT_TRUE(ini->supportSubroutines);
    // Both keys of the line take its value.
    EXPECT_EQ(ini->fontSize[0], 9);
    EXPECT_EQ(ini->fontSize[1], 9);
    // 7 comes from the section that readIni appends.
    EXPECT_EQ(ini->delayFactor, 7);
}

// A value that names another key sets only its own key: a path into a folder called
// "DxfPath-tools" must not replace the DXF path on the next start.
TEST_F(IniTest, KeysAreMatchedOnlyBeforeTheEqualsSign)
{
    // File order matters: LanguageFile=x comes after Language=g, so 'x' is the last language read.
    ASSERT_TRUE(readIni("[Paths]\n"
                        "DxfPath=/home/drawings\n"
                        "EditorPath=/opt/DxfPath-tools/editor\n"
                        "BrowserPath=/usr/bin/NcPath\n"
                        "[CAD]\n"
                        "SnapRange=MarkSize\n"
                        "[Language]\n"
                        "Language=g\n"
                        "LanguageFile=x\n" // still a Language line by its key part
                        "[Recent]\n"
                        "Recent0=/drawings/Recent.dxf\n"
                        "Other=/drawings/Recent-copy.dxf\n"));
    EXPECT_EQ(ini->dxfPath, QString("/home/drawings"));
    EXPECT_EQ(ini->editorPath, QString("/opt/DxfPath-tools/editor"));
    EXPECT_EQ(ini->browserPath, QString("/usr/bin/NcPath"));
    // A value that names NcPath leaves the NC path alone.
    EXPECT_NE(ini->ncPath, QString("/usr/bin/NcPath"));
    // Only the untouched mark size is checked here, not what SnapRange received.
    EXPECT_NE(ini->markSize, 0); // untouched default
    EXPECT_EQ(ini->language, 'x');
    EXPECT_EQ(ini->getRecentFile(0), QString("/drawings/Recent.dxf"));
    // The Other line carries a value with Recent in it but a different key, so it does not fill
    // slot 1.
    EXPECT_EQ(ini->getRecentFile(1), QString(""));
}

TEST_F(IniTest, HostileFileReadsWithoutHarm)
{
    // Byte-order mark, CR LF line ends, a huge line, binary junk, numbers of every kind.
    QByteArray content = "\xEF\xBB\xBF[CAD]\r\nSnapRange=17\r\n";
    content += "[Simulation]\r\nGridWidth=" + QByteArray(5 * 1024 * 1024, '9') + "\r\n";
    content += "ArrowSize=4\r\n";
    // The explicit length keeps the NUL byte in the array; the line is then not read as
    // EndpointSize, which stays 2.
    content += QByteArray("Endpoint\0Size=3\r\n", 17);
    content += "DelayFactor=12\r\n";
    content += "BrokenContourTolerance=nan\r\n";
    content += "[DXF]\r\nDxfEllipseSegmentAngle=inf\r\nDxfSplineSegments=0x20\r\n";
    // Lone CR characters also end lines, so both print borders are read.
    content += "[Print]\rPrintBorderLeft=1e39\rPrintBorderTop=-1e-3\r";
    content += "[Recent]\nRecent0=" + QByteArray(100000, 'r') + "\n";
    content += "[Language]\nLanguage=\xC3\xA9\n";
    content += "[Application]\nFontSize1=99999999999999999999\nApplicationWindowWidth=2000000000\n";
    content += "[Paths]\nDxfPath=\n";
    // Invalid UTF-8, a NUL byte and an unterminated '[' at the very end must not stop the read or
    // make it fail.
    content += "\xFF\xFE\x00\x01garbage=\n[";
    writeIni(content);
    ASSERT_TRUE(ini->readIniFile());
    EXPECT_EQ(ini->snapRange, 17);
    // The huge line is cut: its first 16 digits are a valid, if odd, grid width.
    EXPECT_FLOAT_EQ(ini->gridWidth, 9999999999999999.0f);
    // Reading resumes on the line after the huge one.
    EXPECT_EQ(ini->arrowSize, 4);
    EXPECT_EQ(ini->endpointSize, 2);
    EXPECT_EQ(ini->delayFactor, 12);
    // nan reads as 0.0, not as the default 0.002, while inf for the ellipse angle falls back to 5.
    EXPECT_FLOAT_EQ(ini->brokenContourTolerance, 0.0f);
    EXPECT_FLOAT_EQ(ini->dxfEllipseSegmentAngle, 5.0f);
    // 0x20 is not taken as hexadecimal 32; the default 16 stays.
    EXPECT_EQ(ini->dxfSplineSegments, 16);
    // 1e39 lies beyond float range and gives 0.0, while a small negative print border is accepted.
    EXPECT_FLOAT_EQ(ini->printBorderLeft, 0.0f);
    EXPECT_FLOAT_EQ(ini->printBorderTop, -0.001f);
    // A recent path is cut to 1024 characters.
    EXPECT_EQ(ini->getRecentFile(0).size(), 1024);
    // A non-ASCII language letter keeps 'e'; an overflowing font size keeps 11, and a huge window
    // width becomes NotSet.
    EXPECT_EQ(ini->language, 'e');
    EXPECT_EQ(ini->fontSize[1], 11);
    EXPECT_EQ(ini->applicationWindowWidth, VIni::NotSet);
    // An empty DxfPath value is taken as empty and not replaced by the default folder.
    EXPECT_TRUE(ini->dxfPath.isEmpty());
}

// Names one bad value, gives the lines that carry it without a final newline, and checks that its
// field holds the default after reading.
struct RangeCase
{
    const char *name;
    const char *lines;
    std::function<bool(const VIni *)> isDefault;
};

TEST_F(IniTest, OutOfRangeValuesFallBackToTheirDefaults)
{
    const RangeCase cases[] = {
        { "grid width 0", "[Simulation]\nGridWidth=0",
          [](auto i) { return i->gridWidth == 0.01f; } },
        { "grid width negative", "[Simulation]\nGridWidth=-2",
          [](auto i) { return i->gridWidth == 0.01f; } },
        { "grid width not a number", "[Simulation]\nGridWidth=abc",
          [](auto i) { return i->gridWidth == 0.01f; } },
        { "tolerance negative", "[Simulation]\nBrokenContourTolerance=-0.1",
          [](auto i) { return i->brokenContourTolerance == 0.002f; } },
        { "font size 0", "[Application]\nFontSize0=0",
          [](auto i) { return i->fontSize[0] == 11; } },
        { "font size 201", "[Application]\nFontSize4=201",
          [](auto i) { return i->fontSize[4] == 11; } },
        { "print enhancement 0", "[Print]\nPrintEnhancement=0",
          [](auto i) { return i->printEnhancement == 5; } },
        { "print enhancement huge", "[Print]\nPrintEnhancement=2000000000",
          [](auto i) { return i->printEnhancement == 5; } },
        { "ellipse angle 0", "[DXF]\nDxfEllipseSegmentAngle=0",
          [](auto i) { return i->dxfEllipseSegmentAngle == 5.0f; } },
        { "ellipse angle negative", "[DXF]\nDxfEllipseSegmentAngle=-5",
          [](auto i) { return i->dxfEllipseSegmentAngle == 5.0f; } },
        { "spline segments 0", "[DXF]\nDxfSplineSegments=0",
          [](auto i) { return i->dxfSplineSegments == 16; } },
        { "spline segments huge", "[DXF]\nDxfSplineSegments=2000000000",
          [](auto i) { return i->dxfSplineSegments == 16; } },
        { "end-point size huge", "[Simulation]\nEndpointSize=2000000000",
          [](auto i) { return i->endpointSize == 2; } },
        { "mark size negative", "[CAD]\nMarkSize=-3", [](auto i) { return i->markSize == 2; } },
        { "arrow size huge", "[Simulation]\nArrowSize=100000",
          [](auto i) { return i->arrowSize == 3; } },
        { "language digit", "[Language]\nLanguage=1", [](auto i) { return i->language == 'e'; } },
        { "language empty", "[Language]\nLanguage=", [](auto i) { return i->language == 'e'; } },
        { "language without equals", "[Language]\nLanguage",
          [](auto i) { return i->language == 'e'; } },
        { "window width huge", "[Application]\nCamDialogWindowWidth=1000000",
          [](auto i) { return i->camDialogWindowWidth == VIni::NotSet; } },
        { "window x beyond the screen", "[Application]\nFontDialogWindowX=1000000",
          [](auto i) { return i->fontDialogWindowX == VIni::NotSet; } },
    };
    for (const RangeCase &c : cases) {
        // Reset before each case, so a value left from the previous case cannot make a check pass.
        ini->reset();
        // readIni appends the settled delay factor after the lines, so calibration does not run in
        // any case.
        ASSERT_TRUE(readIni(c.lines)) << c.name;
        EXPECT_TRUE(c.isDefault(ini)) << c.name;
    }
}

// Written without readIni's settled value, so the out-of-range factor itself forces a new
// calibration, whose result must lie between 1 and 810000.
TEST_F(IniTest, DelayFactorOutOfRangeIsCalibratedAgain)
{
    writeIni("[Simulation]\nDelayFactor=20000000\n");
    ASSERT_TRUE(ini->readIniFile());
    EXPECT_GE(ini->delayFactor, 1);
    EXPECT_LE(ini->delayFactor, 810000);
}

TEST(VIniCalibration, DelayFactorFromElapsedTime)
{
    // 300 ms between the two readings gives 2700; equal readings give 1000, and a single
    // millisecond gives the largest factor, 810000.
    EXPECT_EQ(VIni::delayFactorForElapsed(1000, 1300), 2700);
    EXPECT_EQ(VIni::delayFactorForElapsed(1000, 1000), 1000);
    // Across midnight: 200 ms before it to 100 ms after it.
    EXPECT_EQ(VIni::delayFactorForElapsed(86400000 - 200, 100), 2700);
    EXPECT_EQ(VIni::delayFactorForElapsed(0, 1), 810000);
}

TEST_F(IniTest, RecentFileList)
{
    // The first add fills slot 0; every other slot stays an empty string.
    ini->addRecentFile("a.dxf");
    EXPECT_EQ(ini->getRecentFile(0), QString("a.dxf"));
    for (int i = 1; i < VIni::RecentCount; ++i)
        EXPECT_EQ(ini->getRecentFile(i), QString(""));

    ini->clearRecentFiles();
    for (const char *name : { "C", "B", "A" })
        ini->addRecentFile(name);
    // Adding an entry already in the list moves it to the front and closes its old gap: adding C,
    // B, A gives A, B, C, and adding B again gives B, A, C.
    ini->addRecentFile("B");
    EXPECT_EQ(ini->getRecentFile(0), QString("B"));
    EXPECT_EQ(ini->getRecentFile(1), QString("A"));
    EXPECT_EQ(ini->getRecentFile(2), QString("C"));
    EXPECT_EQ(ini->getRecentFile(3), QString(""));

    // Adding the newest entry again changes nothing.
    ini->addRecentFile("B");
    EXPECT_EQ(ini->getRecentFile(1), QString("A"));

    // An eleventh path drops the oldest; a null name is ignored.
    ini->clearRecentFiles();
    // Eleven adds keep the newest ten, f10 down to f1; f0 falls off the end.
    for (int i = 0; i < 11; ++i)
        ini->addRecentFile(QString("f%1").arg(i));
    EXPECT_EQ(ini->getRecentFile(0), QString("f10"));
    EXPECT_EQ(ini->getRecentFile(9), QString("f1"));
    // A null name leaves the list as it was.
    ini->addRecentFile(QString());
    EXPECT_EQ(ini->getRecentFile(0), QString("f10"));

    // Indexes outside 0 to RecentCount - 1 give a null string, so callers can tell them apart from
    // empty slots.
    EXPECT_TRUE(ini->getRecentFile(10).isNull());
    EXPECT_TRUE(ini->getRecentFile(-1).isNull());
}

TEST_F(IniTest, RecentFileDuplicatesFromAHandEditedFile)
{
    ASSERT_TRUE(readIni("[Recent]\nRecent0=x\nRecent1=y\nRecent2=x\nRecent3=x\n"
                        "Recent4=z\nRecent5=\nRecent6=\nRecent7=\nRecent8=\nRecent9=last\n"));
    // Every copy of x is removed and the rest move up in order, empty slots included, before x
    // goes to the front: x, y, x, x, z, four empties, last becomes x, y, z, four empties, last,
    // and two empties fill the end.
    ini->addRecentFile("x");
    const QStringList expected = { "x", "y", "z", "", "", "", "", "last", "", "" };
    for (int i = 0; i < VIni::RecentCount; ++i)
        EXPECT_EQ(ini->getRecentFile(i), expected[i]) << i;
}

TEST_F(IniTest, ProgramFolderPaths)
{
    // A trailing slash is dropped, so every derived path has exactly one separator after the
    // folder.
    ini->setProgramFolder("/opt/prog/");
    EXPECT_EQ(ini->programFolder, QString("/opt/prog"));
    EXPECT_EQ(ini->getMachineGeneratorPath("iso"), QString("/opt/prog/machines/iso.vmg"));
    // An empty generator name still builds a path, to a file named .vmg, while a null name gives a
    // null path.
    EXPECT_EQ(ini->getMachineGeneratorPath(""), QString("/opt/prog/machines/.vmg"));
    EXPECT_TRUE(ini->getMachineGeneratorPath(QString()).isNull());
    EXPECT_EQ(ini->iniFilePath(), QString("/opt/prog/quorrl.ini"));
    EXPECT_EQ(ini->languageFilePath(), QString("/opt/prog/language.vlg"));
    EXPECT_EQ(ini->fontsFolder(), QString("/opt/prog/fonts"));
    EXPECT_EQ(ini->machinesFolder(), QString("/opt/prog/machines"));
    // programForExtension gives an empty string for .html here.
    EXPECT_TRUE(VIni::programForExtension(".html").isEmpty());
}

} // namespace
