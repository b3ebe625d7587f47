#ifndef VNCWRITTENMACHINE_H
#define VNCWRITTENMACHINE_H

#include <QByteArray>

#include <cmath>
#include <limits>
#include <utility>

class VElement;

// The machine as the NC program tells it: coordinates scaled by Factor and rounded to the
// written decimals, in the program's unit, and the position the program last wrote. Every
// decision of the writer on what is written (one point, a cut or nothing, a radius the
// machine takes) is made here, on the values the program holds, each worked out once.
class VNcWrittenMachine
{
public:
    enum Unit { Millimetres, Inches };

    // Interpreters take an arc whose radius is under 0.00127 mm (0.00005 inch) for a point and
    // refuse the program; the floor is in the program's unit, whatever Factor scales.
    static constexpr double MinArcRadiusMillimetres = 0.00127;
    static constexpr double MinArcRadiusInches = 0.00005;
    static constexpr int MaxDecimals = 9;

    // The written format; the position is kept. Decimals are clamped to 0..MaxDecimals.
    void setFormat(double factor, int decimals, Unit unit);
    double factor() const { return m_factor; }
    int decimals() const { return m_decimals; }
    Unit unit() const { return m_unit; }
    // One step of the written coordinates, in the program's unit.
    double step() const { return m_step; }
    // The least radius an arc may have as written: the interpreter's floor in the program's
    // unit, and half a step (written radii are whole steps, or their diagonals).
    double radiusFloor() const;

    // The coordinate as the program writes it and the machine reads it back: scaled by Factor
    // and rounded to the written decimals; NaN for a value that is no finite number.
    double value(double drawn) const;
    // Appends the value as a program writes it: fixed decimals, no sign on a zero; false
    // (nothing appended) for a value that is no finite number.
    static bool appendWritten(QByteArray &out, double value, int decimals);

    // --- the written position ---
    // No coordinate written yet, no circle being closed.
    void clearPosition();
    bool hasPosition() const { return !std::isnan(m_x) && !std::isnan(m_y); }
    double x() const { return m_x; }
    double y() const { return m_y; }
    // The position on one axis, for a word that writes only that axis.
    double &xRef() { return m_x; }
    double &yRef() { return m_y; }
    // The drawn point written, or a circle's close point while one is written.
    void moveTo(float x, float y);
    void setPosition(double x, double y)
    {
        m_x = x;
        m_y = y;
    }
    // Where a circle being written ends: where it started, as written. NaN otherwise.
    void setClose(double x, double y)
    {
        m_closeX = x;
        m_closeY = y;
    }
    void clearClose() { setClose(NaN, NaN); }
    bool closing() const { return !std::isnan(m_closeX) && !std::isnan(m_closeY); }
    double closeX() const { return m_closeX; }
    double closeY() const { return m_closeY; }

    // --- the deciders ---
    // The two points are one as the program writes them. NaN equals nothing.
    bool onePoint(float x1, float y1, float x2, float y2) const;
    // The point as written is the position the program last wrote.
    bool atPosition(float x, float y) const;
    // The element (a line, an arc or an arc's piece, a circle) written from (sx, sy), in the
    // program's unit, moves the machine nowhere: a line or an arc of at most half a turn whose
    // written end is that start (an arc so written would be read as a full circle), or an
    // arc or circle whose radius at the start or the end, about the centre the machine takes,
    // is under radiusFloor(). Points and other kinds write something.
    bool writesNothing(const VElement *element, double sx, double sy) const;
    // The same from the element's own start as written.
    bool writesNothing(const VElement *element) const;
    // The arc or circle written from (sx, sy) has a radius the machine takes for none.
    bool radiusTooSmall(const VElement *arc, double sx, double sy) const;
    // The centre the machine takes for the arc written from (sx, sy): that start plus the
    // written offset of the centre from the arc's own start.
    std::pair<double, double> centre(const VElement *arc, double sx, double sy) const;
    // The angle in degrees the machine turns through on the arc from the written position
    // (before any, the arc's start) to the arc's written end (the close point while a circle
    // is written), about the centre it takes; 360 from a point to itself.
    double sweep(const VElement *arc) const;

private:
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    double m_factor = 1.0;
    int m_decimals = 3;
    Unit m_unit = Millimetres;
    double m_step = 0.001;
    // 10 to the decimals: a written value is a whole number of these parts.
    double m_scale = 1000.0;
    double m_x = NaN;
    double m_y = NaN;
    double m_closeX = NaN;
    double m_closeY = NaN;
};

#endif // VNCWRITTENMACHINE_H
