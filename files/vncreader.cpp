// The reader's frame, heights, drilling cycles and arcs: where the tool goes on the machine
// and what it draws there.
#include "files/vncreader.h"

#include "core/vdrawing.h"
#include "core/velement.h"
#include "core/vmath.h"
#include "files/vfilenc.h"

#include <algorithm>
#include <cmath>

using namespace VNcWords;

double VNcReader::angleOf(double dx, double dy)
{
    return double(correctAngle(float(radToDeg(std::atan2(dy, dx)))));
}

void VNcReader::centreFromRadius(double a0, double b0, double a1, double b1, double r,
                                 bool rightOfChord, double &ca, double &cb)
{
    const double chord = std::hypot(a1 - a0, b1 - b0);
    const double s = std::clamp(chord * 0.5 / r, -1.0, 1.0);
    const double h = std::acos(s) * 57.29577951308232;
    const double d = radToDeg(std::atan2(b1 - b0, a1 - a0));
    const double direction = degToRad(rightOfChord ? d - h : d + h);
    ca = a0 + r * std::cos(direction);
    cb = b0 + r * std::sin(direction);
}

bool VNcReader::lengthWord(const VNcBlock &b, const char *word, double &value, bool *relative)
{
    double v = 0;
    if (!wordValue(word, b.end, v, relative)) {
        if (outOfRangeWord(word, b.end))
            ++dropped[size_t(*word - 'A')];
        return false;
    }
    if (!(std::fabs(v * unit) <= VFileNc::MaxReadValue)) {
        ++dropped[size_t(*word - 'A')];
        return false;
    }
    value = v * unit;
    return true;
}

VNcReader::AxisWords VNcReader::axisWords(const VNcBlock &b, const char *wordX, const char *wordY)
{
    AxisWords words;
    const char *const letters[VNcFrame::AxisCount] = { wordX, wordY, b.z };
    for (int axis = 0; axis < VNcFrame::AxisCount; ++axis) {
        bool relative = false;
        double v = 0;
        if (!lengthWord(b, letters[axis], v, &relative))
            continue;
        // Under G7 X gives the diameter; the tool moves by its half.
        words.value[size_t(axis)] = axis == VNcFrame::X && diameterMode ? v / 2 : v;
        words.given[size_t(axis)] = true;
        words.relative[size_t(axis)] = relative;
    }
    return words;
}

bool VNcReader::machineTarget(int axis, char letter, double value, bool relative, double &to)
{
    const double last = axis == VNcFrame::X ? lastX : axis == VNcFrame::Y ? lastY : lastZ;
    const double machine = machineCoordinates ? value
        : incremental || relative             ? last + value
                                              : value + frame.offset(axis);
    if (!(std::fabs(machine) <= VFileNc::MaxReadValue)) {
        ++dropped[size_t(letter - 'A')];
        return false;
    }
    to = machine;
    return true;
}

void VNcReader::nonModalBlock(const VNcBlock &b, const AxisWords &words)
{
    if (nonModal == Home28 || nonModal == Home30) {
        goHome(nonModal == Home28 ? 0 : 1, words);
        return;
    }
    const std::array<double, VNcFrame::AxisCount> here { lastX, lastY, lastZ };
    int kind = 0;
    int system = 0;
    if (nonModal == SetOrigin) {
        if (!wordInt(b.l, b.end, kind) || (kind != 2 && kind != 20))
            return;
        if (!wordInt(b.p, b.end, system))
            system = 0;
        // A turned coordinate system is not followed.
        if (double turn = 0; wordValue(b.r, b.end, turn) && turn != 0)
            ++skipped[RotatedSystems];
    }
    for (int axis = 0; axis < VNcFrame::AxisCount; ++axis) {
        if (!words.given[size_t(axis)])
            continue;
        const double v = words.value[size_t(axis)];
        if (nonModal == SetOrigin && kind == 2)
            frame.setOrigin(system, axis, v);
        else if (nonModal == SetOrigin)
            frame.setOriginHere(system, axis, here[size_t(axis)], v);
        else if (nonModal == ShiftHere)
            frame.shiftHere(axis, here[size_t(axis)], v);
        else
            frame.setShift(axis, v);
    }
}

// G28 and G30: in rapid through the point the axis words give (in the frame and mode of the
// block) to the stored position, on those axes only; without axis words every axis goes.
void VNcReader::goHome(int which, const AxisWords &words)
{
    std::array<double, VNcFrame::AxisCount> via { lastX, lastY, lastZ };
    const char letters[VNcFrame::AxisCount] = { 'X', 'Y', 'Z' };
    for (int axis = 0; axis < VNcFrame::AxisCount; ++axis) {
        if (words.given[size_t(axis)]
            && !machineTarget(axis, letters[axis], words.value[size_t(axis)],
                              words.relative[size_t(axis)], via[size_t(axis)]))
            return;
    }
    std::array<double, VNcFrame::AxisCount> to = via;
    for (int axis = 0; axis < VNcFrame::AxisCount; ++axis) {
        if (!words.any() || words.given[size_t(axis)])
            to[size_t(axis)] = frame.home(which)[size_t(axis)];
    }
    rapidTo(via[0], via[1], via[2]);
    rapidTo(to[0], to[1], to[2]);
    targetX = lastX;
    targetY = lastY;
    targetZ = lastZ;
}

void VNcReader::rapidTo(double x, double y, double z)
{
    endRun();
    if (!withinTolerance(z, lastZ)) {
        lastZ = z;
        heightLayer(z);
    }
    if (previousMotion == 0 && !(withinTolerance(x, lastX) && withinTolerance(y, lastY)))
        stamp(graphic->addRapidPoint(lastX, lastY, layer));
    moveTo(x, y);
    previousMotion = 0;
}

// A drilling cycle (in the XY plane) drills at the point in rapid: a rapid mark on the layer of
// the hole's depth. A series of cycle blocks keeps R and Z; the tool comes back to the R plane
// (G99) or to the height the series started at, R where that is higher (G98), and goes on at
// that height. Under G91 R is taken from the series' start height, Z from R, and L drills
// again each increment further; under G90 L drills the same hole again.
void VNcReader::drill(const VNcBlock &b, const AxisWords &words, bool hasX, bool hasY)
{
    endRun();
    double r = 0;
    const bool hasR = lengthWord(b, b.r, r);
    const bool hasZ = words.given[VNcFrame::Z];
    if (!hasX && !hasY && !hasZ)
        return;
    if (!cycleSeries) {
        cycleSeries = true;
        cycleStartZ = lastZ;
        cycleRKnown = cycleDepthKnown = false;
    }
    // R and Z hold as written: each block takes them in its own mode and frame.
    if (hasR) {
        cycleR = r;
        cycleRKnown = true;
    }
    if (hasZ) {
        cycleDepth = words.value[VNcFrame::Z];
        cycleDepthRelative = words.relative[VNcFrame::Z];
        cycleDepthKnown = true;
    }
    const double offsetZ = machineCoordinates ? 0.0 : frame.offset(VNcFrame::Z);
    // Without R the tool drills from where it stands.
    const double planeR = !cycleRKnown ? cycleStartZ
        : incremental                  ? cycleStartZ + cycleR
                                       : cycleR + offsetZ;
    const double depth
        = incremental || cycleDepthRelative ? planeR + cycleDepth : cycleDepth + offsetZ;
    if (!cycleDepthKnown) {
        // No depth in this series: the machine refuses the block; the tool goes on from its
        // end.
        name(CyclesWithoutDepth, b);
        moveTo(targetX, targetY);
        return;
    }
    const bool asWritten = hasZ && !incremental && !words.relative[VNcFrame::Z]
        && (machineCoordinates || withinTolerance(frame.offset(VNcFrame::Z), 0.0));
    heightLayer(depth, asWritten ? zWordText(b) : std::string_view());
    int repeats = 1;
    if (!wordInt(b.l, b.end, repeats) || repeats < 1)
        repeats = 1;
    if (repeats > MaxCycleRepeats) {
        ++skipped[RepeatedCycles];
        repeats = MaxCycleRepeats;
    }
    // Only G91 moves the holes apart; under G90 every repeat is the same hole.
    const int holes = incremental ? repeats : 1;
    const double stepX = targetX - lastX, stepY = targetY - lastY;
    double holeX = lastX, holeY = lastY;
    for (int hole = 0; hole < holes; ++hole) {
        const double x = lastX + stepX * (hole + 1), y = lastY + stepY * (hole + 1);
        if (!(std::fabs(x) <= VFileNc::MaxReadValue && std::fabs(y) <= VFileNc::MaxReadValue)) {
            ++dropped[size_t((std::fabs(x) <= VFileNc::MaxReadValue ? 'Y' : 'X') - 'A')];
            break;
        }
        holeX = x;
        holeY = y;
        // The mark of a drilled hole, which a save keeps as a point, unlike a mark of the way.
        if (const int index = graphic->addRapidPoint(x, y, layer); index >= 0) {
            stamp(index);
            graphic->elements.at(index)->setFlags(VElement::HOLE);
        }
    }
    lastZ = targetZ = retractToStart ? std::max(cycleStartZ, planeR) : planeR;
    heightLayer(lastZ);
    targetX = holeX;
    targetY = holeY;
    moveTo(holeX, holeY);
    previousMotion = motion;
}

std::string_view VNcReader::zWordText(const VNcBlock &b)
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
    return std::string_view(start, size_t(p - start));
}

void VNcReader::heightLayer(double z, std::string_view written)
{
    const qint64 key = qint64(std::llround(z * HeightSteps));
    if (!written.empty()) {
        const QString name = QLatin1Char('Z') + QString::fromLatin1(written);
        heightLayers[key] = name;
        layerHeight = z;
        layerHeightKnown = true;
        useLayer(name);
        return;
    }
    if (layerHeightKnown && withinTolerance(z, layerHeight))
        return;
    layerHeight = z;
    layerHeightKnown = true;
    const auto known = heightLayers.find(key);
    if (known != heightLayers.end()) {
        useLayer(known->second);
        return;
    }
    // Named in the program's units, as its Z words are.
    QString number = QString::number(z / unit, 'f', HeightDecimals);
    while (number.endsWith(QLatin1Char('0')))
        number.chop(1);
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    if (number == QLatin1String("-0"))
        number = QStringLiteral("0");
    const QString name = QLatin1Char('Z') + number;
    heightLayers.emplace(key, name);
    useLayer(name);
}

void VNcReader::useLayer(const QString &name)
{
    if (name == layerName)
        return;
    // The short steps taken so far are drawn on the layer they were taken at.
    endRun();
    layerName = name;
    layer = graphic->addLayer(name);
}

// The arc is a whole circle when it ends where it starts; the turns it makes beyond the first
// are whole circles drawn before it. An arc so flat that its angles are one as the element
// keeps them is its chord (or, the long way round, a circle).
void VNcReader::circular(int turns)
{
    if (withinTolerance(radius, 0.0))
        return;
    const double a1 = angleOf(lastX - centreX, lastY - centreY);
    const double a2 = angleOf(targetX - centreX, targetY - centreY);
    const bool reversed = motion == 2 || motion == 12;
    const bool closed
        = std::fabs(targetX - lastX) <= SameEnd && std::fabs(targetY - lastY) <= SameEnd;
    const int circles = drawnTurns(turns) + (closed ? 1 : 0);
    for (int i = 0; i < circles; ++i)
        graphic->addCircle(centreX, centreY, radius, a1, a1, reversed, layer, Stamp);
    if (closed)
        return;
    if (float(a1) != float(a2)) {
        graphic->addArc(centreX, centreY, radius, a1, a2, reversed, layer, Stamp);
        return;
    }
    // The angle the arc turns through, counter-clockwise from its start, in (-pi, pi].
    const double ux = lastX - centreX, uy = lastY - centreY;
    const double vx = targetX - centreX, vy = targetY - centreY;
    const double turn = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    const bool longWay = reversed ? turn > 0 : turn < 0;
    if (longWay)
        graphic->addCircle(centreX, centreY, radius, a1, a1, reversed, layer, Stamp);
    else
        graphic->addLine(lastX, lastY, targetX, targetY, layer, Stamp);
}

int VNcReader::drawnTurns(int turns)
{
    if (turns - 1 > MaxDrawnTurns)
        ++skipped[ArcTurnsBeyondLimit];
    return std::min(turns - 1, MaxDrawnTurns);
}

VNcReader::Offsets VNcReader::planeOffsets()
{
    if (plane == 18)
        return { &valueK, &valueI, &relativeK, &relativeI };
    if (plane == 19)
        return { &valueJ, &valueK, &relativeJ, &relativeK };
    return { &valueI, &valueJ, &relativeI, &relativeJ };
}

void VNcReader::addFlatLine(double x1, double y1, double x2, double y2)
{
    if (!(withinTolerance(x1, x2) && withinTolerance(y1, y2)))
        graphic->addLine(x1, y1, x2, y2, layer, Stamp);
}

// An arc in the XZ (G18) or YZ (G19) plane seen from above: the tool runs to and fro along
// one line, X for G18 and Y for G19, while the axis across the plane moves evenly (a helix).
// It is drawn as the straight pieces between its ends and the places where it turns back.
void VNcReader::flatArc(const VNcBlock &b, double startZ, bool hasOffsets, bool hasR, int turns)
{
    endRun();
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
        const int firstAxis = xz ? VNcFrame::Z : VNcFrame::Y;
        const int secondAxis = xz ? VNcFrame::X : VNcFrame::Z;
        ca = absoluteCentre(*o.firstRelative) ? *o.first + frame.offset(firstAxis) : a0 + *o.first;
        cb = absoluteCentre(*o.secondRelative) ? *o.second + frame.offset(secondAxis)
                                               : b0 + *o.second;
    } else if (hasR && !withinTolerance(valueR, 0.0)) {
        centreFromRadius(a0, b0, a1, b1, valueR, motion == 2 || motion == 13, ca, cb);
    } else {
        centred = false;
        name(ArcsWithoutCentre, b);
    }
    const double r = std::hypot(a0 - ca, b0 - cb);
    if (centred && hasOffsets && offCircle(r, std::hypot(a1 - ca, b1 - cb)))
        name(ArcsEndingOffCircle, b);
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
        const int extra = drawnTurns(turns);
        sweep += (clockwise ? -turn : turn) * extra;
        // X (the second axis of G18) turns back where the sine is ±1, Y (the first of
        // G19) where the cosine is.
        const double phase = xz ? M_PI / 2 : 0.0;
        const double step = M_PI;
        const double first = clockwise ? std::floor((start - phase) / step) * step + phase
                                       : std::ceil((start - phase) / step) * step + phase;
        for (int k = 0; k < 3 + 2 * extra; ++k) {
            const double angle = first + (clockwise ? -k : k) * step;
            const double done = (angle - start) / sweep;
            if (done <= 1e-9 || done >= 1 - 1e-9)
                continue;
            const double along = xz ? cb + r * std::sin(angle) : ca + r * std::cos(angle);
            points.push_back(point(along, across0 + done * (across1 - across0)));
        }
    }
    points.push_back(point(xz ? b1 : a1, across1));
    // Without a centre the machine refuses the block: nothing is drawn, the tool goes on
    // from its end.
    for (size_t i = 1; centred && i < points.size(); ++i)
        addFlatLine(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second);
    moveTo(targetX, targetY);
    previousMotion = motion;
}

void VNcReader::name(Named kind, const VNcBlock &b)
{
    // Enough of the block to find it by in the program.
    constexpr qsizetype ShownLength = 40;
    if (namedCount[size_t(kind)]++ == 0)
        namedFirst[size_t(kind)]
            = QString::fromLatin1(b.begin, std::min<qsizetype>(b.end - b.begin, ShownLength));
}

bool VNcReader::offCircle(double r1, double r2)
{
    const double off = std::fabs(r2 - r1);
    return off > OffCircleDistance && off > OffCirclePart * r1;
}

void VNcReader::moveTo(double x, double y)
{
    endRun();
    lastX = drawnX = x;
    lastY = drawnY = y;
}

void VNcReader::feedTo(double x, double y)
{
    const bool shortStep = withinTolerance(x, lastX) && withinTolerance(y, lastY);
    if (inRun) {
        // A run that turns off its line is drawn up to the turn, where it is long enough to
        // be drawn; a shorter one is joined into what follows.
        const bool drawable = !(withinTolerance(drawnX, lastX) && withinTolerance(drawnY, lastY));
        if (drawable && !runGoesStraightTo(x, y))
            endRun();
    }
    if (shortStep) {
        addShortStep(x, y);
    } else {
        inRun = false;
        addFeedLine(drawnX, drawnY, x, y, offset);
        drawnX = x;
        drawnY = y;
    }
    lastX = x;
    lastY = y;
}

// The run goes straight to e when every point p of it lies within RunTolerance of the line from
// the drawn point d through e, and e goes on forward from the run's last point. p at distance
// r from d lies within t of a line through d at the angle a when a is within asin(t / r) of
// p's own angle: the angles of the lines that pass every point so far form the interval
// [runLow, runHigh] (about the angle of the first point farther than t, so that it never
// wraps), and e's angle must lie in it.
bool VNcReader::runGoesStraightTo(double x, double y) const
{
    const double ex = x - drawnX, ey = y - drawnY;
    if (std::hypot(ex, ey) <= RunTolerance || !runAngled)
        return true;
    // The run ends where the tool stands.
    if ((x - lastX) * ex + (y - lastY) * ey < 0)
        return false;
    const double angle = std::remainder(std::atan2(ey, ex) - runReference, 2 * M_PI);
    return angle >= runLow && angle <= runHigh;
}

void VNcReader::addShortStep(double x, double y)
{
    if (!inRun) {
        runOffset = offset;
        runAngled = false;
    }
    inRun = true;
    const double r = std::hypot(x - drawnX, y - drawnY);
    if (r <= RunTolerance)
        return;
    const double angle = std::atan2(y - drawnY, x - drawnX);
    const double spread = std::asin(RunTolerance / r);
    if (!runAngled) {
        runAngled = true;
        runReference = angle;
        runLow = -spread;
        runHigh = spread;
        return;
    }
    const double relative = std::remainder(angle - runReference, 2 * M_PI);
    runLow = std::max(runLow, relative - spread);
    runHigh = std::min(runHigh, relative + spread);
}

void VNcReader::endRun()
{
    if (inRun) {
        inRun = false;
        if (!(withinTolerance(drawnX, lastX) && withinTolerance(drawnY, lastY)))
            addFeedLine(drawnX, drawnY, lastX, lastY, runOffset);
    }
    drawnX = lastX;
    drawnY = lastY;
}

void VNcReader::addFeedLine(double x1, double y1, double x2, double y2, Offset side)
{
    const int index = graphic->addLine(x1, y1, x2, y2, layer, Stamp);
    if (index >= 0 && side != NoOffset) {
        graphic->elements.at(index)->setFlags(side == OffsetLeft ? VElement::TOOLOFFL
                                                  : side == OffsetRight ? VElement::TOOLOFFR
                                                                        : VElement::TOOLOFFO);
    }
}
