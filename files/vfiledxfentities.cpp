// Reading the DXF points, lines, arcs, circles, ellipses, splines and polylines.
#include "core/varcends.h"
#include "core/vdrawing.h"
#include "core/velement.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "files/vdxfflatarc.h"
#include "files/vdxfplacement.h"
#include "files/vdxfspline.h"
#include "files/vellipsechain.h"
#include "files/vfiledxf.h"
#include "files/vfiledxfparser.h"
#include "files/vpassedover.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Spline points closer than this (in x and in y) make no line.
constexpr double SplineStepTolerance = 0.0015;
constexpr double SplineEndTolerance = 0.0001;
// Vertex flags (group 70) of a polyface mesh: its vertices carry both, its face records only
// the first.
constexpr int PolyfaceRecord = 128;
constexpr int PolyfaceVertex = 64;
// Polyline flags (group 70) of the meshes: their vertices are no outline.
constexpr int PolygonMesh = 16;
constexpr int PolyfaceMesh = 64;
// Polyline flag (group 70) of a 3-D polyline: its vertices are world coordinates.
constexpr int Polyline3d = 8;
// Vertex flag (group 70) of a spline's frame: a control point, not on the drawn line.
constexpr int SplineFrameVertex = 16;
// Names of what is passed over: meshes.
constexpr int PolyfaceMeshText = 505;
constexpr int PolygonMeshText = 506;
// Why a spline is named though drawn: on knots of its own in place of the file's.
constexpr int GuessedKnotsText = 821;
// Why an ellipse is passed over: an axis ratio of 0 or below.
constexpr int RatioText = 601;

// Compared as the elements will store them: two values that round to one float are one point.
bool storedSamePoint(double x1, double y1, double x2, double y2, double tolerance = VTolerance)
{
    return samePoint(float(x1), float(y1), float(x2), float(y2), float(tolerance));
}

} // namespace

namespace VDxfRead {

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

double DxfParser::chordBulge(const VPointD &from, const VPointD &to, double bulge)
{
    if (bulge == 0.0)
        return bulge;
    // The bulge is tan(s / 4) of the span s; the radius is half the chord over sin(s / 2),
    // the centre that far from the ends on the chord's perpendicular.
    const double span = 4.0 * std::atan(std::fabs(bulge));
    if (isFlatArcSpan(radToDeg(span)))
        return 0.0;
    const double chord = std::hypot(to.x - from.x, to.y - from.y);
    const double radius = chord / (2.0 * std::sin(span / 2.0));
    const double off = radius * std::cos(span / 2.0) * (bulge > 0 ? 1.0 : -1.0);
    const double cx = (from.x + to.x) / 2.0 - off * (to.y - from.y) / chord;
    const double cy = (from.y + to.y) / 2.0 + off * (to.x - from.x) / chord;
    if (radius <= VFileDxf::MaxValue && std::fabs(cx) <= VFileDxf::MaxValue
        && std::fabs(cy) <= VFileDxf::MaxValue)
        return bulge;
    // An arc beyond the drawing's range, though its ends lie in it: nearly straight.
    flattenedBulge = true;
    return 0.0;
}

void DxfParser::placeCopy(const VDxfPlacement &placement, const VElement &element)
{
    // In a block, what the entity made so far lies at its height; the copy tells its own.
    if (heights)
        heights->resize(size_t(graphic->elements.size()), entityHeight);
    placement.copy(element, graphic, layer, Stamp, VDxfHeight(), heights);
}

void DxfParser::addSegment(const VDxfOcs &ocs, double elevation, const VPointD &from,
                           const VPointD &to, double bulge)
{
    bulge = chordBulge(from, to, bulge);
    if (ocs.kind() != VDxfOcs::Tilted) {
        const VDxfBelow below(ocs);
        addSegment(below.point(from), below.point(to), below.bulge(bulge));
        return;
    }
    VElement segment;
    segment.setArcBulge(float(from.x), float(from.y), float(to.x), float(to.y), float(bulge), 0);
    placeCopy(VDxfPlacement(ocs, elevation), segment);
}

VDxfHeight DxfParser::polylineHeight(double fromZ, double toZ) const
{
    // A 3-D polyline's segments run between the heights of their vertices (it has no bulges).
    if (poly.world)
        return VDxfHeight { fromZ, toZ, true };
    return heightIn(poly.ocs, poly.elevation);
}

void DxfParser::readPoint()
{
    VPointD point;
    readPairs([&](int code) {
        if (code == 10)
            take(point.x);
        else if (code == 20)
            take(point.y);
        else if (code == 30)
            takeHeight(entityHeight.start);
    });
    entityHeight.end = entityHeight.start;
    if (!implausible)
        graphic->addPoint(point.x, point.y, layer, Stamp);
}

void DxfParser::readLine()
{
    // An end the file does not give is the origin.
    VPointD lineStart, lineEnd;
    readPairs([&](int code) {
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
        case 30:
            takeHeight(entityHeight.start);
            break;
        case 31:
            takeHeight(entityHeight.end);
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
    // Without its angles an arc runs the whole turn; without its radius it has radius 1.
    VPointD arcCentre;
    double arcRadius = 1, arcStart = 0, arcEnd = 360;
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
    entityHeight = heightIn(plane, elevation);
    if (implausible || !(arcRadius > 0))
        return;
    // An arc whose ends meet is a full circle; one too flat for an arc the line between its
    // ends, as the writer writes it.
    const double span = arcFileSpan(arcStart, arcEnd);
    VElement arc;
    if (isFlatArcSpan(span)) {
        const VPointD from = pointOnCircle(arcCentre.x, arcCentre.y, arcRadius, arcStart);
        const VPointD to = pointOnCircle(arcCentre.x, arcCentre.y, arcRadius, arcStart + span);
        // Its ends, unlike its centre, are no values of the file: they must be in range too.
        if (std::max({ std::fabs(from.x), std::fabs(from.y), std::fabs(to.x), std::fabs(to.y) })
            > VFileDxf::MaxValue) {
            implausible = true;
            return;
        }
        arc.setLine(float(from.x), float(from.y), float(to.x), float(to.y), 0);
        if (plane.kind() == VDxfOcs::Tilted)
            placeCopy(VDxfPlacement(plane, elevation), arc);
        else if (!storedSamePoint(from.x, from.y, to.x, to.y))
            addSegment(VDxfBelow(plane).point(from), VDxfBelow(plane).point(to), 0.0);
        return;
    }
    if (plane.kind() == VDxfOcs::Tilted) {
        if (arcClosesCircle(arcRadius, span))
            arc.setCircle(float(arcCentre.x), float(arcCentre.y), float(arcRadius), 0, 360, false, 0);
        else
            arc.setArc(arcCentre, arcRadius, arcStart, arcStart + span, false, 0);
        placeCopy(VDxfPlacement(plane, elevation), arc);
        return;
    }
    const VDxfBelow ocs(plane);
    const VPointD centre = ocs.point(arcCentre);
    if (arcClosesCircle(arcRadius, span)) {
        graphic->addCircle(centre.x, centre.y, arcRadius, 0, 360, false, layer, Stamp);
        return;
    }
    // The end points come from the file's own values, rounded once (see VElement::setArc).
    // Seen from below the arc runs the other way: counter-clockwise from its mirrored end.
    double start = std::fmod(ocs.arcStart(arcStart, span), 360.0);
    if (start < 0)
        start += 360.0;
    graphic->addArc(centre.x, centre.y, arcRadius, start, start + span, false, layer, Stamp);
}

void DxfParser::readCircle()
{
    VPointD circleCentre;
    double circleRadius = 1;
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
    entityHeight = heightIn(plane, elevation);
    if (implausible || !(circleRadius > 0))
        return;
    if (plane.kind() == VDxfOcs::Tilted) {
        VElement circle;
        circle.setCircle(float(circleCentre.x), float(circleCentre.y), float(circleRadius), 0, 360,
                         false, 0);
        placeCopy(VDxfPlacement(plane, elevation), circle);
        return;
    }
    const VPointD centre = VDxfBelow(plane).point(circleCentre);
    graphic->addCircle(centre.x, centre.y, circleRadius, 0, 360, false, layer, Stamp);
}

void DxfParser::readEllipse()
{
    // The centre and the major axis are world coordinates; the extrusion, this entity's
    // alone, is the normal of its plane. Without its groups an ellipse is the unit circle.
    VPointD ellipseCentre;
    VPointD ellipseMajor { 1, 0 };
    double ellipseRatio = 1, ellipseStart = 0, ellipseEnd = 2 * VPi;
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
        case 30:
            takeHeight(entityHeight.start);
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
    entityHeight.end = entityHeight.start;
    entityHeight.level = plane.kind() != VDxfOcs::Tilted && majorZ == 0.0;
    if (implausible)
        return;
    // A ratio above 1 makes the other axis the longer one: the points are the same. One of 0
    // or below makes no ellipse.
    if (!(ellipseRatio > 0)) {
        remark("ELLIPSE", RatioText);
        return;
    }
    // The other axis is the normal crossed with the major axis, times the ratio; the drawing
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
    // Every point of the chain lies within the axes' reach of the centre: it stays in range.
    if (std::max(std::fabs(centre.x), std::fabs(centre.y)) + std::hypot(major.x, major.y)
            + std::hypot(minor.x, minor.y)
        > VFileDxf::MaxValue) {
        implausible = true;
        return;
    }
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
    // Each point is an x followed by its y: an x whose y never came, or a y without its x,
    // makes the spline lack a point.
    double x = 0;
    double fitX = 0;
    bool pendingX = false;
    bool pendingFitX = false;
    bool haveZ = false;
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
        case 30:
        case 31: {
            // Level when every point lies at one height.
            double z = 0;
            takeHeight(z);
            if (!haveZ)
                entityHeight.start = entityHeight.end = z;
            else if (z != entityHeight.start)
                entityHeight.level = false;
            haveZ = true;
            break;
        }
        case 10:
            if (pendingX)
                missValue();
            take(x);
            pendingX = true;
            break;
        case 20: {
            double y = 0;
            take(y);
            if (!pendingX)
                missValue();
            pendingX = false;
            // Points beyond the cap overwrite the last one, as surplus points do below.
            if (points.size() < size_t(VFileDxf::MaxSplinePoints))
                points.push_back(VPointD { x, y });
            else
                points.back() = VPointD { x, y };
            break;
        }
        case 11:
            if (pendingFitX)
                missValue();
            take(fitX);
            pendingFitX = true;
            break;
        case 21: {
            double y = 0;
            take(y);
            if (!pendingFitX)
                missValue();
            pendingFitX = false;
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
    if (pendingX || pendingFitX)
        missValue();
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
    // Each vertex is an x followed by its y; an x whose y never came, or a y without its x,
    // leaves a vertex the polyline cannot do without.
    double nextX = 0;
    bool pendingX = false;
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
            if (pendingX)
                missValue();
            take(nextX);
            pendingX = true;
            break;
        case 20: {
            double y = 0;
            take(y);
            if (!pendingX)
                missValue();
            pendingX = false;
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
    if (pendingX)
        missValue();
    const VDxfOcs ocs = takenOcs();
    entityHeight = heightIn(ocs, elevation);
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
    poly.world = (flags & Polyline3d) != 0;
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
    VPointD at;
    double atZ = 0;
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
        case 30:
            takeHeight(atZ);
            break;
        case 70:
            takeInt(flags);
            break;
        default:
            break;
        }
    });
    // A face record of a polyface mesh (128 without 64) lists vertex numbers, not a place;
    // a frame vertex of a fitted spline is one of its control points, off the drawn line.
    if (!implausible && (flags & PolyfaceRecord) && !(flags & PolyfaceVertex))
        return;
    // A vertex is its place: one that gives none is dropped, not drawn at the origin.
    if (!gave(10) && !gave(20) && !poly.dropped)
        missValue();
    if (!implausible && (flags & SplineFrameVertex)) {
        // Kept for a polyline that has nothing but its frame.
        if (!poly.dropped && poly.frame.size() < size_t(VFileDxf::MaxSplinePoints))
            poly.frame.push_back(VDxfRead::FramePoint { at, atZ });
        return;
    }
    const bool first = !poly.started;
    poly.started = true;
    if (implausible || poly.dropped) {
        // Neither the segment to this vertex nor the one from it is drawn.
        poly.havePrevious = false;
        return;
    }
    addVertex(at, atZ, bulge, first);
}

void DxfParser::addVertex(const VPointD &at, double atZ, double bulge, bool first)
{
    entityHeight = polylineHeight(poly.previousZ, atZ);
    if (first) {
        poly.first = at;
        poly.firstZ = atZ;
        poly.haveFirst = true;
    } else if (poly.havePrevious) {
        addSegment(poly.ocs, poly.elevation, poly.previous, at, poly.bulge);
    }
    poly.previous = at;
    poly.previousZ = atZ;
    poly.havePrevious = true;
    poly.bulge = bulge;
}

void DxfParser::readSeqend()
{
    readPairs([](int) {});
    // A spline-fit polyline without its fitted vertices is drawn by its frame.
    if (poly.open && !poly.started && !poly.dropped) {
        for (size_t i = 0; i < poly.frame.size(); ++i)
            addVertex(poly.frame[i].at, poly.frame[i].z, 0.0, i == 0);
    }
    entityHeight = polylineHeight(poly.previousZ, poly.firstZ);
    if (poly.open && poly.closed && poly.haveFirst && poly.havePrevious)
        addSegment(poly.ocs, poly.elevation, poly.previous, poly.first, poly.bulge);
    poly = {};
}

} // namespace VDxfRead
