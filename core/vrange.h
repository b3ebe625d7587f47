#ifndef VRANGE_H
#define VRANGE_H

class VElement;

// The drawing's range: no coordinate or radius lies farther from the zero point. The file
// readers drop larger values, so an element beyond it could be saved but never read back;
// edits refuse results that would leave it.
inline constexpr double VMaxCoordinate = 1.0e9;

// Whether every coordinate and the radius of the element lie within the drawing's range.
bool isWithinRange(const VElement &element);

#endif // VRANGE_H
