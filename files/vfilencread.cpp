// Reading an NC program back into a drawing: the tool path as lines, arcs, circles and
// rapid marks, one layer per Z value.
#include "core/vdrawing.h"
#include "core/velement.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "core/vshell.h"
#include "files/vfilenc.h"
#include "files/vncwords.h"
#include "files/vpassedover.h"
#include "files/vreadnote.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Progress is pushed for every block; the status panel redraws on every 1000th call.
constexpr int ProgressInterval = 1000;
// Every element carries the step the load closes: one undo takes the whole program away.
constexpr bool Stamp = true;
// Longest Z text that names a layer.
constexpr int MaxZText = 14;
// Millimetres in an inch: after G20 lengths are inches, after G21 millimetres again.
constexpr double MillimetresPerInch = 25.4;

using namespace VNcWords;

// The language texts of what the reader does not follow, in the order of NotFollowed.
constexpr int NotFollowedTexts[NotFollowedKinds] = { 840, 841, 842, 843, 844, 845 };

enum Offset { NoOffset, OffsetOff, OffsetLeft, OffsetRight };

// Angle of the vector in degrees, [0, 360).
double angleOf(double dx, double dy)
{
    return double(correctAngle(float(radToDeg(std::atan2(dy, dx)))));
}

// The centre of an arc of radius r from (a0, b0) to (a1, b1) in a plane's first and second
// axes. Clockwise short arcs (G2) and counter-clockwise long ones (G13) have it on the right
// of the chord; a negative r puts it across the chord (the long way round).
void centreFromRadius(double a0, double b0, double a1, double b1, double r, bool rightOfChord,
                      double &ca, double &cb)
{
    const double chord = std::hypot(a1 - a0, b1 - b0);
    const double s = std::clamp(chord * 0.5 / r, -1.0, 1.0);
    const double h = std::acos(s) * 57.29577951308232;
    const double d = radToDeg(std::atan2(b1 - b0, a1 - a0));
    const double direction = degToRad(rightOfChord ? d - h : d + h);
    ca = a0 + r * std::cos(direction);
    cb = b0 + r * std::sin(direction);
}

// The first place of each word letter in one block, and where the block ends.
struct Block
{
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
    // Polar words: '@' a radius, '^' an angle.
    int polar = 0;

    void scan(const char *line)
    {
        *this = Block();
        const char *p = line;
        for (; *p; ++p) {
            switch (*p) {
            case 'G':
                if (!firstG)
                    firstG = p;
                break;
            case 'M':
                if (!m)
                    m = p;
                break;
            case 'X':
                if (!x)
                    x = p;
                break;
            case 'Y':
                if (!y)
                    y = p;
                break;
            case 'I':
                if (!i)
                    i = p;
                break;
            case 'J':
                if (!j)
                    j = p;
                break;
            case 'R':
                if (!r)
                    r = p;
                break;
            case 'Z':
                if (!z)
                    z = p;
                break;
            case 'K':
                if (!k)
                    k = p;
                break;
            case 'L':
                if (!l)
                    l = p;
                break;
            case 'N':
                if (!n)
                    n = p;
                break;
            case '@':
            case '^':
                ++polar;
                break;
            default:
                break;
            }
        }
        end = p;
    }
};

class NcReader
{
public:
    NcReader(VFileNc &file, VDrawing *target)
        : nc(file)
        , graphic(target)
    {
    }

    // False when the program was cut off because it would not end.
    bool run();
    // How often the program asked for what this reader does not follow, by kind
    // (NotFollowed).
    int notFollowed(int kind) const { return skipped[size_t(kind)]; }
    // Whether any part of the program gave its lengths in inches.
    bool usedInches() const { return inchesSeen; }
    // Whether arcs outside the XY plane were drawn as their projection into it.
    bool flattenedMoves() const { return flattened; }

private:
    static bool isDrillingCycle(int code);
    void block(const Block &b);
    // Handles the G words in line order; true when a subroutine call jumped.
    bool gWords(const Block &b);
    bool call(const Block &b);
    void returnFromCall();
    void takeZ(const Block &b);
    void move(const Block &b, Offset offset);
    void circular();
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
    void flatArc(double startZ, bool hasOffsets, bool hasR);
    void addFlatLine(double x1, double y1, double x2, double y2);
    void stamp(int index);
    qint64 labelPosition(int label);

    VFileNc &nc;
    VDrawing *graphic;
    double lastX = 0, lastY = 0;
    // The target starts at the start position: a first block with only one coordinate
    // moves along that axis.
    double targetX = 0, targetY = 0;
    // Heights only matter to arcs in the XZ and YZ planes.
    double lastZ = 0, targetZ = 0;
    double valueI = 32000, valueJ = 32000, valueK = 32000, valueR = 32000;
    bool relativeI = false, relativeJ = false, relativeK = false;
    // The arc plane: 17 XY, 18 XZ, 19 YZ.
    int plane = 17;
    bool flattened = false;
    double centreX = 0, centreY = 0, radius = 0;
    int motion = 1;
    int previousMotion = 1;
    bool incremental = false;
    int layer = 0;
    std::string zText;
    bool haveZ = false;
    bool subroutines = false;
    bool extensionD = false;
    bool ended = false;
    bool jumped = false;
    Offset offset = NoOffset;
    std::vector<qint64> returns;
    // First line of each label, made on the first call.
    std::unordered_map<int, qint64> labels;
    bool labelsIndexed = false;
    std::array<int, NotFollowedKinds> skipped {};
    // G16: X and Y give a radius and an angle.
    bool polarMode = false;
    // Millimetres per unit of the lengths in the blocks (G20 inches, G21 millimetres).
    double unit = 1.0;
    bool inchesSeen = false;
};

bool NcReader::isDrillingCycle(int code)
{
    return code == 73 || (code >= 81 && code <= 89);
}

bool NcReader::run()
{
    extensionD = graphic->getExtension() == QLatin1String("D");
    subroutines = extensionD && VIni::instance()->supportSubroutines;
    layer = graphic->addLayer(QStringLiteral("default"));
    VShell *shell = VShell::instance();
    // Only subroutine calls repeat blocks; a program that keeps calling is cut off here.
    const qint64 maxBlocks = nc.length() + VFileNc::MaxRepeatedBlocks;
    qint64 blocks = 0;
    bool complete = true;
    Block b;
    while (!ended) {
        shell->setProgress(int(nc.position()), ProgressInterval);
        const char *line = nc.getNextLine();
        if (!line)
            break;
        if (++blocks > maxBlocks) {
            complete = false;
            break;
        }
        b.scan(line);
        // Flow blocks carry no move: they are counted, not read.
        const int flow = flowKind(line, b.end);
        if (flow < 0)
            block(b);
        else if (flow < NotFollowedKinds)
            ++skipped[size_t(flow)];
    }
    if (motion == 0)
        stamp(graphic->addRapidPoint(targetX, targetY, layer));
    return complete;
}

void NcReader::block(const Block &b)
{
    offset = NoOffset;
    double value = 0;
    if (subroutines && b.m && b.m + 1 < b.end && isDigit(b.m[1]) && wordValue(b.m, b.end, value)
        && value == 2.0 && returns.empty()) {
        ended = true;
        motion = -1;
    }
    for (const char *p = b.m; p && p < b.end; ++p) {
        if (*p == 'M' && wordValue(p, b.end, value) && value == 98.0)
            ++skipped[SubprogramCalls];
    }
    if (b.firstG && gWords(b))
        return;
    // '@' and '^' give a radius and an angle, and so do X and Y under G16: not followed.
    skipped[PolarCoordinates] += b.polar;
    const char *wordX = polarMode ? nullptr : b.x;
    const char *wordY = polarMode ? nullptr : b.y;
    if (polarMode)
        skipped[PolarCoordinates] += (b.x ? 1 : 0) + (b.y ? 1 : 0);

    // A coordinate word counts only with a number inside the plausible range.
    const auto coordinate = [&](const char *word, double last, double &target) {
        double v = 0;
        bool relative = false;
        if (!wordValue(word, b.end, v, &relative))
            return false;
        v *= unit;
        const double to = incremental || relative ? last + v : v;
        if (!(std::fabs(to) <= VFileNc::MaxReadValue))
            return false;
        target = to;
        return true;
    };
    const bool hasX = coordinate(wordX, lastX, targetX);
    const bool hasY = coordinate(wordY, lastY, targetY);
    const double startZ = lastZ;
    const bool hasZ = coordinate(b.z, lastZ, targetZ);
    lastZ = targetZ;
    const auto offsetWord = [&](const char *word, double &to, bool &relative) {
        if (!wordValue(word, b.end, value, &relative))
            return false;
        to = value * unit;
        return true;
    };
    const bool hasI = offsetWord(b.i, valueI, relativeI);
    const bool hasJ = offsetWord(b.j, valueJ, relativeJ);
    const bool hasK = offsetWord(b.k, valueK, relativeK);
    // The centre offsets of the plane: an arc block that gives one of them alone has no
    // offset from its start on the other axis.
    const Offsets offsets = planeOffsets();
    const bool hasFirst = plane == 18 ? hasK : plane == 19 ? hasJ : hasI;
    const bool hasSecond = plane == 18 ? hasI : plane == 19 ? hasK : hasJ;
    const bool hasIJ = hasFirst || hasSecond;
    if (hasIJ && !hasFirst) {
        *offsets.first = 0;
        *offsets.firstRelative = true;
    }
    if (hasIJ && !hasSecond) {
        *offsets.second = 0;
        *offsets.secondRelative = true;
    }
    for (const char *word : { wordX, wordY, b.i, b.j, b.k, b.r, b.z })
        skipped[ComputedValues] += computedWord(word, b.end) ? 1 : 0;
    bool hasR = false;
    if (wordValue(b.r, b.end, value)) {
        valueR = value * unit;
        hasR = true;
    }
    if (b.z)
        takeZ(b);
    const bool circularMotion = motion == 2 || motion == 3 || motion == 12 || motion == 13;
    if (circularMotion && plane != 17) {
        if (hasX || hasY || hasZ || hasIJ)
            flatArc(startZ, hasIJ, hasR);
        return;
    }
    // A circular move needs no end word: with a centre alone it is a whole circle. A drilling
    // cycle drills again in a block with any axis word.
    const bool cycle = isDrillingCycle(motion);
    if (!hasX && !hasY && !(circularMotion && hasIJ) && !(cycle && hasZ))
        return;

    switch (motion) {
    case 0:
        if (previousMotion == 0
            && !(withinTolerance(targetX, lastX) && withinTolerance(targetY, lastY)))
            stamp(graphic->addRapidPoint(lastX, lastY, layer));
        break;
    case 1:
        if (!(withinTolerance(targetX, lastX) && withinTolerance(targetY, lastY))) {
            const int index = graphic->addLine(lastX, lastY, targetX, targetY, layer, Stamp);
            if (index >= 0 && offset != NoOffset) {
                graphic->elements.at(index)->setFlags(offset == OffsetLeft ? VElement::TOOLOFFL
                                                          : offset == OffsetRight
                                                          ? VElement::TOOLOFFR
                                                          : VElement::TOOLOFFO);
            }
        }
        break;
    case 2:
    case 3:
    case 12:
    case 13:
        if (hasIJ) {
            if (extensionD) {
                centreX = relativeI ? lastX + valueI : valueI;
                centreY = relativeJ ? lastY + valueJ : valueJ;
            } else {
                centreX = lastX + valueI;
                centreY = lastY + valueJ;
            }
            radius = std::hypot(lastX - centreX, lastY - centreY);
        } else if (hasR) {
            // A radius of 0 has no centre: the move makes nothing, and no NaN stays behind
            // for the next move that reuses the centre.
            if (withinTolerance(valueR, 0.0)) {
                centreX = lastX;
                centreY = lastY;
                radius = 0;
            } else {
                centreFromRadius(lastX, lastY, targetX, targetY, valueR,
                                 motion == 2 || motion == 13, centreX, centreY);
                // The circle's radius is the size of R, whatever its sign.
                radius = std::fabs(valueR);
            }
        }
        circular();
        break;
    default:
        if (!cycle)
            return;
        // The tool goes to the hole in rapid and drills it: a rapid mark on the layer of
        // the hole's depth. Repeats (L) one increment apart are not followed.
        if (const int hole = graphic->addRapidPoint(targetX, targetY, layer); hole >= 0) {
            stamp(hole);
            graphic->elements.at(hole)->setFlags(VElement::HOLE);
        }
        if (int repeats = 0; incremental && wordInt(b.l, b.end, repeats) && repeats > 1)
            ++skipped[RepeatedCycles];
        break;
    }
    lastX = targetX;
    lastY = targetY;
    previousMotion = motion;
}

void NcReader::circular()
{
    if (withinTolerance(radius, 0.0))
        return;
    const double a1 = angleOf(lastX - centreX, lastY - centreY);
    const double a2 = angleOf(targetX - centreX, targetY - centreY);
    const bool reversed = motion == 2 || motion == 12;
    if (compFloat(float(a1), float(a2)))
        graphic->addCircle(centreX, centreY, radius, a1, a2, reversed, layer, Stamp);
    else
        graphic->addArc(centreX, centreY, radius, a1, a2, reversed, layer, Stamp);
}

NcReader::Offsets NcReader::planeOffsets()
{
    if (plane == 18)
        return { &valueK, &valueI, &relativeK, &relativeI };
    if (plane == 19)
        return { &valueJ, &valueK, &relativeJ, &relativeK };
    return { &valueI, &valueJ, &relativeI, &relativeJ };
}

void NcReader::addFlatLine(double x1, double y1, double x2, double y2)
{
    if (!(withinTolerance(x1, x2) && withinTolerance(y1, y2)))
        graphic->addLine(x1, y1, x2, y2, layer, Stamp);
}

// An arc in the XZ (G18) or YZ (G19) plane seen from above: the tool runs to and fro along
// one line, X for G18 and Y for G19, while the axis across the plane moves evenly (a helix).
// It is drawn as the straight pieces between its ends and the places where it turns back.
void NcReader::flatArc(double startZ, bool hasOffsets, bool hasR)
{
    flattened = true;
    const bool xz = plane == 18;
    // The plane's first and second axis, and the axis across it.
    const double a0 = xz ? startZ : lastY, b0 = xz ? lastX : startZ;
    const double a1 = xz ? targetZ : targetY, b1 = xz ? targetX : targetZ;
    const double across0 = xz ? lastY : lastX, across1 = xz ? targetY : targetX;
    const auto point = [xz](double along, double across) {
        return xz ? std::pair(along, across) : std::pair(across, along);
    };
    std::vector<std::pair<double, double>> points { point(xz ? b0 : a0, across0) };
    const Offsets o = planeOffsets();
    double ca = 0, cb = 0;
    bool centred = true;
    if (hasOffsets) {
        ca = extensionD && !*o.firstRelative ? *o.first : a0 + *o.first;
        cb = extensionD && !*o.secondRelative ? *o.second : b0 + *o.second;
    } else if (hasR && !withinTolerance(valueR, 0.0)) {
        centreFromRadius(a0, b0, a1, b1, valueR, motion == 2 || motion == 13, ca, cb);
    } else {
        centred = false;
    }
    const double r = std::hypot(a0 - ca, b0 - cb);
    if (centred && !withinTolerance(r, 0.0)) {
        const double start = std::atan2(b0 - cb, a0 - ca);
        double sweep = std::atan2(b1 - cb, a1 - ca) - start;
        const bool clockwise = motion == 2 || motion == 12;
        const double turn = 2 * M_PI;
        if (std::fabs(a1 - a0) <= VTolerance && std::fabs(b1 - b0) <= VTolerance)
            sweep = clockwise ? -turn : turn;
        else if (clockwise && sweep >= 0)
            sweep -= turn;
        else if (!clockwise && sweep <= 0)
            sweep += turn;
        // X (the second axis of G18) turns back where the sine is ±1, Y (the first of
        // G19) where the cosine is.
        const double phase = xz ? M_PI / 2 : 0.0;
        const double step = M_PI;
        const double first = clockwise ? std::floor((start - phase) / step) * step + phase
                                       : std::ceil((start - phase) / step) * step + phase;
        for (int k = 0; k < 3; ++k) {
            const double angle = first + (clockwise ? -k : k) * step;
            const double done = (angle - start) / sweep;
            if (done <= 1e-9 || done >= 1 - 1e-9)
                continue;
            const double along = xz ? cb + r * std::sin(angle) : ca + r * std::cos(angle);
            points.push_back(point(along, across0 + done * (across1 - across0)));
        }
    }
    points.push_back(point(xz ? b1 : a1, across1));
    for (size_t i = 1; i < points.size(); ++i)
        addFlatLine(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second);
    lastX = targetX;
    lastY = targetY;
    previousMotion = motion;
}

bool NcReader::gWords(const Block &b)
{
    for (const char *p = b.firstG; p < b.end; ++p) {
        if (*p != 'G')
            continue;
        double value = 0;
        if (!wordValue(p, b.end, value))
            continue;
        // Only whole codes: G91.1 is not G91.
        if (value != std::floor(value) || std::fabs(value) > 1e6)
            continue;
        switch (int(value)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 12:
        case 13:
            motion = int(value);
            break;
        case 17:
        case 18:
        case 19:
            plane = int(value);
            break;
        case 20:
            unit = MillimetresPerInch;
            inchesSeen = true;
            break;
        case 21:
            unit = 1.0;
            break;
        case 40:
            offset = OffsetOff;
            break;
        case 41:
            offset = OffsetLeft;
            break;
        case 42:
            offset = OffsetRight;
            break;
        case 15:
        case 16:
            polarMode = value == 16;
            break;
        case 65:
        case 66:
            // A macro call: the words after it are its arguments, no coordinates.
            ++skipped[SubprogramCalls];
            return true;
        case 71:
            // Nothing more of a block that jumped is handled.
            if (subroutines && call(b))
                return true;
            if (extensionD && !subroutines)
                ++skipped[SubprogramCalls];
            break;
        case 73:
        case 80:
        case 81:
        case 82:
        case 83:
        case 84:
        case 85:
        case 86:
        case 87:
        case 88:
        case 89:
            // A drilling cycle, or G80 ending it: no move until G0 to G3 comes.
            motion = int(value);
            break;
        case 72:
            if (subroutines)
                returnFromCall();
            break;
        case 90:
            incremental = false;
            break;
        case 91:
            incremental = true;
            break;
        default:
            break;
        }
    }
    return false;
}

bool NcReader::call(const Block &b)
{
    if (int(returns.size()) >= VFileNc::MaxSubroutineDepth)
        return false;
    int label = 0;
    if (!wordInt(b.l, b.end, label))
        label = 0;
    returns.push_back(nc.position());
    const qint64 target = labelPosition(label);
    // A label no line carries reads on to the end of the program.
    if (target >= nc.length())
        ended = true;
    else
        nc.setPosition(target);
    return true;
}

void NcReader::returnFromCall()
{
    if (returns.empty())
        return;
    const qint64 back = returns.back();
    returns.pop_back();
    if (back >= nc.length())
        ended = true;
    else
        nc.setPosition(back);
}

qint64 NcReader::labelPosition(int label)
{
    if (!labelsIndexed) {
        // One walk over the program instead of one per call; the caller moves on to the
        // label, so the read position need not be kept.
        labelsIndexed = true;
        nc.rewind();
        Block line;
        for (;;) {
            const qint64 start = nc.position();
            const char *text = nc.getNextLine();
            if (!text)
                break;
            line.scan(text);
            int number = 0;
            if (line.n && wordInt(line.n, line.end, number))
                labels.emplace(number, start);
        }
    }
    const auto found = labels.find(label);
    return found == labels.end() ? nc.length() : found->second;
}

void NcReader::takeZ(const Block &b)
{
    const auto skipped = [](char c) {
        return !(isDigit(c) || c == 'G' || c == 'X' || c == 'Y' || c == 'I' || c == 'J' || c == 'R'
                 || c == 'P' || c == '.' || c == '=' || c == '+' || c == '-');
    };
    const auto taken
        = [](char c) { return isDigit(c) || c == '=' || c == 'P' || c == '.' || c == '-'; };
    const char *p = b.z + 1;
    while (p < b.end && skipped(*p))
        ++p;
    const char *start = p;
    while (p < b.end && p - start < MaxZText && taken(*p))
        ++p;
    const std::string_view text(start, size_t(p - start));
    if (haveZ && text == zText)
        return;
    zText.assign(text);
    haveZ = true;
    layer
        = graphic->addLayer(QLatin1Char('Z') + QLatin1String(text.data(), qsizetype(text.size())));
}

void NcReader::stamp(int index)
{
    // Rapid marks are made unstamped by the document; the load's undo step takes them too.
    if (index >= 0)
        graphic->elements.at(index)->createdStep = graphic->nextUndoStep;
}

} // namespace

bool VFileNc::load()
{
    m_note = VReadNote::None;
    if (!graphic)
        return false;
    if (!loadFile(-1)) {
        m_note = VReadNote::whyUnreadable(fileName(), MaxFileSize);
        return false;
    }
    splitLines('\r', '\n');
    return parseNc();
}

bool VFileNc::parseNc()
{
    m_note = VReadNote::None;
    m_passedOver.clear();
    if (!graphic)
        return false;
    graphic->clearLayers();
    graphic->deleteElements();
    rewind();
    VShell *shell = VShell::instance();
    shell->iniProgress(int(length()), VIni::instance()->getText(TextReading));
    if (!hasBuffer() || length() == 0) {
        graphic->addLayer(QStringLiteral("default"));
        shell->delProgress();
        m_note = VReadNote::Empty;
        return false;
    }
    blankComments(data(), length());
    upperCaseWords(data(), length());
    removeBlanks(data(), length());
    NcReader reader(*this, graphic);
    const bool complete = reader.run();
    VPassedOver passed;
    for (int kind = 0; kind < NotFollowedKinds; ++kind) {
        if (reader.notFollowed(kind) > 0)
            passed.add(VIni::instance()->getText(NotFollowedTexts[kind]), reader.notFollowed(kind));
    }
    m_passedOver = passed.text();
    graphic->startUndoStep();
    shell->delProgress();
    if (!complete)
        m_note = VReadNote::EndlessProgram;
    else if (reader.flattenedMoves())
        m_note = VReadNote::Flattened;
    else if (reader.usedInches())
        m_note = VReadNote::InInches;
    return complete;
}
