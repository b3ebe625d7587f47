#ifndef VINI_H
#define VINI_H

#include <QString>

// The settings singleton: every user setting of quorrl.ini, the numbered language texts of
// language.vlg, the recent-file list and the program folder. Settings are public fields that
// the program reads and changes directly; the file is read once at start and written at exit.
class VIni
{
public:
    static constexpr int TextCount = 1024;
    static constexpr int RecentCount = 10;
    static constexpr int FontSizeCount = 5;
    // Window position or size field that means "not set".
    static constexpr int NotSet = -100;

    // The singleton, created on the first call; never null.
    static VIni *instance();

    // --- settings file (quorrl.ini) ---
    // Sets every default, reads the file and calibrates the simulation delay when needed.
    // False when the file cannot be opened (the defaults stay).
    bool readIniFile();
    // Checks the window geometry and writes the file; false, with the system's reason in
    // *reason, when it could not be written completely (the previous file is then kept).
    bool writeIniFile(QString *reason = nullptr);
    // Resets implausible window positions and sizes to NotSet.
    void checkWindowGeometry();
    // Sets every setting to its default (the first step of reading); texts and recent files
    // are not touched.
    void setDefaults();
    // Defaults, no language texts and a cleared recent list: a fresh object as after start.
    void reset();
    // The program that opens files of the given extension; there is no such look-up here.
    static QString programForExtension(const QString &extension);
    // Delay factor for a calibration that ran from startMs to endMs (times of day in
    // milliseconds; an end before the start crossed midnight).
    static int delayFactorForElapsed(int startMs, int endMs);

    // --- program folder and paths ---
    // Sets the program folder (absolute, without a trailing '/').
    void setProgramFolder(const QString &folder);
    QString iniFilePath() const; // folder + "/quorrl.ini"
    QString languageFilePath() const; // folder + "/language.vlg"
    QString machinesFolder() const; // folder + "/machines"
    QString fontsFolder() const; // folder + "/fonts"
    // folder + "/machines/" + name + ".vmg"; a null string for a null name.
    QString getMachineGeneratorPath(const QString &name) const;

    // --- language texts (language.vlg) ---
    // Fills the text table with the lines of the current language; false when the file
    // cannot be opened (the table is then left as it was).
    bool loadLanguage();
    // Text n; never null: an absent text and any n outside 0..1023 give "".
    QString getText(int n) const;

    // --- recent files ---
    void clearRecentFiles();
    // Puts name first, drops an older copy of it and the oldest entry; a null name is ignored.
    void addRecentFile(const QString &name);
    // Entry i (an empty string when empty); a null string for i outside 0..9.
    QString getRecentFile(int i) const;

    // --- settings (quorrl.ini keys in brackets) ---
    char language; // [Language] Language, lower case
    int fontSize[FontSizeCount]; // [Application] FontSize0..FontSize4
    int screenWidth; // desktop size in pixels, taken with the defaults
    int screenHeight;
    int applicationWindowX; // [Application] ApplicationWindowX ..
    int applicationWindowY;
    int applicationWindowWidth;
    int applicationWindowHeight;
    int camDialogWindowX; // [Application] CamDialogWindowX ..
    int camDialogWindowY;
    int camDialogWindowWidth;
    int camDialogWindowHeight;
    int fontDialogWindowX; // [Application] FontDialogWindowX ..
    int fontDialogWindowY;
    int fontDialogWindowWidth;
    int fontDialogWindowHeight;
    int previewElements; // [CAD] PreviewElements
    int snapRange; // [CAD] SnapRange (pixels)
    int endpointSize; // [Simulation] EndpointSize
    int markSize; // [CAD] MarkSize
    int arrowSize; // [Simulation] ArrowSize
    float gridWidth; // [Simulation] GridWidth (> 0)
    int dxfSplineSegments; // [DXF] DxfSplineSegments
    float dxfEllipseSegmentAngle; // [DXF] DxfEllipseSegmentAngle (degrees, > 0)
    float brokenContourTolerance; // [Simulation] BrokenContourTolerance (>= 0)
    int delayFactor; // [Simulation] DelayFactor (0 = calibrate at start)
    bool supportSubroutines; // [CAM] SupportSubroutines
    QString machineGenerator; // [CAM] MachineGenerator
    float printBorderLeft; // [Print] PrintBorderLeft ..
    float printBorderTop;
    float printBorderRight;
    float printBorderBottom;
    float printZeroSize; // [Print] PrintZeroSize
    int printEnhancement; // [Print] PrintEnhancement (>= 1)
    QString programFolder; // absolute, no trailing '/'
    QString dxfPath; // [Paths] DxfPath, PltPath, GerPath, TxtPath, NcPath
    QString pltPath;
    QString gerPath;
    QString txtPath;
    QString ncPath;
    QString browserPath; // [Paths] BrowserPath
    QString editorPath; // [Paths] EditorPath
    bool logFile; // [Log] LogFile

private:
    VIni();
    VIni(const VIni &) = delete;
    VIni &operator=(const VIni &) = delete;

    void readScreenSize();
    void applyLine(const QString &section, const QString &line, int &recentCount);
    void fallBackOnBadValues();
    void calibrateDelay();

    QString recentFiles[RecentCount];
    QString texts[TextCount];
};

#endif // VINI_H
