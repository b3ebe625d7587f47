#ifndef VCAMOPTIONS_H
#define VCAMOPTIONS_H

// The letters of a drawing's CAM options, one character each as the drawing and the machine
// generator files keep them, and the layer modes that the sorting passes take.
class VCamOptions
{
public:
    // VGraphic::camMode: the sorting passes run in the automatic CAM run only.
    static constexpr char CamAutomatic = 'a';

    // VGraphic::sorting: the machining order of the contours.
    static constexpr char SortNone = 'n';
    // Layer by layer, the layers in name order.
    static constexpr char SortAlpha = 'a';
    // Layer by layer, each layer used up before the next.
    static constexpr char SortLayer = 'l';
    // Inner contours before the contours that enclose them.
    static constexpr char SortContour = 'c';

    // VGraphic::direction: the sense each contour is turned into.
    static constexpr char DirectionNone = 'n';
    static constexpr char DirectionClockwise = '2';
    static constexpr char DirectionCounterClockwise = '3';
    // The longer of the two end elements first.
    static constexpr char DirectionSide = 's';

    // Layer mode of the contour building and the way pass.
    // Contours join, and follow one another, across layers.
    static constexpr char LayersAny = 'n';
    // A contour stays on one layer, and a layer is used up before the next.
    static constexpr char LayersOneByOne = 'l';
    // A contour stays on the layer of its first element; the layers go in name order.
    static constexpr char LayersByName = 'a';
};

#endif // VCAMOPTIONS_H
