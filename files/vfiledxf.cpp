#include "files/vfiledxf.h"

#include "core/varcends.h"
#include "core/velement.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "core/vmath.h"
#include "core/vshell.h"
#include "files/vdecimal.h"
#include "files/vdxfblocks.h"
#include "files/vdxfplacement.h"
#include "files/vdxfscanner.h"
#include "files/vdxfspline.h"
#include "files/vdxfstring.h"
#include "files/vdxftext.h"
#include "files/vellipsechain.h"
#include "files/vfonts.h"
#include "files/vpassedover.h"
#include "files/vreadnote.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::literals;

// Progress is pushed for every entity; the status panel redraws on every 1000th call.
constexpr int ProgressInterval = 1000;
constexpr int ReadingText = 292;
// Longest text line and style name taken from a TEXT entity.
constexpr size_t MaxTextLength = 32758;
constexpr size_t MaxStyleLength = 248;
// Spline points closer than this (in x and in y) make no line.
constexpr double SplineStepTolerance = 0.0015;
constexpr double SplineEndTolerance = 0.0001;
// Every element carries the step that the load closes: one undo takes the whole drawing
// away and one redo brings it back, as with the other readers.
constexpr bool Stamp = true;
// Vertex flags (group 70) of a polyface mesh: its vertices carry both, its face records only
// the first.
constexpr int PolyfaceRecord = 128;
constexpr int PolyfaceVertex = 64;
// Polyline flags (group 70) of the meshes: their vertices are no outline.
constexpr int PolygonMesh = 16;
constexpr int PolyfaceMesh = 64;
// Polyline flag (group 70) of a 3-D polyline: its vertices are world coordinates.
constexpr int Polyline3d = 8;
// Names of what is passed over: refused block references and meshes.
constexpr int PolyfaceMeshText = 505;
constexpr int PolygonMeshText = 506;
constexpr int UnknownBlockText = 507;
constexpr int BlockInItselfText = 508;
constexpr int NestedTooDeepText = 509;
// Why an entity holding a value beyond MaxValue is passed over.
constexpr int OutOfRangeText = 580;
// Strings in a code page that this system cannot read: "<581> <name> <count> (<582>)".
constexpr int CodePageText = 581;
constexpr int NotDecodedText = 582;
// Why a text in a plane tilted out of the drawing is passed over: its projection is slanted.
constexpr int TiltedText = 820;
// Why a spline is named though drawn: on knots of its own in place of the file's.
constexpr int GuessedKnotsText = 821;
// Longest entry name kept in the list of what was passed over.
constexpr size_t MaxKindLength = 32;

// Compared as the elements will store them: two values that round to one float are one point.
bool storedSamePoint(double x1, double y1, double x2, double y2, double tolerance = VTolerance)
{
    return samePoint(float(x1), float(y1), float(x2), float(y2), float(tolerance));
}

// The state of one parse. Coordinate slots keep their values from one entity to the next
// of the same kind, so an entity lacking a group takes the value of the one before.
class DxfParser
{
public:
    DxfParser(VDrawing *target, VDxfScanner &pairs, VDxfBlocks &definitions, VPassedOver &passed)
        : graphic(target)
        , scanner(pairs)
        , blocks(definitions)
        , passedOver(passed)
    {
    }

    // Reads the pairs into the document; None, or what the reader has to tell about the
    // text: NotDxf, or CutShort when it ends before its end mark.
    int run();
    // Reads the entities of a block definition (the scanner holds nothing else).
    void runEntities();
    // Whether the file named the layer of the number.
    bool namedLayer(int number) const
    {
        return number >= 0 && size_t(number) < named.size() && named.test(size_t(number));
    }

private:
    // Takes the value of the current pair into the slot. A value that is no number reads as
    // 0. A number beyond MaxValue (a flag: beyond the int range) is no drawing data: the
    // slot keeps its value and the entity is marked implausible, to be dropped rather than
    // drawn somewhere else.
    void take(double &slot);
    void takeInt(int &slot);
    // Reads the pairs of one entity, handing every pair but the ending code 0 to handle
    // (code 8 is taken as the layer first). The scanner then stands on the next entity.
    template<typename Handler> void readPairs(Handler handle)
    {
        implausible = false;
        extrusion[0] = 0;
        extrusion[1] = 0;
        extrusion[2] = 1;
        while (scanner.next() && scanner.code() != 0) {
            if (scanner.code() == 8)
                takeLayer(scanner.value());
            else
                handle(scanner.code());
        }
    }
    void takeLayer(std::string_view name);
    void takeCodePage(std::string_view name);
    // A string of the file in its encoding; with text, the value of a TEXT. A string beyond
    // ASCII in a code page that cannot be read is counted as passed over.
    QString decode(std::string_view bytes, bool text);
    // $ACADVER and $DWGCODEPAGE name the encoding of the strings that follow them.
    void readHeaderVariable();
    // Reads the entity the scanner stands on; false, reading nothing, for any other entry.
    bool readEntity(std::string_view key);
    // Counts an entry that is not read, and steps over its code 0 pair.
    void passOver(std::string_view key);
    void passOver(int text);
    // Counts an entity dropped for a value beyond range, under its own name.
    void passOverOutOfRange(std::string_view key);
    void addSegment(const VPointD &from, const VPointD &to, double bulge);
    // A polyline segment between two points of the object coordinates at the elevation.
    void addSegment(const VDxfOcs &ocs, double elevation, const VPointD &from, const VPointD &to,
                    double bulge);
    // Takes the groups 210, 220 and 230 (the extrusion); false for any other code.
    bool takeExtrusion(int code);
    // The object coordinates of the extrusion read; one without a direction makes the entity
    // implausible.
    VDxfOcs takenOcs();

    void readLayer();
    void readPoint();
    void readLine();
    void readArc();
    void readCircle();
    void readEllipse();
    void readSpline();
    void readLwPolyline();
    void readPolyline();
    void readVertex();
    void readSeqend();
    void readText();
    void readInsert();

    VDrawing *graphic;
    VDxfScanner &scanner;
    std::string version;
    VDxfString::CodePage codePage = VDxfString::CodePage::Ansi1252;
    // The code page the header names when it cannot be read as it means (empty: it can).
    QString undecoded;
    VDxfBlocks &blocks;
    VPassedOver &passedOver;
    int layer = 0;
    std::string layerName;
    bool layerNamed = false;
    // The layers the file named, by number.
    std::bitset<256> named;
    // The entity being read holds a value beyond range.
    bool implausible = false;

    VPointD point;
    VPointD lineStart, lineEnd;
    VPointD arcCentre;
    double arcRadius = 0, arcStart = 0, arcEnd = 0;
    VPointD circleCentre;
    double circleRadius = 0;
    VPointD ellipseCentre, ellipseMajor;
    double ellipseRatio = 1.0, ellipseStart = 0, ellipseEnd = 0;
    VPointD textPos;
    // The extrusion of the entity being read: DXF's default is +z.
    double extrusion[3] = { 0, 0, 1 };

    // The vertices of one lightweight polyline, drawn once the whole entity proved plausible.
    struct LwVertex
    {
        VPointD at;
        double bulge; // for the segment that leaves the vertex
    };
    std::vector<LwVertex> lwVertices;

    // The classic polyline between POLYLINE and SEQEND. Each VERTEX is an entity of its own:
    // an implausible one is dropped with the segments that would touch it.
    struct
    {
        bool open = false; // inside POLYLINE .. SEQEND
        bool dropped = false; // the header was implausible: no vertex is drawn
        bool closed = false;
        bool started = false; // a vertex (plausible or not) was read
        bool haveFirst = false; // the first vertex was plausible
        bool havePrevious = false; // the vertex before was plausible
        VPointD first, previous; // in the object coordinates
        double bulge = 0; // of the previous vertex, for the segment that leaves it
        VDxfOcs ocs;
        double elevation = 0;
    } poly;
    VPointD vertex;
};

void DxfParser::take(double &slot)
{
    double v = 0;
    if (!VDecimal::toDouble(scanner.rawValue(), v)) {
        if (VDecimal::overflows(scanner.rawValue()))
            implausible = true;
        else
            slot = 0;
    } else if (std::fabs(v) > VFileDxf::MaxValue) {
        implausible = true;
    } else {
        slot = v;
    }
}

void DxfParser::takeInt(int &slot)
{
    int i = 0;
    if (VDecimal::toInt(scanner.rawValue(), i)) {
        slot = i;
        return;
    }
    // A whole number that does not fit an int is out of range; "1.5" or a word reads as 0.
    double v = 0;
    const bool number = VDecimal::toDouble(scanner.rawValue(), v);
    if ((number && std::fabs(v) > double(std::numeric_limits<int>::max()))
        || (!number && VDecimal::overflows(scanner.rawValue())))
        implausible = true;
    else
        slot = 0;
}

int DxfParser::run()
{
    VShell *shell = VShell::instance();
    bool have = scanner.next();
    // A DXF text is pairs from its first line on, and it has entries (code 0). Any other
    // text, read as pairs, would give nothing or noise.
    if (!have || !scanner.numericCode())
        return VReadNote::NotDxf;
    bool entries = false;
    // Entities are drawn from the ENTITIES section, or from a text without sections. Those
    // of a block definition are drawn only where a reference places them.
    enum { Outside, Entities, Other } section = Outside;
    bool inBlock = false;
    while (have) {
        shell->setProgress(int(scanner.position()), ProgressInterval);
        if (scanner.code() == 9 && scanner.numericCode()) {
            readHeaderVariable();
            have = scanner.valid();
            continue;
        }
        if (scanner.code() != 0 || !scanner.numericCode()) {
            have = scanner.next();
            continue;
        }
        entries = true;
        const std::string_view key = scanner.value();
        if (key == "EOF"sv)
            return VReadNote::None;
        if (key == "SECTION"sv) {
            have = scanner.next();
            if (have && scanner.code() == 2)
                section = scanner.value() == "ENTITIES"sv ? Entities : Other;
            continue;
        }
        if (key == "ENDSEC"sv)
            section = Outside;
        else if (key == "BLOCK"sv)
            inBlock = true;
        else if (key == "ENDBLK"sv)
            inBlock = false;
        const bool drawn = !inBlock && section != Other;
        if (key == "LAYER"sv && !inBlock)
            readLayer();
        else if (!drawn || key == "ENDSEC"sv || key == "ENDBLK"sv)
            scanner.next();
        else if (!readEntity(key))
            passOver(key);
        have = scanner.valid();
    }
    return entries ? VReadNote::CutShort : VReadNote::NotDxf;
}

void DxfParser::readHeaderVariable()
{
    const std::string_view name = scanner.value();
    const bool isVersion = name == "$ACADVER"sv;
    const bool isCodePage = name == "$DWGCODEPAGE"sv;
    if (!scanner.next() || (!isVersion && !isCodePage))
        return;
    if (isVersion && scanner.code() == 1)
        version.assign(scanner.value().substr(0, 16));
    else if (isCodePage && scanner.code() == 3)
        takeCodePage(scanner.value());
    else
        return;
    if (VDxfString::holdsUtf8(version)) {
        codePage = VDxfString::CodePage::Utf8;
        undecoded.clear();
    }
}

void DxfParser::runEntities()
{
    bool have = scanner.next();
    while (have) {
        if (scanner.code() != 0 || !scanner.numericCode()) {
            have = scanner.next();
            continue;
        }
        // Reading a block is work that references spend as well: a block read anew for
        // every reference ends with the rest.
        if (!blocks.spend(1))
            return;
        const std::string_view key = scanner.value();
        if (!readEntity(key))
            passOver(key);
        have = scanner.valid();
    }
}

bool DxfParser::readEntity(std::string_view key)
{
    // Keywords are upper case from 'A' to 'V'; anything else is passed over quickly.
    if (key.empty() || key.front() < 'A' || key.front() > 'V')
        return false;
    if (key == "LINE"sv)
        readLine();
    else if (key == "ARC"sv)
        readArc();
    else if (key == "CIRCLE"sv)
        readCircle();
    else if (key == "LWPOLYLINE"sv)
        readLwPolyline();
    else if (key == "VERTEX"sv)
        readVertex();
    else if (key == "POINT"sv)
        readPoint();
    else if (key == "TEXT"sv)
        readText();
    else if (key == "POLYLINE"sv)
        readPolyline();
    else if (key == "SEQEND"sv)
        readSeqend();
    else if (key == "ELLIPSE"sv)
        readEllipse();
    else if (key == "SPLINE"sv)
        readSpline();
    else if (key == "INSERT"sv)
        readInsert();
    else
        return false;
    // Dropped rather than drawn elsewhere, and said so.
    if (implausible)
        passOverOutOfRange(key);
    return true;
}

void DxfParser::passOver(std::string_view key)
{
    const std::string_view kind = key.substr(0, MaxKindLength);
    passedOver.add(QString::fromLatin1(kind.data(), qsizetype(kind.size())));
    scanner.next();
}

void DxfParser::passOver(int text)
{
    passedOver.add(VIni::instance()->getText(text));
}

void DxfParser::passOverOutOfRange(std::string_view key)
{
    passedOver.add(QString::fromLatin1(key.data(), qsizetype(key.size())), 1,
                   VIni::instance()->getText(OutOfRangeText));
}

void DxfParser::takeCodePage(std::string_view name)
{
    codePage = VDxfString::codePageNamed(name);
    if (VDxfString::decodes(name))
        undecoded.clear();
    else
        undecoded = QString::fromLatin1(name.substr(0, MaxKindLength).data(),
                                        qsizetype(qMin(name.size(), MaxKindLength)));
}

QString DxfParser::decode(std::string_view bytes, bool text)
{
    if (!undecoded.isEmpty()
        && std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; })) {
        const VIni *ini = VIni::instance();
        // Said once, without a count: how many strings it touched tells the user nothing.
        passedOver.add(ini->getText(CodePageText) + QLatin1Char(' ') + undecoded, 0,
                       ini->getText(NotDecodedText));
    }
    return text ? VDxfString::decodeText(bytes, codePage) : VDxfString::decode(bytes, codePage);
}

void DxfParser::takeLayer(std::string_view name)
{
    if (layerNamed && name == layerName)
        return;
    layer = graphic->addLayerAnyCase(decode(name, false));
    if (layer > 0 && size_t(layer) < named.size())
        named.set(size_t(layer));
    layerName.assign(name);
    layerNamed = true;
}

// One polyline segment: nothing between equal points, a line without bulge, else an arc.
void DxfParser::addSegment(const VPointD &from, const VPointD &to, double bulge)
{
    if (storedSamePoint(from.x, from.y, to.x, to.y))
        return;
    if (bulge == 0.0)
        graphic->addLine(from.x, from.y, to.x, to.y, layer, Stamp);
    else
        graphic->addArcBulge(from.x, from.y, to.x, to.y, bulge, layer, Stamp);
}

void DxfParser::addSegment(const VDxfOcs &ocs, double elevation, const VPointD &from,
                           const VPointD &to, double bulge)
{
    if (ocs.kind() != VDxfOcs::Tilted) {
        const VDxfBelow below(ocs);
        addSegment(below.point(from), below.point(to), below.bulge(bulge));
        return;
    }
    VElement segment;
    segment.setArcBulge(float(from.x), float(from.y), float(to.x), float(to.y), float(bulge), 0);
    VDxfPlacement(ocs, elevation).copy(segment, graphic, layer, Stamp);
}

bool DxfParser::takeExtrusion(int code)
{
    if (code < 210 || code > 230 || code % 10 != 0)
        return false;
    take(extrusion[(code - 210) / 10]);
    return true;
}

VDxfOcs DxfParser::takenOcs()
{
    const VDxfOcs ocs(extrusion[0], extrusion[1], extrusion[2]);
    if (ocs.kind() == VDxfOcs::Invalid)
        implausible = true;
    return ocs;
}

void DxfParser::readLayer()
{
    // Group 8 does not occur in a layer entry; every code is read plainly here. A layer that
    // is off (negative colour) or frozen (flag 1) is not shown: it comes in hidden.
    bool named = false;
    bool hidden = false;
    while (scanner.next() && scanner.code() != 0) {
        if (scanner.code() == 2) {
            takeLayer(scanner.value());
            named = true;
        } else if (scanner.code() == 62) {
            int colour = 0;
            takeInt(colour);
            hidden = hidden || colour < 0;
        } else if (scanner.code() == 70) {
            int flags = 0;
            takeInt(flags);
            hidden = hidden || (flags & 1) != 0;
        }
    }
    if (!named || !hidden)
        return;
    if (VLayer *entry = graphic->getLayerAt(graphic->getLayerIndex(layer)))
        entry->clearFlags(VLayer::VISIBLE);
}

void DxfParser::readPoint()
{
    readPairs([this](int code) {
        if (code == 10)
            take(point.x);
        else if (code == 20)
            take(point.y);
    });
    if (!implausible)
        graphic->addPoint(point.x, point.y, layer, Stamp);
}

void DxfParser::readLine()
{
    readPairs([this](int code) {
        switch (code) {
        case 10:
            take(lineStart.x);
            break;
        case 20:
            take(lineStart.y);
            break;
        case 11:
            take(lineEnd.x);
            break;
        case 21:
            take(lineEnd.y);
            break;
        default:
            break;
        }
    });
    if (!implausible && !storedSamePoint(lineStart.x, lineStart.y, lineEnd.x, lineEnd.y))
        graphic->addLine(lineStart.x, lineStart.y, lineEnd.x, lineEnd.y, layer, Stamp);
}

void DxfParser::readArc()
{
    double elevation = 0;
    readPairs([&](int code) {
        if (takeExtrusion(code))
            return;
        switch (code) {
        case 10:
            take(arcCentre.x);
            break;
        case 20:
            take(arcCentre.y);
            break;
        case 40:
            take(arcRadius);
            break;
        case 50:
            take(arcStart);
            break;
        case 51:
            take(arcEnd);
            break;
        case 30:
            take(elevation);
            break;
        default:
            break;
        }
    });
    const VDxfOcs plane = takenOcs();
    if (implausible || !(arcRadius > 0))
        return;
    // A span of one turn is a full circle; only a span near 0 is no arc.
    const double span = arcFileSpan(arcStart, arcEnd);
    if (plane.kind() == VDxfOcs::Tilted) {
        if (withinTolerance(span, 0.0))
            return;
        VElement arc;
        if (withinTolerance(span, 360.0))
            arc.setCircle(float(arcCentre.x), float(arcCentre.y), float(arcRadius), 0, 360, false, 0);
        else
            arc.setArc(arcCentre, arcRadius, arcStart, arcStart + span, false, 0);
        VDxfPlacement(plane, elevation).copy(arc, graphic, layer, Stamp);
        return;
    }
    const VDxfBelow ocs(plane);
    const VPointD centre = ocs.point(arcCentre);
    if (withinTolerance(span, 360.0)) {
        graphic->addCircle(centre.x, centre.y, arcRadius, 0, 360, false, layer, Stamp);
        return;
    }
    if (withinTolerance(span, 0.0))
        return;
    // The end points come from the file's own values, rounded once (see VElement::setArc).
    // Seen from below the arc runs the other way: counter-clockwise from its mirrored end.
    double start = std::fmod(ocs.arcStart(arcStart, span), 360.0);
    if (start < 0)
        start += 360.0;
    graphic->addArc(centre.x, centre.y, arcRadius, start, start + span, false, layer, Stamp);
}

void DxfParser::readCircle()
{
    double elevation = 0;
    readPairs([&](int code) {
        if (takeExtrusion(code))
            return;
        switch (code) {
        case 10:
            take(circleCentre.x);
            break;
        case 20:
            take(circleCentre.y);
            break;
        case 40:
            take(circleRadius);
            break;
        case 30:
            take(elevation);
            break;
        default:
            break;
        }
    });
    const VDxfOcs plane = takenOcs();
    if (implausible || !(circleRadius > 0))
        return;
    if (plane.kind() == VDxfOcs::Tilted) {
        VElement circle;
        circle.setCircle(float(circleCentre.x), float(circleCentre.y), float(circleRadius), 0, 360,
                         false, 0);
        VDxfPlacement(plane, elevation).copy(circle, graphic, layer, Stamp);
        return;
    }
    const VPointD centre = VDxfBelow(plane).point(circleCentre);
    graphic->addCircle(centre.x, centre.y, circleRadius, 0, 360, false, layer, Stamp);
}

void DxfParser::readEllipse()
{
    // The centre and the major axis are world coordinates; the extrusion, this entity's
    // alone, is the normal of its plane.
    double majorZ = 0;
    readPairs([&](int code) {
        if (takeExtrusion(code))
            return;
        switch (code) {
        case 10:
            take(ellipseCentre.x);
            break;
        case 20:
            take(ellipseCentre.y);
            break;
        case 11:
            take(ellipseMajor.x);
            break;
        case 21:
            take(ellipseMajor.y);
            break;
        case 31:
            take(majorZ);
            break;
        case 40:
            take(ellipseRatio);
            break;
        case 41:
            take(ellipseStart);
            break;
        case 42:
            take(ellipseEnd);
            break;
        default:
            break;
        }
    });
    const VDxfOcs plane = takenOcs();
    if (implausible)
        return;
    // The minor axis is the normal crossed with the major axis, times the ratio; the drawing
    // shows both as they project on its plane.
    const VPointD n = plane.normal();
    const double nz = plane.normalZ();
    const VPointD major = ellipseMajor;
    const VPointD minor { ellipseRatio * (n.y * majorZ - nz * major.y),
                          ellipseRatio * (nz * major.x - n.x * majorZ) };
    const VPointD centre = ellipseCentre;
    // The point at parameter t (degrees).
    auto pointAt = [&](double degrees) {
        const double t = degToRad(degrees);
        const double c = std::cos(t);
        const double s = std::sin(t);
        return VPointD { centre.x + c * major.x + s * minor.x, centre.y + c * major.y + s * minor.y };
    };
    // An ellipse whose plane stands edge-on is no thicker than the tolerance: the line over
    // its extent.
    const double longest = std::max(std::hypot(major.x, major.y), std::hypot(minor.x, minor.y));
    if (!(longest > 0))
        return;
    const bool flat = std::fabs(major.x * minor.y - major.y * minor.x) / longest < VTolerance;

    // The chain runs counter-clockwise from start to end, at most one turn; an end below
    // the start wraps through 0.
    const double startDeg = radToDeg(ellipseStart);
    double span = radToDeg(ellipseEnd) - startDeg;
    if (span < 0) {
        span = std::fmod(span, 360.0) + 360.0;
        if (span > 360.0)
            span = 360.0;
    }
    if (span > 360.0)
        span = 360.0;
    if (flat)
        VEllipseChain::addFlat(graphic, pointAt, startDeg, span, layer, Stamp);
    else
        VEllipseChain::add(graphic, pointAt, startDeg, span, layer, Stamp);
}

void DxfParser::readSpline()
{
    VDxfSpline::Groups groups;
    int count = 1; // group 73; without it the spline has one point and makes nothing
    double x = 0;
    double fitX = 0;
    std::vector<VPointD> &points = groups.controlPoints;
    // Knots and weights beyond the cap are passed over (the curve then falls back to uniform
    // knots and equal weights), as are fit points beyond it.
    const auto keep = [this](std::vector<double> &values) {
        double v = 0;
        take(v);
        if (values.size() < size_t(VFileDxf::MaxSplinePoints) + VDxfSpline::MaxDegree + 1)
            values.push_back(v);
    };
    readPairs([&](int code) {
        switch (code) {
        case 70:
            takeInt(groups.flags);
            break;
        case 71:
            takeInt(groups.degree);
            break;
        case 73:
            takeInt(count);
            break;
        case 40:
            keep(groups.knots);
            break;
        case 41:
            keep(groups.weights);
            break;
        case 10:
            take(x);
            break;
        case 20: {
            double y = 0;
            take(y);
            // Points beyond the cap overwrite the last one, as surplus points do below.
            if (points.size() < size_t(VFileDxf::MaxSplinePoints))
                points.push_back(VPointD { x, y });
            else
                points.back() = VPointD { x, y };
            break;
        }
        case 11:
            take(fitX);
            break;
        case 21: {
            double y = 0;
            take(y);
            if (groups.fitPoints.size() < size_t(VFileDxf::MaxSplinePoints))
                groups.fitPoints.push_back(VPointD { fitX, y });
            break;
        }
        case 12:
            take(groups.startTangent.x);
            groups.haveStartTangent = true;
            break;
        case 22:
            take(groups.startTangent.y);
            break;
        case 13:
            take(groups.endTangent.x);
            groups.haveEndTangent = true;
            break;
        case 23:
            take(groups.endTangent.y);
            break;
        default:
            break;
        }
    });
    if (implausible)
        return;
    // The spline has as many control points as group 73 says, but no more than were read:
    // a count far beyond the points reserves nothing. Points read beyond the count
    // overwrite the last one, so the last point read ends the curve.
    const size_t used = count > 0 ? qMin(size_t(count), points.size()) : 0;
    if (used < points.size() && used > 0)
        points[used - 1] = points.back();
    points.resize(used);
    VDxfSpline spline;
    if (!spline.build(groups))
        return;
    // Drawn all the same, but not as the file says: the open tells so.
    if (spline.guessedKnots())
        passedOver.add(QStringLiteral("SPLINE"), 1, VIni::instance()->getText(GuessedKnotsText));
    const int segments = qBound(1, VIni::instance()->dxfSplineSegments, 1000);
    const std::vector<VPointD> chain = spline.chain(segments, VFileDxf::MaxSplineLines + 1);
    if (chain.size() < 2)
        return;
    VPointD previous = chain.front();
    for (size_t i = 1; i + 1 < chain.size(); ++i) {
        const VPointD &p = chain[i];
        if (std::fabs(p.x - previous.x) > SplineStepTolerance
            || std::fabs(p.y - previous.y) > SplineStepTolerance) {
            graphic->addLine(previous.x, previous.y, p.x, p.y, layer, Stamp);
            previous = p;
        }
    }
    // The chain always ends at the end of the curve.
    const VPointD &last = chain.back();
    if (!storedSamePoint(previous.x, previous.y, last.x, last.y, SplineEndTolerance))
        graphic->addLine(previous.x, previous.y, last.x, last.y, layer, Stamp);
}

void DxfParser::readLwPolyline()
{
    bool closed = false;
    double nextX = VNoValue;
    double elevation = 0;
    lwVertices.clear();
    readPairs([&](int code) {
        if (takeExtrusion(code))
            return;
        switch (code) {
        case 70: {
            int flags = 0;
            takeInt(flags);
            closed = (flags & 1) != 0;
            break;
        }
        case 10:
            take(nextX);
            break;
        case 20: {
            double y = 0;
            take(y);
            lwVertices.push_back(LwVertex { VPointD { nextX, y }, 0 });
            break;
        }
        case 42: {
            // A bulge belongs to the vertex before it; one ahead of every vertex means nothing.
            double bulge = 0;
            take(bulge);
            if (!lwVertices.empty())
                lwVertices.back().bulge = bulge;
            break;
        }
        case 38:
            take(elevation);
            break;
        default:
            break;
        }
    });
    const VDxfOcs ocs = takenOcs();
    if (implausible || lwVertices.empty())
        return;
    for (size_t i = 1; i < lwVertices.size(); ++i)
        addSegment(ocs, elevation, lwVertices[i - 1].at, lwVertices[i].at, lwVertices[i - 1].bulge);
    if (closed)
        addSegment(ocs, elevation, lwVertices.back().at, lwVertices.front().at,
                   lwVertices.back().bulge);
}

void DxfParser::readPolyline()
{
    poly = {};
    poly.open = true;
    int flags = 0;
    double elevation = 0;
    readPairs([&](int code) {
        if (takeExtrusion(code))
            return;
        if (code == 70)
            takeInt(flags);
        else if (code == 30)
            take(elevation);
    });
    const VDxfOcs ocs = takenOcs();
    poly.closed = (flags & 1) != 0;
    // The vertices of a 2-D polyline are in its object coordinates at its elevation, those
    // of a 3-D one (flag 8) in world coordinates.
    if (!(flags & Polyline3d)) {
        poly.ocs = ocs;
        poly.elevation = elevation;
    }
    poly.dropped = implausible;
    // A mesh's vertices are the corners of its faces, no outline: none of them is drawn.
    if (!implausible && (flags & (PolygonMesh | PolyfaceMesh))) {
        passOver((flags & PolyfaceMesh) ? PolyfaceMeshText : PolygonMeshText);
        poly.dropped = true;
    }
}

void DxfParser::readVertex()
{
    // A vertex outside POLYLINE .. SEQEND belongs to nothing we draw.
    if (!poly.open) {
        while (scanner.next() && scanner.code() != 0) { }
        return;
    }
    // A group missing from this vertex keeps the value of the vertex before.
    VPointD at = vertex;
    double bulge = 0;
    int flags = 0;
    readPairs([&](int code) {
        switch (code) {
        case 10:
            take(at.x);
            break;
        case 20:
            take(at.y);
            break;
        case 42:
            take(bulge);
            break;
        case 70:
            takeInt(flags);
            break;
        default:
            break;
        }
    });
    // A face record of a polyface mesh (128 without 64) lists vertex numbers, not a place.
    if (!implausible && (flags & PolyfaceRecord) && !(flags & PolyfaceVertex))
        return;
    const bool first = !poly.started;
    poly.started = true;
    if (implausible || poly.dropped) {
        // Neither the segment to this vertex nor the one from it is drawn.
        poly.havePrevious = false;
        return;
    }
    vertex = at;
    if (first) {
        poly.first = vertex;
        poly.haveFirst = true;
    } else if (poly.havePrevious) {
        addSegment(poly.ocs, poly.elevation, poly.previous, vertex, poly.bulge);
    }
    poly.previous = vertex;
    poly.havePrevious = true;
    poly.bulge = bulge;
}

void DxfParser::readSeqend()
{
    readPairs([](int) {});
    if (poly.open && poly.closed && poly.haveFirst && poly.havePrevious)
        addSegment(poly.ocs, poly.elevation, poly.previous, poly.first, poly.bulge);
    poly = {};
}

void DxfParser::readInsert()
{
    std::string name;
    VDxfPlacement::Reference reference;
    int columns = 1;
    int rows = 1;
    double columnSpacing = 0;
    double rowSpacing = 0;
    readPairs([&](int code) {
        if (takeExtrusion(code))
            return;
        switch (code) {
        case 2:
            name.assign(scanner.value());
            break;
        case 10:
            take(reference.insertion.x);
            break;
        case 20:
            take(reference.insertion.y);
            break;
        case 30:
            take(reference.elevation);
            break;
        case 41:
            take(reference.xScale);
            break;
        case 42:
            take(reference.yScale);
            break;
        case 50:
            take(reference.rotation);
            break;
        case 44:
            take(columnSpacing);
            break;
        case 45:
            take(rowSpacing);
            break;
        case 70:
            takeInt(columns);
            break;
        case 71:
            takeInt(rows);
            break;
        default:
            break;
        }
    });
    reference.ocs = takenOcs();
    // A scale of 0 places the block nowhere: a value out of range as well.
    if (reference.xScale == 0.0 || reference.yScale == 0.0)
        implausible = true;
    if (implausible)
        return;
    const int ownLayer = layer;
    VDxfBlocks::Refusal why = VDxfBlocks::Placed;
    const VDxfBlocks::Block block = blocks.block(
        name,
        [this](VDrawing *drawing, VDxfScanner &entities) {
            DxfParser inner(drawing, entities, blocks, passedOver);
            // A block's strings are in the encoding the header named.
            inner.version = version;
            inner.codePage = codePage;
            inner.undecoded = undecoded;
            inner.runEntities();
        },
        &why);
    if (!block.drawing) {
        passOver(why == VDxfBlocks::OfItself
                     ? BlockInItselfText
                     : (why == VDxfBlocks::TooDeep ? NestedTooDeepText : UnknownBlockText));
        return;
    }
    if (block.drawing->elements.isEmpty())
        return;
    reference.base = block.base;
    // Block elements on the layer that follows the reference, or on none, take its layer.
    std::vector<int> layerOf(size_t(VDrawing::MaxLayers) + 1, ownLayer);
    for (const VLayer *blockLayer : block.drawing->layers) {
        if (blockLayer->number > 0 && blockLayer->number <= VDrawing::MaxLayers
            && blockLayer->name != QLatin1String(VDxfBlocks::ByReferenceLayer))
            layerOf[size_t(blockLayer->number)] = graphic->addLayerAnyCase(blockLayer->name);
    }
    // Every copy of an array costs the elements it walks (at least one), whether or not they
    // make anything, so that an array of copies that make nothing ends as soon.
    columns = qMax(1, columns);
    rows = qMax(1, rows);
    const qint64 walked = qMax(qsizetype(1), block.drawing->elements.size());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (blocks.exhausted())
                return;
            reference.cellOffset = VPointD { column * columnSpacing, row * rowSpacing };
            const VDxfPlacement placement(reference);
            qint64 made = 0;
            for (const VElement *element : block.drawing->elements) {
                if (!element->hasFlags(VElement::ACTIVE))
                    continue;
                // A reference tilted out of the drawing would slant most texts.
                if (element->type == VElement::TEXT && reference.ocs.kind() == VDxfOcs::Tilted
                    && !placement.keepsText(element->a1))
                    passedOver.add(QStringLiteral("TEXT"), 1,
                                   VIni::instance()->getText(TiltedText));
                else
                    made += placement.copy(*element, graphic, layerOf[size_t(element->layer)],
                                           Stamp);
            }
            if (!blocks.spend(qMax(walked, made)))
                return;
        }
    }
}

void DxfParser::readText()
{
    // 72 and 73 are the alignment; a text that names neither has no alignment flag, as it
    // had none in the file.
    VDxfText::Groups groups;
    bool aligned = false;
    QString text;
    std::string_view style;
    bool haveStyle = false;
    VDxfText::SettingsReader settings;
    double elevation = 0;
    readPairs([&](int code) {
        if (takeExtrusion(code))
            return;
        if (code >= 1000) {
            settings.take(code, scanner.rawValue());
            return;
        }
        switch (code) {
        case 1: {
            const std::string_view v = scanner.rawValue().substr(0, MaxTextLength);
            text = decode(v, true);
            break;
        }
        case 7:
            style = scanner.value().substr(0, MaxStyleLength);
            haveStyle = true;
            break;
        case 10:
            take(textPos.x);
            break;
        case 20:
            take(textPos.y);
            break;
        case 30:
            take(elevation);
            break;
        case 11:
            take(groups.second.x);
            groups.haveSecond = true;
            break;
        case 21:
            take(groups.second.y);
            groups.haveSecond = true;
            break;
        case 40:
            take(groups.height);
            break;
        case 50:
            take(groups.angle);
            break;
        case 72:
            takeInt(groups.horizontal);
            aligned = true;
            break;
        case 73:
            takeInt(groups.vertical);
            aligned = true;
            break;
        default:
            break;
        }
    });
    const VDxfOcs plane = takenOcs();
    if (implausible || text.isEmpty())
        return;
    VDxfText::Style look;
    if (haveStyle)
        look = VDxfText::readStyle(style);
    // A text without our settings has the spacings in proportion to its height.
    const double height = groups.height;
    double letterSpacing = 0.2 * height;
    double wordSpacing = 0.6 * height;
    double lineDistance = 1.4 * height;
    if (settings.valid()) {
        const VDxfText::Settings &s = settings.settings();
        look.layout = s.layout;
        look.radius = s.layout == VElement::TEXTSTRAIGHT ? 0.0 : s.radius;
        letterSpacing = s.letterSpacing;
        wordSpacing = s.wordSpacing;
        lineDistance = s.lineDistance;
    }
    const int font = fonts()->getFontNumber(look.font);
    groups.first = textPos;
    const VDxfBelow ocs(plane);
    if (ocs.mirrors()) {
        ocs.placeText(groups);
        aligned = true;
    }
    const bool onArc = look.layout == VElement::TEXTARCCW || look.layout == VElement::TEXTARCCCW;
    const VDxfText::Placement p = onArc
        ? VDxfText::placeOnArc(groups, letterSpacing, wordSpacing, lineDistance)
        : VDxfText::place(groups, font, text, letterSpacing, wordSpacing, lineDistance);
    const quint32 flags = look.layout | (aligned ? p.alignment : 0);
    if (plane.kind() == VDxfOcs::Tilted) {
        // Projected from its plane; one that would come out slanted, which no text element
        // is, is passed over.
        const VDxfPlacement projection(plane, elevation);
        VElement element;
        element.setText(float(p.at.x), float(p.at.y), font, text, flags, float(p.height),
                        float(p.angle), float(look.radius), float(p.letterSpacing),
                        float(p.wordSpacing), float(p.lineDistance), 0);
        if (element.type == VElement::TEXT && projection.keepsText(p.angle))
            projection.copy(element, graphic, layer, Stamp);
        else
            passedOver.add(QStringLiteral("TEXT"), 1, VIni::instance()->getText(TiltedText));
        return;
    }
    graphic->addText(p.at.x, p.at.y, font, text, flags, p.height, p.angle, look.radius,
                     p.letterSpacing, p.wordSpacing, p.lineDistance, layer, Stamp);
}

} // namespace

VFileDxf::VFileDxf(const QString &fileName, VDrawing *graphic)
    : VFileBase(fileName)
    , m_graphic(graphic)
{
}

VFileDxf::~VFileDxf() = default;

bool VFileDxf::load()
{
    m_note = VReadNote::None;
    if (!loadFile(-1)) {
        m_note = VReadNote::whyUnreadable(fileName(), MaxFileSize);
        return false;
    }
    return parseDxf();
}

bool VFileDxf::parseDxf()
{
    m_note = VReadNote::None;
    m_passedOver.clear();
    if (!m_graphic)
        return false;
    m_graphic->clearLayers();
    const int fallback = m_graphic->addLayer(QStringLiteral("default"));
    rewind();
    VShell *shell = VShell::instance();
    shell->iniProgress(int(length()), VIni::instance()->getText(ReadingText));
    if (!hasBuffer() || length() == 0) {
        shell->delProgress();
        m_note = VReadNote::Empty;
        return false;
    }
    VDxfBlocks blocks(buffer(), length());
    VPassedOver passed;
    VDxfScanner scanner(buffer(), length());
    DxfParser parser(m_graphic, scanner, blocks, passed);
    m_note = parser.run();
    // The layer for entities that name none goes again when none came and the file does not
    // name it: else every open added it to the file's layers.
    if (!parser.namedLayer(fallback) && m_graphic->countLayerElements(fallback) == 0)
        m_graphic->removeLayer(fallback, false);
    // The elements of a hidden layer are hidden with it.
    for (VElement *e : std::as_const(m_graphic->elements)) {
        const VLayer *layer = m_graphic->getLayerAt(m_graphic->getLayerIndex(e->layer));
        if (layer && !layer->hasFlags(VLayer::VISIBLE))
            e->clearFlags(VElement::VISIBLE);
    }
    if (m_note == VReadNote::None && blocks.exhausted())
        m_note = VReadNote::BlocksCutShort;
    m_passedOver = passed.text();
    m_position = scanner.position();
    m_graphic->startUndoStep();
    shell->delProgress();
    return m_note != VReadNote::NotDxf;
}
