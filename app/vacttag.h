#ifndef VACTTAG_H
#define VACTTAG_H

#include "app/vaction.h"
#include "core/vmath.h"

class VGraphic;

// The tagging commands: they mark elements of the current document for the edit commands
// by picking an element (alone, its contour or its layer), by a window or by a fence line.
// Tagging changes no geometry, so it makes no undo step.
class VActTag : public VAction
{
public:
    static constexpr int BehaviorElement = 101;
    static constexpr int BehaviorContour = 102;
    static constexpr int BehaviorUntagRange = 103;
    static constexpr int BehaviorTagRange = 104;
    static constexpr int BehaviorUntagInters = 105;
    static constexpr int BehaviorTagInters = 106;
    static constexpr int BehaviorLayer = 107;

    VActTag();
    virtual ~VActTag();

    // behavior: number of the running command; code: a VEventCode. Numbers outside 101 to
    // 107 do nothing.
    void serveEvent(int behavior, int code) override;

    // The first corner of a window or first end of a fence of this document's command;
    // VNoValue in both while there is none.
    float firstX() const;
    float firstY() const;

private:
    // Each document has its own: a window begun in one drawing never tags another's.
    struct FirstPoint
    {
        float x = VNoValue;
        float y = VNoValue;
    };
    FirstPoint m_first;

    // Element, contour and layer: what is picked flips to the other state.
    void pickCommand(int behavior, int code);
    // Window and fence, tagging or untagging.
    void twoPointCommand(int behavior, int code);
};

#endif // VACTTAG_H
