// Reading an NC program back into a drawing: the blocks in program order, their G words,
// subroutine calls, and what the open says.
#include "core/vdrawing.h"
#include "core/velement.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "core/vshell.h"
#include "files/vfilenc.h"
#include "files/vncreader.h"
#include "files/vncwords.h"
#include "files/vpassedover.h"
#include "files/vreadnote.h"

#include <cmath>
#include <cstring>
#include <string_view>

using namespace VNcWords;

namespace {

// Progress is pushed for every block; the status panel redraws on every 1000th call.
constexpr int ProgressInterval = 1000;
// The language texts of what the reader does not follow, in the order of NotFollowed.
constexpr int NotFollowedTexts[NotFollowedKinds] = { 840, 841, 842, 843, 844, 845, 900, 901, 902 };
// Said of a word dropped for a value out of range, as the drawing reader says it.
constexpr int OutOfRangeText = 580;
// The language texts of the blocks named (VNcReader::Named), in that order, and of the first
// such block.
constexpr int NamedTexts[VNcReader::NamedKinds] = { 621, 623, 624 };
constexpr int FirstBlockText = 622;
// The blocks left unread after a subroutine definition that never ends.
constexpr int UnendedSubroutineText = 625;

} // namespace

void VNcBlock::scan(const char *line)
{
    *this = VNcBlock();
    begin = line;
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
        case 'P':
            if (!this->p && (p == line || p[-1] != '='))
                this->p = p;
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

bool VNcReader::isDrillingCycle(int code)
{
    return code == 73 || (code >= 81 && code <= 89);
}

bool VNcReader::run()
{
    extensionD = graphic->getExtension() == QLatin1String("D");
    subroutines = extensionD && VIni::instance()->supportSubroutines;
    layer = graphic->addLayer(QStringLiteral("default"));
    VShell *shell = VShell::instance();
    // Only subroutine calls repeat blocks; a program that keeps calling is cut off here.
    const qint64 maxBlocks = nc.length() + VFileNc::MaxRepeatedBlocks;
    qint64 blocks = 0;
    bool complete = true;
    VNcBlock b;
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
        else if (const std::string_view name = subroutineStart(line, b.end); !name.empty()) {
            // A subroutine's body runs where it is called, not where it stands; calls are
            // not followed. A definition that never ends leaves the rest unread, and says so.
            int body = 0;
            bool closed = false;
            while (const char *text = nc.getNextLine()) {
                if (subroutineEnd(text, text + std::strlen(text), name)) {
                    closed = true;
                    break;
                }
                ++body;
            }
            if (!closed && unended.isEmpty()) {
                unended = QLatin1Char('O') + QString::fromLatin1(name.data(), qsizetype(name.size()));
                unread = body;
            }
        }
    }
    endRun();
    if (motion == 0)
        stamp(graphic->addRapidPoint(targetX, targetY, layer));
    return complete;
}

void VNcReader::block(const VNcBlock &b)
{
    offset = NoOffset;
    nonModal = Plain;
    machineCoordinates = false;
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
    if (!isDrillingCycle(motion))
        cycleSeries = false;
    // '@' and '^' give a radius and an angle, and so do X and Y under G16: not followed.
    skipped[PolarCoordinates] += b.polar;
    const char *wordX = polarMode ? nullptr : b.x;
    const char *wordY = polarMode ? nullptr : b.y;
    if (polarMode)
        skipped[PolarCoordinates] += (b.x ? 1 : 0) + (b.y ? 1 : 0);
    for (const char *word : { wordX, wordY, b.i, b.j, b.k, b.r, b.z })
        skipped[ComputedValues] += computedWord(word, b.end) ? 1 : 0;

    const int droppedZ = dropped[size_t('Z' - 'A')];
    const AxisWords words = axisWords(b, wordX, wordY);
    if (nonModal != Plain) {
        nonModalBlock(b, words);
        return;
    }
    const bool hasX = words.given[VNcFrame::X]
        && machineTarget(VNcFrame::X, 'X', words.value[0], words.relative[0], targetX);
    const bool hasY = words.given[VNcFrame::Y]
        && machineTarget(VNcFrame::Y, 'Y', words.value[1], words.relative[1], targetY);
    if (isDrillingCycle(motion)) {
        drill(b, words, hasX, hasY);
        return;
    }
    const double startZ = lastZ;
    const bool hasZ = words.given[VNcFrame::Z]
        && machineTarget(VNcFrame::Z, 'Z', words.value[2], words.relative[2], targetZ);
    lastZ = targetZ;
    if (hasZ) {
        const bool asWritten = !incremental && !words.relative[2]
            && (machineCoordinates || withinTolerance(frame.offset(VNcFrame::Z), 0.0));
        heightLayer(targetZ, asWritten ? zWordText(b) : std::string_view());
    } else if (b.z && dropped[size_t('Z' - 'A')] == droppedZ) {
        // A height this reader cannot tell ("Z=P3"): the layer is named by its text.
        layerHeightKnown = false;
        useLayer(QLatin1Char('Z') + QString::fromLatin1(zWordText(b)));
    }
    // Centre words hold for their block alone.
    valueI = valueJ = valueK = valueR = 0;
    relativeI = relativeJ = relativeK = false;
    const auto offsetWord = [&](const char *word, double &to, bool &relative) {
        return lengthWord(b, word, to, &relative);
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
    const bool hasR = lengthWord(b, b.r, valueR);
    const bool circularMotion = motion == 2 || motion == 3 || motion == 12 || motion == 13;
    // P gives the turns of G2 and G3: P2 goes round once more before the arc.
    int turns = 1;
    if ((motion == 2 || motion == 3) && !(wordInt(b.p, b.end, turns) && turns >= 1))
        turns = 1;
    if (circularMotion && plane != 17) {
        if (hasX || hasY || hasZ || hasIJ)
            flatArc(b, startZ, hasIJ, hasR, turns);
        return;
    }
    // A circular move needs no end word: with a centre alone it is a whole circle.
    if (!hasX && !hasY && !(circularMotion && hasIJ))
        return;

    switch (motion) {
    case 0:
        endRun();
        if (previousMotion == 0
            && !(withinTolerance(targetX, lastX) && withinTolerance(targetY, lastY)))
            stamp(graphic->addRapidPoint(lastX, lastY, layer));
        break;
    case 1:
        feedTo(targetX, targetY);
        previousMotion = motion;
        return;
    case 2:
    case 3:
    case 12:
    case 13:
        if (circularArc(b, hasIJ, hasR, turns)) {
            previousMotion = motion;
            return;
        }
        break;
    default:
        // A spline's end is where the tool goes on from; its curve is not drawn.
        if (isSpline(motion))
            ++skipped[Splines];
        else
            return;
        break;
    }
    moveTo(targetX, targetY);
    previousMotion = motion;
}

// An arc in the XY plane from the tool to the target. Without a usable centre (no I and J,
// no R, or R 0) the machine refuses the block: nothing is drawn, and the tool goes on from
// its end. An arc too short to draw is a short step of the feed; true when it was taken as one.
bool VNcReader::circularArc(const VNcBlock &b, bool hasIJ, bool hasR, int turns)
{
    if (hasIJ) {
        centreX = absoluteCentre(relativeI) ? valueI + frame.offset(VNcFrame::X) : lastX + valueI;
        centreY = absoluteCentre(relativeJ) ? valueJ + frame.offset(VNcFrame::Y) : lastY + valueJ;
        radius = std::hypot(lastX - centreX, lastY - centreY);
        if (offCircle(radius, std::hypot(targetX - centreX, targetY - centreY)))
            name(ArcsEndingOffCircle, b);
    } else if (hasR && !withinTolerance(valueR, 0.0)) {
        centreFromRadius(lastX, lastY, targetX, targetY, valueR, motion == 2 || motion == 13,
                         centreX, centreY);
        // The circle's radius is the size of R, whatever its sign.
        radius = std::fabs(valueR);
    } else {
        name(ArcsWithoutCentre, b);
        return false;
    }
    const bool reversed = motion == 2 || motion == 12;
    const double ux = lastX - centreX, uy = lastY - centreY;
    const double vx = targetX - centreX, vy = targetY - centreY;
    const double cross = ux * vy - uy * vx;
    // The short way round from start to end, in the arc's own direction.
    const bool shortWay = ux * vx + uy * vy > 0 && (reversed ? cross <= 0 : cross >= 0);
    const bool closed
        = std::fabs(targetX - lastX) <= SameEnd && std::fabs(targetY - lastY) <= SameEnd;
    const bool tinyCircle = withinTolerance(radius, 0.0);
    const bool shortChord = withinTolerance(targetX, lastX) && withinTolerance(targetY, lastY);
    if (turns == 1 && !closed && (tinyCircle || (shortChord && shortWay))) {
        feedTo(targetX, targetY);
        return true;
    }
    endRun();
    circular(turns);
    return false;
}

bool VNcReader::gWords(const VNcBlock &b)
{
    for (const char *p = b.firstG; p < b.end; ++p) {
        if (*p != 'G')
            continue;
        double value = 0;
        if (!wordValue(p, b.end, value) || !(std::fabs(value) <= 1e6))
            continue;
        // A code and its decimal: G91.1 is not G91, G59.3 a coordinate system of its own.
        const double tenths = std::round(value * 10);
        if (std::fabs(value * 10 - tenths) > 1e-6)
            continue;
        const int code = int(tenths) / 10;
        const int decimal = int(tenths) % 10;
        if (decimal != 0) {
            switch (code) {
            case 5:
                motion = decimal == 1 ? QuadraticSpline : decimal == 2 ? Nurbs : 80;
                break;
            case 28:
            case 30:
                if (decimal == 1)
                    frame.storeHome(code == 28 ? 0 : 1, { lastX, lastY, lastZ });
                break;
            case 59:
                frame.select(6 + decimal);
                break;
            case 90:
            case 91:
                if (decimal == 1)
                    absoluteCentres = code == 90;
                break;
            case 92:
                if (decimal == 1)
                    frame.clearShift();
                else if (decimal == 2)
                    frame.suspendShift();
                else if (decimal == 3)
                    frame.restoreShift();
                break;
            default:
                break;
            }
            continue;
        }
        switch (code) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 12:
        case 13:
            motion = code;
            break;
        case 5:
            motion = CubicSpline;
            break;
        case 7:
        case 8:
            diameterMode = code == 7;
            break;
        case 10:
            nonModal = SetOrigin;
            break;
        case 17:
        case 18:
        case 19:
            plane = code;
            break;
        case 20:
            unit = MillimetresPerInch;
            inchesSeen = true;
            break;
        case 21:
            unit = 1.0;
            break;
        case 28:
            nonModal = Home28;
            break;
        case 30:
            nonModal = Home30;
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
            polarMode = code == 16;
            break;
        case 52:
            nonModal = SetShift;
            break;
        case 53:
            machineCoordinates = true;
            break;
        case 54:
        case 55:
        case 56:
        case 57:
        case 58:
        case 59:
            frame.select(code - 53);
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
            motion = code;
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
        case 92:
            nonModal = ShiftHere;
            break;
        case 98:
        case 99:
            retractToStart = code == 98;
            break;
        default:
            break;
        }
    }
    return false;
}

bool VNcReader::call(const VNcBlock &b)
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

void VNcReader::returnFromCall()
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

qint64 VNcReader::labelPosition(int label)
{
    if (!labelsIndexed) {
        // One walk over the program instead of one per call; the caller moves on to the
        // label, so the read position need not be kept.
        labelsIndexed = true;
        nc.rewind();
        VNcBlock line;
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

void VNcReader::stamp(int index)
{
    // Rapid marks are made unstamped by the document; the load's undo step takes them too.
    if (index >= 0)
        graphic->elements.at(index)->createdStep = graphic->nextUndoStep;
}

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
    VNcReader reader(*this, graphic);
    const bool complete = reader.run();
    VPassedOver passed;
    for (int kind = 0; kind < NotFollowedKinds; ++kind) {
        if (reader.notFollowed(kind) > 0)
            passed.add(VIni::instance()->getText(NotFollowedTexts[kind]), reader.notFollowed(kind));
    }
    for (char letter : { 'X', 'Y', 'Z', 'I', 'J', 'K', 'R' }) {
        if (reader.outOfRange(letter) > 0)
            passed.add(QString(QLatin1Char(letter)), reader.outOfRange(letter),
                       VIni::instance()->getText(OutOfRangeText));
    }
    for (int kind = 0; kind < VNcReader::NamedKinds; ++kind) {
        if (reader.named(kind) > 0)
            passed.add(VIni::instance()->getText(NamedTexts[kind]), reader.named(kind),
                       VIni::instance()->getText(FirstBlockText) + QLatin1Char(' ')
                           + reader.firstNamed(kind));
    }
    if (!reader.unendedSubroutine().isEmpty())
        passed.add(VIni::instance()->getText(UnendedSubroutineText), reader.unreadBlocks(),
                   reader.unendedSubroutine());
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
