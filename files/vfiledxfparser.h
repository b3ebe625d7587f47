#ifndef VFILEDXFPARSER_H
#define VFILEDXFPARSER_H

// The parser the DXF reader shares among its parts: the sections, header and layers
// (vfiledxf.cpp), the curves and polylines (vfiledxfentities.cpp), texts and block
// references (vfiledxfinsert.cpp).
#include "core/vmath.h"
#include "files/vdxfblocks.h"
#include "files/vdxfplacement.h"
#include "files/vdxfscanner.h"
#include "files/vdxfstring.h"
#include "files/vpassedover.h"

#include <QString>

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

class VDrawing;

namespace VDxfRead {

// A frame vertex of a spline-fit polyline.
struct FramePoint
{
    VPointD at;
    double z = 0;
};

// The first value of the file that is no number, said once at open with its line, and the
// start of the text to count that line from. Shared by the parsers of the blocks.
struct BadNumbers
{
    const char *text = nullptr;
    qint64 line = 0; // 0: none met
    std::string value;
};

// Every element carries the step that the load closes: one undo takes the whole drawing
// away and one redo brings it back, as with the other readers.
constexpr bool Stamp = true;

// The state of one parse. Every entity starts from the DXF defaults: no value carries over
// from the entity before.
class DxfParser
{
public:
    DxfParser(VDrawing *target, VDxfScanner &pairs, VDxfBlocks &definitions, VPassedOver &passed,
              BadNumbers &bad)
        : graphic(target)
        , scanner(pairs)
        , blocks(definitions)
        , passedOver(passed)
        , badNumbers(bad)
    {
    }

    // Reads the pairs into the document; None, or what the reader has to tell about the
    // text: NotDxf, or CutShort when it ends before its end mark.
    int run();
    // Reads the entities of a block definition (the scanner holds nothing else) into the
    // block's drawing, with the height of each element.
    void runEntities(VDxfBlockDrawing *block);
    // Whether the file named the layer of the number.
    bool namedLayer(int number) const
    {
        return number >= 0 && size_t(number) < named.size() && named.test(size_t(number));
    }

private:
    // Takes the value of the current pair into the slot. An empty value reads as 0. A number
    // beyond MaxValue (a flag: beyond the int range) is no drawing data, nor is a value that
    // is no number ("abc", "1,5"): the slot keeps its value and the entity is marked
    // implausible, to be dropped rather than drawn somewhere else.
    void take(double &slot);
    void takeInt(int &slot);
    // A height the drawing does not show (a z of a line's ends, a point, a vertex): one that is
    // no number or beyond range leaves the slot, and only a tilted reference, which would need
    // it, passes the entity over.
    void takeHeight(double &slot);
    // Marks the entity as holding a value that is no number, and keeps the first such value.
    void refuseNumber();
    // Reads the pairs of one entity, handing every pair but the ending code 0 to handle
    // (code 8 is taken as the layer first). The scanner then stands on the next entity.
    template<typename Handler> void readPairs(Handler handle)
    {
        implausible = false;
        notNumber = false;
        missing = false;
        flattenedBulge = false;
        pointGroups = 0;
        entityHeight = VDxfHeight();
        extrusion[0] = 0;
        extrusion[1] = 0;
        extrusion[2] = 1;
        bool valueCut = false;
        while (scanner.next() && scanner.code() != 0) {
            valueCut = scanner.valueCut();
            const int code = scanner.code();
            if (code == 8) {
                takeLayer(scanner.value());
                continue;
            }
            if (code >= 10 && code <= 23)
                pointGroups |= 1u << (code - 10);
            handle(code);
        }
        // A point given by one of its coordinates alone is no point.
        if ((pointGroups ^ (pointGroups >> 10)) & 0xFu)
            missValue();
        // A text cut inside a value of the entity leaves it without that value and the groups
        // that would follow: not drawn, and not named apart (the open says the text is cut
        // short).
        cutOff = valueCut;
        implausible = implausible || cutOff;
    }
    // Whether the entity read gave the group (10 to 23, the coordinates of its points).
    bool gave(int code) const { return (pointGroups >> (code - 10)) & 1u; }
    // Marks the entity as lacking a value it cannot do without: it is dropped and named.
    void missValue()
    {
        implausible = true;
        missing = true;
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
    // Counts an entity dropped for a value beyond range (or no number), under its own name.
    void passOverOutOfRange(std::string_view key);
    // Counts an entity of the kind drawn otherwise than the file says, and why.
    void remark(std::string_view key, int why);
    void addSegment(const VPointD &from, const VPointD &to, double bulge);
    // A polyline segment between two points of the object coordinates at the elevation.
    void addSegment(const VDxfOcs &ocs, double elevation, const VPointD &from, const VPointD &to,
                    double bulge);
    // The bulge a segment is drawn with: 0 (its chord) for one too flat for an arc, or whose
    // arc would reach beyond MaxValue (then flattenedBulge is set, to be named).
    double chordBulge(const VPointD &from, const VPointD &to, double bulge);
    // Adds the element as the placement of an entity's tilted plane puts it, with the
    // heights of what it makes when in a block.
    void placeCopy(const VDxfPlacement &placement, const VElement &element);
    // The heights of a polyline segment between vertices at these heights.
    VDxfHeight polylineHeight(double fromZ, double toZ) const;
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
    // Takes a plausible vertex of the polyline: the segment from the one before.
    void addVertex(const VPointD &at, double atZ, double bulge, bool first);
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
    BadNumbers &badNumbers;
    int layer = 0;
    std::string layerName;
    bool layerNamed = false;
    // The layers the file named, by number.
    std::bitset<256> named;
    // The entity being read holds a value beyond range, or (notNumber) one that is no number,
    // or (missing) lacks one it cannot do without.
    bool implausible = false;
    bool notNumber = false;
    bool missing = false;
    // The text ended inside a value of the entity.
    bool cutOff = false;
    // The coordinate groups 10 to 23 the entity gave, bit (code - 10).
    unsigned pointGroups = 0;
    // A polyline segment of the entity was drawn as its chord, its arc beyond range.
    bool flattenedBulge = false;

    // The extrusion of the entity being read: DXF's default is +z.
    double extrusion[3] = { 0, 0, 1 };

    // The heights of the elements in a block being read (null outside blocks), and of the
    // elements the entity being read makes.
    std::vector<VDxfHeight> *heights = nullptr;
    VDxfHeight entityHeight;
    // The height of an entity of the object coordinates at the elevation: seen from below
    // the elevation runs down; in a tilted plane it is not level.
    static VDxfHeight heightIn(const VDxfOcs &ocs, double elevation);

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
        double firstZ = 0, previousZ = 0; // of a 3-D polyline
        double bulge = 0; // of the previous vertex, for the segment that leaves it
        VDxfOcs ocs;
        double elevation = 0;
        bool world = false; // a 3-D polyline: vertices carry their own heights
        std::vector<FramePoint> frame; // of a spline-fit one, drawn only without fitted ones
    } poly;
};

} // namespace VDxfRead

#endif // VFILEDXFPARSER_H
