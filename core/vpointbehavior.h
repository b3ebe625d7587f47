#ifndef VPOINTBEHAVIOR_H
#define VPOINTBEHAVIOR_H

// What a document does with the mouse before the running command hears of it
// (VGraphic::behavior, set with VGraphic::setBehavior).
class VPointBehavior
{
public:
    static constexpr int None = 0;
    // The command takes the snapper's point on the button release.
    static constexpr int FreePoint = 1;
    // An outline from the first corner to the mouse.
    static constexpr int RubberRect = 2;
    // An outline of the view's size centred on the mouse.
    static constexpr int CenteredRect = 3;
    // The element the snapper finds under the mouse is highlighted.
    static constexpr int SnapNextElement = 4;
};

#endif // VPOINTBEHAVIOR_H
