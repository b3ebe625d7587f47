#ifndef VSNAPSEARCH_H
#define VSNAPSEARCH_H

#include <QtGlobal>

class VDrawing;
class VElement;

// The searches of the snap modes over one drawing: which point of which element lies nearest
// to the mouse within the capture radius. Everything is measured in drawing units and in
// double; a found point is rounded to float once.
//
// Candidates are the VISIBLE elements in list order, and none at all while the drawing holds
// no live element other than rapid moves. Every comparison is strict, so of two equally near
// candidates the first in the list wins.
class VSnapSearch
{
public:
    // The mouse at (mouseX, mouseY); range is the capture radius.
    VSnapSearch(const VDrawing *drawing, double mouseX, double mouseY, double range);

    // Each search writes its point to (x, y) and tells whether it found one; without a point
    // (x, y) is the mouse.
    // The nearest start or end point (a POINT, TEXT or RECT offers its start point only).
    bool endpoint(float *x, float *y) const;
    // The centre, the middle, or the foot of the mouse, of the nearest element.
    bool centre(float *x, float *y) const;
    bool middle(float *x, float *y) const;
    bool onElement(float *x, float *y) const;
    // The point at distance along the nearest element, from the end the mouse is nearer to
    // (the start on a tie). None when the element is shorter than the distance, or the
    // distance is negative.
    bool alongElement(double distance, float *x, float *y) const;
    // The nearest intersection, limited to both elements, of two elements other than POINTs
    // whose border boxes widened by the radius hold the mouse.
    bool intersection(float *x, float *y) const;

    // The first element of the type group, other than exclude, that lies nearer to the mouse
    // than the radius and than every earlier one; null when none does.
    VElement *nearestElement(int typeGroup, const VElement *exclude) const;

    // Grid steps: GridWidth (at least MinGridWidth) times the first power of ten at least
    // minPixels wide at the zoom, up to MaxGridStep. Its value is the decimal that GridWidth
    // is written as, times the power of ten, rounded once to double, so that a grid point is
    // the same number as the coordinate typed with its digits.
    static constexpr double MinGridWidth = 1.0e-5;
    static constexpr double MaxGridStep = 10000.0 * (1.0 - 1.0e-6);
    static double gridStep(float gridWidth, double zoom, double minPixels);
    // The multiple of the step nearest to c (the smaller one on a tie), within +-32768.
    static double gridPoint(double c, double step);

    // More candidates than this within the radius of an intersection search keep only the
    // nearest ones: the pairs grow with their square.
    static constexpr int MaxIntersectionCandidates = 2048;

private:
    bool hasCandidates() const;
    // The element nearest to the mouse (any type) within the radius; null when none.
    VElement *nearestCandidate() const { return nearestElement(1, nullptr); }
    // Whether the mouse lies farther than the radius from the element's border box, so that
    // the element cannot be nearer: a cheap test before measuring.
    bool outOfReach(const VElement *element) const;
    // Writes the point rounded to float; the mouse when the point is none.
    bool put(bool found, double px, double py, float *x, float *y) const;

    const VDrawing *m_drawing;
    double m_mouseX;
    double m_mouseY;
    double m_range;
    // The radius and the slack of the cheap reach tests.
    double m_reach;
};

#endif // VSNAPSEARCH_H
