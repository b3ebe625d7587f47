/*
 * Keeps the program's settings in a sectioned key=value text file and fills the VIni fields from
 * it. readIniFile first sets every field to its default, then reads the file line by line: a line
 * starting with '[' chooses the section, and applyLine matches the other lines of known sections
 * against the keyedSettings table, whose typed field pointers are written through std::visit.
 * After reading, fallBackOnBadValues replaces out-of-range values and checkWindowGeometry marks
 * implausible window positions and sizes as NotSet. writeIniFile walks the same table to write the
 * file back, so a setting added to the table is both read and written.
 */
#include "core/vini.h"
#include "core/vsavefile.h"
#include "core/vstring.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTime>

#include <type_traits>
#include <variant>
#include <vector>

namespace {

// Longest line taken from the settings file; longer lines are cut there.
constexpr qsizetype IniLineLength = 4096;

// Minimum sizes of the three windows, also the bounds of the geometry check.
constexpr int MainWindowWidth = 600;
constexpr int MainWindowHeight = 400;
constexpr int CamDialogWidth = 655;
constexpr int CamDialogHeight = 430;
constexpr int FontDialogWidth = 500;
constexpr int FontDialogHeight = 350;
// Larger window sizes are taken for damage: no screen is that big.
constexpr int MaxWindowSize = 16384;

// Number of event-processing rounds that the delay calibration times.
constexpr int CalibrationRounds = 30000;
// delayFactorForElapsed divides this by the elapsed milliseconds of the calibration rounds.
constexpr double CalibrationScale = 810000.0;
// Clock readings are milliseconds since midnight; a day is added when a reading wraps past
// midnight.
constexpr int MillisecondsPerDay = 86400000;

// Bounds of the settings whose values are checked after reading.
constexpr int MinFontSize = 1;
constexpr int MaxFontSize = 200;
constexpr int MaxDelayFactor = 10000000;
constexpr int MaxPrintEnhancement = 1000;
constexpr int MaxSplineSegments = 10000;
constexpr int MaxMarkSize = 1000;

// Defaults.
constexpr char DefaultLanguage = 'e';
constexpr int DefaultFontSize = 11;
constexpr float DefaultGridWidth = 0.01f;
constexpr int DefaultSplineSegments = 16;
constexpr float DefaultEllipseSegmentAngle = 5.0f;
constexpr float DefaultBrokenContourTolerance = 0.002f;
constexpr int DefaultDelayFactor = 0;
constexpr int DefaultPrintEnhancement = 5;
constexpr int DefaultEndpointSize = 2;
constexpr int DefaultMarkSize = 2;
constexpr int DefaultArrowSize = 3;

const char *const ProductName = "Quorrel";

using FieldRef = std::variant<int *, float *, bool *, QString *>;

// One row of the settings table: the heading it lives under, its key as written in the file, and a
// typed pointer to the VIni field that the key reads and writes.
struct Setting
{
    const char *section;
    const char *key;
    FieldRef field;
};

// Only lines under these headings are applied; lines under any other heading, and the lines before
// the first heading, are skipped by readIniFile.
const char *const Sections[]
    = { "[Log]",        "[Language]", "[Recent]", "[Application]", "[CAD]",
        "[Simulation]", "[DXF]",      "[CAM]",    "[Print]",       "[Paths]" };

// Compares with the whole trimmed heading line, so a heading such as "[CAD] extra" counts as
// unknown.
bool isKnownSection(const QString &section)
{
    for (const char *name : Sections) {
        if (section == QLatin1String(name))
            return true;
    }
    return false;
}

// A value for one line of the file: a text that holds a line break would break the file.
QString singleLine(const QString &text)
{
    // A null string makes the written line "key=" with nothing after it, so the file keeps one
    // setting per line.
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return QString();
    return text;
}

// The number as printf's "%g" writes it: 6 significant digits, the shorter form.
QByteArray formatFloat(float value)
{
    // 0.01f is written as 0.01 and 25.0f as 25; digits past the sixth are dropped, so a value read
    // back may differ from the stored float in its last bits.
    return QByteArray::number(double(value), 'g', 6);
}

// (total - size) / 2 with the fraction dropped toward zero, as C's integer division does.
int centred(int total, int size)
{
    // Example: a 1920 pixel wide desktop and the 600 wide main window give 660; a window wider
    // than the desktop gives a negative position, such as (600 - 655) / 2 = -27.
    return (total - size) / 2;
}

} // namespace

// Every keyed setting, in the order of the file; Language and Recent are handled apart.
static std::vector<Setting> keyedSettings(VIni &ini)
{
    // Built anew on each call with pointers into the given ini, so the pointers hold only while
    // that object lives. Both applyLine, once per line, and writeIniFile call it.
    return {
        { "[Log]", "LogFile", &ini.logFile },
        { "[Application]", "FontSize0", &ini.fontSize[0] },
        { "[Application]", "FontSize1", &ini.fontSize[1] },
        { "[Application]", "FontSize2", &ini.fontSize[2] },
        { "[Application]", "FontSize3", &ini.fontSize[3] },
        { "[Application]", "FontSize4", &ini.fontSize[4] },
        { "[Application]", "ApplicationWindowX", &ini.applicationWindowX },
        { "[Application]", "ApplicationWindowY", &ini.applicationWindowY },
        { "[Application]", "ApplicationWindowWidth", &ini.applicationWindowWidth },
        { "[Application]", "ApplicationWindowHeight", &ini.applicationWindowHeight },
        { "[Application]", "CamDialogWindowX", &ini.camDialogWindowX },
        { "[Application]", "CamDialogWindowY", &ini.camDialogWindowY },
        { "[Application]", "CamDialogWindowWidth", &ini.camDialogWindowWidth },
        { "[Application]", "CamDialogWindowHeight", &ini.camDialogWindowHeight },
        { "[Application]", "FontDialogWindowX", &ini.fontDialogWindowX },
        { "[Application]", "FontDialogWindowY", &ini.fontDialogWindowY },
        { "[Application]", "FontDialogWindowWidth", &ini.fontDialogWindowWidth },
        { "[Application]", "FontDialogWindowHeight", &ini.fontDialogWindowHeight },
        { "[CAD]", "PreviewElements", &ini.previewElements },
        { "[CAD]", "SnapRange", &ini.snapRange },
        { "[CAD]", "MarkSize", &ini.markSize },
        { "[Simulation]", "EndpointSize", &ini.endpointSize },
        { "[Simulation]", "ArrowSize", &ini.arrowSize },
        { "[Simulation]", "BrokenContourTolerance", &ini.brokenContourTolerance },
        { "[Simulation]", "DelayFactor", &ini.delayFactor },
        { "[Simulation]", "GridWidth", &ini.gridWidth },
        { "[DXF]", "DxfSplineSegments", &ini.dxfSplineSegments },
        { "[DXF]", "DxfEllipseSegmentAngle", &ini.dxfEllipseSegmentAngle },
        { "[CAM]", "MachineGenerator", &ini.machineGenerator },
        { "[CAM]", "SupportSubroutines", &ini.supportSubroutines },
        { "[Print]", "PrintBorderLeft", &ini.printBorderLeft },
        { "[Print]", "PrintBorderTop", &ini.printBorderTop },
        { "[Print]", "PrintBorderRight", &ini.printBorderRight },
        { "[Print]", "PrintBorderBottom", &ini.printBorderBottom },
        { "[Print]", "PrintZeroSize", &ini.printZeroSize },
        { "[Print]", "PrintEnhancement", &ini.printEnhancement },
        { "[Paths]", "DxfPath", &ini.dxfPath },
        { "[Paths]", "PltPath", &ini.pltPath },
        { "[Paths]", "GerPath", &ini.gerPath },
        { "[Paths]", "TxtPath", &ini.txtPath },
        { "[Paths]", "NcPath", &ini.ncPath },
        { "[Paths]", "BrowserPath", &ini.browserPath },
        { "[Paths]", "EditorPath", &ini.editorPath },
    };
}

void VIni::readScreenSize()
{
    // The whole desktop; without a screen (no GUI application) a small desktop is assumed.
    screenWidth = 800;
    screenHeight = 600;
    // The cast tests that the application is a GUI one, which QGuiApplication::primaryScreen
    // needs; a plain core application keeps 800 by 600.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            // The virtual geometry spans all screens of the virtual desktop, so two screens side
            // by side give one wide desktop.
            const QRect desktop = screen->virtualGeometry();
            // An empty geometry is ignored and the 800 by 600 fallback stays.
            if (desktop.width() > 0 && desktop.height() > 0) {
                screenWidth = desktop.width();
                screenHeight = desktop.height();
            }
        }
    }
}

void VIni::setDefaults()
{
    language = DefaultLanguage;
    for (int &size : fontSize)
        size = DefaultFontSize;
    // Must run before the window positions below, which centre each window on the screen size it
    // sets.
    readScreenSize();
    applicationWindowWidth = MainWindowWidth;
    applicationWindowHeight = MainWindowHeight;
    applicationWindowX = centred(screenWidth, MainWindowWidth);
    applicationWindowY = centred(screenHeight, MainWindowHeight);
    camDialogWindowWidth = CamDialogWidth;
    camDialogWindowHeight = CamDialogHeight;
    camDialogWindowX = centred(screenWidth, CamDialogWidth);
    camDialogWindowY = centred(screenHeight, CamDialogHeight);
    fontDialogWindowWidth = FontDialogWidth;
    fontDialogWindowHeight = FontDialogHeight;
    fontDialogWindowX = centred(screenWidth, FontDialogWidth);
    fontDialogWindowY = centred(screenHeight, FontDialogHeight);
    machineGenerator = QStringLiteral("iso");
    previewElements = 100;
    snapRange = 32;
    markSize = DefaultMarkSize;
    endpointSize = DefaultEndpointSize;
    arrowSize = DefaultArrowSize;
    gridWidth = DefaultGridWidth;
    dxfSplineSegments = DefaultSplineSegments;
    dxfEllipseSegmentAngle = DefaultEllipseSegmentAngle;
    brokenContourTolerance = DefaultBrokenContourTolerance;
    delayFactor = DefaultDelayFactor;
    supportSubroutines = false;
    printBorderLeft = 25.0f;
    printBorderTop = 15.0f;
    printBorderRight = 15.0f;
    printBorderBottom = 15.0f;
    printZeroSize = 5.0f;
    printEnhancement = DefaultPrintEnhancement;
    // The data folders are built from programFolder as it is when this runs; an empty
    // programFolder gives paths such as "/data/dxf".
    dxfPath = programFolder + QLatin1String("/data/dxf");
    pltPath = programFolder + QLatin1String("/data/plt");
    gerPath = programFolder + QLatin1String("/data/ger");
    txtPath = programFolder + QLatin1String("/data/txt");
    ncPath = programFolder + QLatin1String("/data/nc");
    browserPath = QStringLiteral("");
    editorPath = QStringLiteral("");
    logFile = false;
}

QString VIni::programForExtension(const QString &)
{
    return QString();
}

void VIni::applyLine(const QString &section, const QString &line, int &recentCount)
{
    // Keys are looked for only before the first '=': a value that happens to hold another
    // key's name (a path such as /opt/DxfPath-tools) must not set that key.
    const QStringView keyPart = QStringView(line).left(line.indexOf(QLatin1Char('=')));
    // The language takes one character, lowered; fallBackOnBadValues later replaces anything
    // outside a to z with the default.
    if (section == QLatin1String("[Language]")) {
        if (keyPart.contains(QLatin1String("Language")))
            language = char(QChar::toLower(uchar(getCharValue(line))));
        return;
    }
    if (section == QLatin1String("[Recent]")) {
        // Slots fill in file order; the number behind "Recent" is not looked at.
        if (keyPart.contains(QLatin1String("Recent")) && recentCount < RecentCount) {
            const QString value = getStringValue(line);
            // A null value is stored as an empty string, so each filled slot holds a non-null
            // string.
            recentFiles[recentCount++] = value.isNull() ? QStringLiteral("") : value;
        }
        return;
    }
    // Keys are matched as substrings of the key part while the section must match exactly, so a
    // key part such as "PrintBorderLeftOld" still sets PrintBorderLeft.
    for (const Setting &setting : keyedSettings(*this)) {
        if (section != QLatin1String(setting.section)
            || !keyPart.contains(QLatin1String(setting.key)))
            continue;
        // One line may set several keys: every key it names takes the value.
        std::visit(
            [&line](auto *field) {
                using Field = std::remove_pointer_t<decltype(field)>;
                // The field's type picks the reader; a bool field takes any nonzero integer as
                // true.
                if constexpr (std::is_same_v<Field, int>)
                    *field = getIntValue(line);
                else if constexpr (std::is_same_v<Field, float>)
                    *field = getFloatValue(line);
                else if constexpr (std::is_same_v<Field, bool>)
                    *field = getIntValue(line) != 0;
                else
                    *field = getStringValue(line);
            },
            setting.field);
    }
}

void VIni::fallBackOnBadValues()
{
    // A value out of its sane range is taken for damage and replaced by the default.
    if (language < 'a' || language > 'z')
        language = DefaultLanguage;
    for (int &size : fontSize) {
        if (size < MinFontSize || size > MaxFontSize)
            size = DefaultFontSize;
    }
    // Written as negated comparisons so that NaN, for which every comparison is false, also falls
    // back to the default.
    if (!(gridWidth > 0.0f))
        gridWidth = DefaultGridWidth;
    // A tolerance of 0 is kept; only negative or NaN tolerances are replaced.
    if (!(brokenContourTolerance >= 0.0f))
        brokenContourTolerance = DefaultBrokenContourTolerance;
    // Resetting to the default of 0 makes readIniFile measure the delay afresh.
    if (delayFactor < 0 || delayFactor > MaxDelayFactor)
        delayFactor = DefaultDelayFactor;
    if (printEnhancement < 1 || printEnhancement > MaxPrintEnhancement)
        printEnhancement = DefaultPrintEnhancement;
    if (!(dxfEllipseSegmentAngle > 0.0f))
        dxfEllipseSegmentAngle = DefaultEllipseSegmentAngle;
    if (dxfSplineSegments < 1 || dxfSplineSegments > MaxSplineSegments)
        dxfSplineSegments = DefaultSplineSegments;
    // Mark sizes go into pixel arithmetic.
    if (endpointSize < 0 || endpointSize > MaxMarkSize)
        endpointSize = DefaultEndpointSize;
    if (markSize < 0 || markSize > MaxMarkSize)
        markSize = DefaultMarkSize;
    if (arrowSize < 0 || arrowSize > MaxMarkSize)
        arrowSize = DefaultArrowSize;
    // Windows are never placed or sized from implausible values.
    checkWindowGeometry();
}

int VIni::delayFactorForElapsed(int startMs, int endMs)
{
    // Example: start 86,399,500 and end 300 cross midnight; end becomes 86,400,300, elapsed is 800
    // and the factor 810000 / 800 = 1012.5, truncated to 1012.
    qint64 end = endMs;
    if (end < startMs)
        end += MillisecondsPerDay; // the calibration ran across midnight
    const qint64 elapsed = end - startMs;
    // A reading that did not move gives 1000 instead of dividing by zero.
    if (elapsed <= 0)
        return 1000;
    return int(CalibrationScale * (1.0 / double(elapsed)));
}

void VIni::calibrateDelay()
{
    const int start = QTime::currentTime().msecsSinceStartOfDay();
    // Without an application object there are no events to process, so the rounds are skipped and
    // the elapsed time comes out near zero.
    if (QCoreApplication::instance()) {
        for (int i = 0; i < CalibrationRounds; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    delayFactor = delayFactorForElapsed(start, QTime::currentTime().msecsSinceStartOfDay());
}

bool VIni::readIniFile()
{
    // Defaults first: every key missing from the file, and every field when the file cannot be
    // opened, keeps its default.
    setDefaults();
    QFile file(iniFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        // The very first start: the simulation's speed slider needs the delay measured.
        calibrateDelay();
        // False means no file was read; the fields hold the defaults and a measured delay factor.
        return false;
    }
    QString section;
    int recentCount = 0;
    QByteArray raw;
    while (readTextLine(file, raw, IniLineLength)) {
        // Trimmed, so indented headings and keys are recognized, and isKnownSection compares the
        // heading as the whole line.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // An unknown heading is kept as well, so its lines are skipped until the next known
            // heading.
            section = line;
            continue;
        }
        if (isKnownSection(section))
            applyLine(section, line, recentCount);
    }
    file.close();
    // Runs once after the whole file, so each value is checked whatever order its key came in.
    fallBackOnBadValues();

    if (browserPath.isEmpty()) {
        browserPath = programForExtension(QStringLiteral(".html"));
        if (browserPath.isEmpty())
            browserPath = programForExtension(QStringLiteral(".htm"));
    }
    if (editorPath.isEmpty())
        editorPath = programForExtension(QStringLiteral(".txt"));
    // A file without DelayFactor, with 0, or with a value reset to 0 by fallBackOnBadValues
    // triggers the measurement.
    if (delayFactor == 0)
        calibrateDelay();
    return true;
}

void VIni::checkWindowGeometry()
{
    // One window's four fields and the minimum size that bounds them.
    struct Window
    {
        int *x, *y, *width, *height;
        int minWidth, minHeight;
    };
    const Window windows[] = {
        { &applicationWindowX, &applicationWindowY, &applicationWindowWidth,
          &applicationWindowHeight, MainWindowWidth, MainWindowHeight },
        { &camDialogWindowX, &camDialogWindowY, &camDialogWindowWidth, &camDialogWindowHeight,
          CamDialogWidth, CamDialogHeight },
        { &fontDialogWindowX, &fontDialogWindowY, &fontDialogWindowWidth, &fontDialogWindowHeight,
          FontDialogWidth, FontDialogHeight },
    };
    // Example on a 1920 wide desktop: the main window's x is kept from -10 to 1320 (1920 - 600);
    // -11 or 1321 becomes NotSet. Each field is checked on its own, so a good position survives a
    // reset size.
    for (const Window &w : windows) {
        // Compared in 64 bits: the screen size minus a window size cannot overflow there.
        if (*w.x < -10 || qint64(*w.x) > qint64(screenWidth) - w.minWidth)
            *w.x = NotSet;
        if (*w.y < -10 || qint64(*w.y) > qint64(screenHeight) - w.minHeight)
            *w.y = NotSet;
        if (*w.width < w.minWidth || *w.width > MaxWindowSize)
            *w.width = NotSet;
        if (*w.height < w.minHeight || *w.height > MaxWindowSize)
            *w.height = NotSet;
    }
}

bool VIni::writeIniFile(QString *reason)
{
    // Checked first so that only geometry that would pass on the next read is written.
    checkWindowGeometry();
    QByteArray out;
    const auto line = [&out](const QByteArray &text) {
        out += text;
        out += '\n';
    };
    line(QByteArray("This file is generated automatically by ") + ProductName + '.');
    line(QByteArray("Do only modify if ") + ProductName + " is not running!");
    line("Otherwise you will loose your changes.");

    line("");
    line("[Log]");
    // The Log section is written here, ahead of the fixed Language and Recent sections, and
    // skipped in the loop below.
    line("LogFile=" + QByteArray::number(logFile ? 1 : 0));
    line("");
    line("[Language]");
    // The language goes out as one raw byte after the equals sign.
    line(QByteArray("Language=") + language);
    line("");
    line("[Recent]");
    // Every slot is written, empty ones as "RecentN=", so the file always holds RecentCount Recent
    // lines, and reading them back fills the slots in the same order.
    for (int i = 0; i < RecentCount; ++i)
        line("Recent" + QByteArray::number(i) + '=' + singleLine(recentFiles[i]).toUtf8());

    const char *currentSection = nullptr;
    for (const Setting &setting : keyedSettings(*this)) {
        if (qstrcmp(setting.section, "[Log]") == 0)
            continue;
        // A heading is written when the section differs from the previous entry's, so the entries
        // of one section must stay adjacent in keyedSettings or the heading appears twice.
        if (!currentSection || qstrcmp(currentSection, setting.section) != 0) {
            currentSection = setting.section;
            line("");
            line(setting.section);
        }
        const QByteArray value = std::visit(
            [](auto *field) -> QByteArray {
                using Field = std::remove_pointer_t<decltype(field)>;
                if constexpr (std::is_same_v<Field, int>)
                    return QByteArray::number(*field);
                else if constexpr (std::is_same_v<Field, float>)
                    return formatFloat(*field);
                else if constexpr (std::is_same_v<Field, bool>)
                    return QByteArray::number(*field ? 1 : 0);
                else
                    return singleLine(*field).toUtf8();
            },
            setting.field);
        line(QByteArray(setting.key) + '=' + value);
    }
    // The end marker is the last text, with no line break after it.
    out += "//EOF";

    // The whole text goes to VSaveFile::write in one call; its result and the reason it sets are
    // passed on to the caller.
    return VSaveFile::write(iniFilePath(), out, reason);
}
