/*
 * Holds the NC frame: an origin per coordinate system, the active system, and a per-axis shift
 * with a stored copy. setShift and clearShift change both copies; suspendShift clears only the
 * working shift until restoreShift brings back the stored one.
 */
#include "files/vncframe.h"

void VNcFrame::select(int system)
{
    if (validSystem(system))
        m_active = system;
}

void VNcFrame::setOrigin(int given, int axis, double value)
{
    const int s = system(given);
    if (validSystem(s))
        m_systems[size_t(s)][size_t(axis)] = value;
}

void VNcFrame::setOriginHere(int given, int axis, double machine, double value)
{
    // The origin is chosen so that the machine position, less the shift, reads as value.
    setOrigin(given, axis, machine - m_shift[size_t(axis)] - value);
}

void VNcFrame::shiftHere(int axis, double machine, double value)
{
    setShift(axis, machine - m_systems[size_t(m_active)][size_t(axis)] - value);
}

void VNcFrame::setShift(int axis, double value)
{
    m_shift[size_t(axis)] = value;
    m_storedShift[size_t(axis)] = value;
}

void VNcFrame::clearShift()
{
    m_shift = {};
    m_storedShift = {};
}

void VNcFrame::suspendShift()
{
    m_shift = {};
}

void VNcFrame::restoreShift()
{
    m_shift = m_storedShift;
}
