#ifndef VNCREADER_H
#define VNCREADER_H

#include "core/vmath.h"
#include "files/vncframe.h"
#include "files/vncwords.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

class VDrawing;
class VFileNc;

// The blocks of an NC program read as the machine runs them into a drawing: the tool path
// as lines, arcs, circles and rapid marks in the machine's coordinates, one layer per height
// of the tool. The driver is vfilencread.cpp; the frame, heights, cycles and arcs are in
// vncreader.cpp.

// The first place of each word letter in one block, and where the block ends.
struct VNcBlock
{
    const char *begin = nullptr;
    const char *end = nullptr;
    const char *firstG = nullptr;
    const char *m = nullptr;
    const char *x = nullptr;
    const char *y = nullptr;
    const char *i = nullptr;
    const char *j = nullptr;
    const char *r = nullptr;
    const char *z = nullptr;
    const char *k = nullptr;
    const char *l = nullptr;
    const char *n = nullptr;
    // The P word; a P inside a Z word's parameter ("Z=P3") is none.
    const char *p = nullptr;
    // Polar words: '@' a radius, '^' an angle.
    int polar = 0;

    void scan(const char *line);
};

class VNcReader
{
public:
    VNcReader(VFileNc &file, VDrawing *target)
        : nc(file)
        , graphic(target)
    {
    }

    // False when the program was cut off because it would not end.
    bool run();
    // How often the program asked for what this reader does not follow, by kind
    // (NotFollowed).
    int notFollowed(int kind) const { return skipped[size_t(kind)]; }
    // How often a word of the letter was dropped for a value out of range.
    int outOfRange(char letter) const { return dropped[size_t(letter - 'A')]; }
    // Whether any part of the program gave its lengths in inches.
    bool usedInches() const { return inchesSeen; }
    // Whether arcs outside the XY plane were drawn as their projection into it.
    bool flattenedMoves() const { return flattened; }
    // What the reader met and named beyond NotFollowed (Named), how often, and the text of
    // the first block of the kind (blanks taken out).
    enum Named { ArcsWithoutCentre, ArcsEndingOffCircle, CyclesWithoutDepth, NamedKinds };
    int named(int kind) const { return namedCount[size_t(kind)]; }
    QString firstNamed(int kind) const { return namedFirst[size_t(kind)]; }
    // The subroutine definition the program never ends ("100", "<CUT>"; empty when every
    // one ends), and how many blocks after it were left unread.
    QString unendedSubroutine() const { return unended; }
    int unreadBlocks() const { return unread; }

private:
    // Every element carries the step the load closes: one undo takes the whole program away.
    static constexpr bool Stamp = true;
    // Longest Z text that names a layer.
    static constexpr int MaxZText = 14;
    // Millimetres in an inch: after G20 lengths are inches, after G21 millimetres again.
    static constexpr double MillimetresPerInch = 25.4;
    // Heights that name layers are told apart to a millionth of a millimetre (far below any
    // written step, far above a double's noise at 1e9), and named with four decimals.
    static constexpr double HeightSteps = 1e6;
    static constexpr int HeightDecimals = 4;
    // An arc's turns beyond the first are drawn as whole circles, this many at most.
    static constexpr int MaxDrawnTurns = 100;
    // Holes a drilling block repeats (L) beyond this many are named, not drilled.
    static constexpr int MaxCycleRepeats = 10000;
    // An arc's end may lie off the circle about its centre through its start by this much
    // (mm), or by this part of the radius, before the block is named: the machine takes such
    // an end as on the circle, since the written centre is rounded as the end is.
    static constexpr double OffCircleDistance = 0.02;
    static constexpr double OffCirclePart = 0.001;
    // A run of short steps is drawn as one line while every step lies this near it (mm): half
    // the one-point tolerance, so that a corner the steps turn is drawn where it is.
    static constexpr double RunTolerance = VTolerance / 2;
    // An arc whose end lies this near its start (in mm) is a whole circle: the ends the
    // program wrote are one point; the doubles they became differ by far less than a written
    // step.
    static constexpr double SameEnd = 1e-6;
    enum Offset { NoOffset, OffsetOff, OffsetLeft, OffsetRight };
    // Words of group 0 that take the block's axis words for themselves.
    enum NonModal { Plain, Home28, Home30, SetOrigin, ShiftHere, SetShift };
    // Motion modes beyond the G numbers: the splines, which are not followed.
    static constexpr int CubicSpline = 500, QuadraticSpline = 501, Nurbs = 502;
    // The axis words of a block in millimetres of the program's frame, as given.
    struct AxisWords
    {
        std::array<double, VNcFrame::AxisCount> value {};
        std::array<bool, VNcFrame::AxisCount> given {};
        std::array<bool, VNcFrame::AxisCount> relative {};
        bool any() const { return given[0] || given[1] || given[2]; }
    };

    // Angle of the vector in degrees, [0, 360).
    static double angleOf(double dx, double dy);
    // The centre of an arc of radius r from (a0, b0) to (a1, b1) in a plane's first and
    // second axes. Clockwise short arcs (G2) and counter-clockwise long ones (G13) have it on
    // the right of the chord; a negative r puts it across the chord (the long way round).
    static void centreFromRadius(double a0, double b0, double a1, double b1, double r,
                                 bool rightOfChord, double &ca, double &cb);
    static bool isDrillingCycle(int code);
    static bool isSpline(int code) { return code >= CubicSpline && code <= Nurbs; }
    void block(const VNcBlock &b);
    // Handles the G words in line order; true when a subroutine call jumped.
    bool gWords(const VNcBlock &b);
    bool call(const VNcBlock &b);
    void returnFromCall();
    // A length word's value in millimetres; false without one, counting it when it is out
    // of range.
    bool lengthWord(const VNcBlock &b, const char *word, double &value, bool *relative = nullptr);
    // The machine position the axis word asks for; false (counted) when it is out of range.
    bool machineTarget(int axis, char letter, double value, bool relative, double &to);
    AxisWords axisWords(const VNcBlock &b, const char *wordX, const char *wordY);
    void nonModalBlock(const VNcBlock &b, const AxisWords &words);
    void goHome(int which, const AxisWords &words);
    void rapidTo(double x, double y, double z);
    void drill(const VNcBlock &b, const AxisWords &words, bool hasX, bool hasY);
    // The layer of the tool's height z: written, the Z word's text as the block gives it
    // (absolute and not shifted); otherwise the layer of that height made before, or a new
    // one named by it.
    void heightLayer(double z, std::string_view written = {});
    // The text of the block's Z word as it names a layer.
    static std::string_view zWordText(const VNcBlock &b);
    void useLayer(const QString &name);
    bool circularArc(const VNcBlock &b, bool hasIJ, bool hasR, int turns);
    void circular(int turns);
    // Circles for the turns an arc makes beyond the first, at most MaxDrawnTurns.
    int drawnTurns(int turns);
    // The arc offsets of the selected plane, first axis and second (G17: I, J; G18: K, I;
    // G19: J, K).
    struct Offsets
    {
        double *first;
        double *second;
        bool *firstRelative;
        bool *secondRelative;
    };
    Offsets planeOffsets();
    bool absoluteCentre(bool relative) const
    {
        return (extensionD || absoluteCentres) && !relative;
    }
    void flatArc(const VNcBlock &b, double startZ, bool hasOffsets, bool hasR, int turns);
    void addFlatLine(double x1, double y1, double x2, double y2);
    // Counts a block of a Named kind, keeping the text of the first.
    void name(Named kind, const VNcBlock &b);
    // Whether an end at distance r2 from the centre lies off the circle of radius r1.
    static bool offCircle(double r1, double r2);
    // A feed in the plane from the tool's place to (x, y). Steps too short to draw (within the
    // one-point tolerance) are joined from the last drawn point: a run of them that goes
    // straight on is one line, drawn when the run ends; a step that is no move at all draws
    // nothing.
    void feedTo(double x, double y);
    // Whether the points of the run, and (x, y) after them, lie on the line from the last
    // drawn point to (x, y).
    bool runGoesStraightTo(double x, double y) const;
    void addShortStep(double x, double y);
    // Draws the run of short steps as the line from the last drawn point to the tool, where
    // that is long enough to draw; the tool's place is the last drawn point after it.
    void endRun();
    // The tool goes to (x, y) without drawing: the run of short steps ends first.
    void moveTo(double x, double y);
    void addFeedLine(double x1, double y1, double x2, double y2, Offset side);
    void stamp(int index);
    qint64 labelPosition(int label);

    VFileNc &nc;
    VDrawing *graphic;
    // Positions are the machine's: the program's coordinates shifted by the frame.
    double lastX = 0, lastY = 0;
    // The target starts at the start position: a first block with only one coordinate
    // moves along that axis.
    double targetX = 0, targetY = 0;
    double lastZ = 0, targetZ = 0;
    // The centre words of the block being read: none carries over to the next.
    double valueI = 0, valueJ = 0, valueK = 0, valueR = 0;
    bool relativeI = false, relativeJ = false, relativeK = false;
    // The arc plane: 17 XY, 18 XZ, 19 YZ.
    int plane = 17;
    bool flattened = false;
    double centreX = 0, centreY = 0, radius = 0;
    int motion = 1;
    int previousMotion = 1;
    bool incremental = false;
    int layer = 0;
    QString layerName;
    // The height the current layer stands for; unknown for a layer named by a Z word that
    // gives no number.
    double layerHeight = 0;
    bool layerHeightKnown = true;
    // The layer made for each height (in millionths of a millimetre).
    std::unordered_map<qint64, QString> heightLayers;
    bool subroutines = false;
    bool extensionD = false;
    bool ended = false;
    bool jumped = false;
    Offset offset = NoOffset;
    std::vector<qint64> returns;
    // First line of each label, made on the first call.
    std::unordered_map<int, qint64> labels;
    bool labelsIndexed = false;
    std::array<int, VNcWords::NotFollowedKinds> skipped {};
    std::array<int, 26> dropped {};
    // G16: X and Y give a radius and an angle.
    bool polarMode = false;
    // Millimetres per unit of the lengths in the blocks (G20 inches, G21 millimetres).
    double unit = 1.0;
    bool inchesSeen = false;
    VNcFrame frame;
    NonModal nonModal = Plain;
    // G53: the block's coordinates are the machine's.
    bool machineCoordinates = false;
    // G7: X words give the diameter.
    bool diameterMode = false;
    // G90.1: I, J and K give the centre itself, not its offset from the start.
    bool absoluteCentres = false;
    // G98: a drilling cycle takes the tool back to where it started, G99 to the R plane.
    bool retractToStart = false;
    // A series of drilling blocks runs until another motion comes: R and Z hold within it,
    // and the height it started at is where G98 takes the tool back to.
    bool cycleSeries = false;
    double cycleStartZ = 0;
    // R and Z as the series last wrote them, in millimetres.
    bool cycleRKnown = false, cycleDepthKnown = false, cycleDepthRelative = false;
    double cycleR = 0, cycleDepth = 0;
    // The last point drawn, and whether short steps were taken since (see feedTo); the run
    // ends where the tool stands.
    double drawnX = 0, drawnY = 0;
    bool inRun = false;
    Offset runOffset = NoOffset;
    // The angles (radians, about runReference) of the lines from the drawn point that pass
    // every point of the run; none yet while the run stays within RunTolerance of it.
    bool runAngled = false;
    double runReference = 0, runLow = 0, runHigh = 0;
    std::array<int, NamedKinds> namedCount {};
    std::array<QString, NamedKinds> namedFirst {};
    QString unended;
    int unread = 0;
};

#endif // VNCREADER_H
