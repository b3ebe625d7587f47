#ifndef VNCFRAME_H
#define VNCFRAME_H

#include <array>

// Where an NC program's coordinates lie on the machine: the work coordinate systems (G54 to
// G59.3, set by G10 L2 and L20), the shift of G92 and G52, and the two stored positions that
// G28 and G30 return to. A program's coordinate plus offset(axis) is the machine's; the
// reader draws in the machine's coordinates, which at the program's start are its own.
class VNcFrame
{
public:
    enum Axis { X, Y, Z, AxisCount };
    using Point = std::array<double, AxisCount>;
    // G54 is system 1, G59.3 system 9.
    static constexpr int SystemCount = 9;

    double offset(int axis) const
    {
        return m_systems[size_t(m_active)][size_t(axis)] + m_shift[size_t(axis)];
    }

    // G54 to G59.3; a number outside 1 to 9 changes nothing.
    void select(int system);
    // G10 L2: the system's origin on the axis (system 0: the active one).
    void setOrigin(int system, int axis, double value);
    // G10 L20: the system's origin such that the machine position reads as value in it.
    void setOriginHere(int system, int axis, double machine, double value);
    // G92: the shift such that the machine position reads as value.
    void shiftHere(int axis, double machine, double value);
    // G52: the shift itself.
    void setShift(int axis, double value);
    // G92.1 clears the shift and its stored value, G92.2 suspends it, G92.3 takes the stored
    // value back.
    void clearShift();
    void suspendShift();
    void restoreShift();

    // The positions G28 (0) and G30 (1) return to, in machine coordinates; the machine's
    // origin until G28.1 or G30.1 stores the current position.
    const Point &home(int which) const { return m_homes[size_t(which)]; }
    void storeHome(int which, const Point &machine) { m_homes[size_t(which)] = machine; }

private:
    static bool validSystem(int system) { return system >= 1 && system <= SystemCount; }
    int system(int given) const { return given == 0 ? m_active : given; }

    std::array<Point, SystemCount + 1> m_systems {};
    int m_active = 1;
    Point m_shift {};
    Point m_storedShift {};
    std::array<Point, 2> m_homes {};
};

#endif // VNCFRAME_H
