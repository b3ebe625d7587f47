#ifndef VDXFBLOCKS_H
#define VDXFBLOCKS_H

#include "core/vdrawing.h"
#include "core/vmath.h"
#include "files/vdxfplacement.h"

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class VDxfScanner;

// The elements of a block and the heights they lie at in it, one for each element.
class VDxfBlockDrawing : public VDrawing
{
public:
    std::vector<VDxfHeight> heights;

    VDxfHeight heightOf(qsizetype index) const
    {
        return index >= 0 && size_t(index) < heights.size() ? heights[size_t(index)] : VDxfHeight();
    }
};

// The block definitions of a DXF text and the drawings their references place. A block is
// read, when a reference needs it, into a drawing of its own at the block's coordinates;
// references copy from there. Hostile files are bounded: references nest at most MaxDepth
// deep, a block never holds itself, and all references together walk at most MaxElements
// elements (the entities of the blocks read, the elements of every copy placed), whether or
// not the copies make anything.
//
// What a reference draws does not hang on what came before it: a block read whole is kept
// for every reference with room for its nesting; one that the nesting limit cut short is kept
// only for references at the same depth; one in which a block met itself is kept only for
// references outside any block, and read anew inside one, where the blocks around it count.
class VDxfBlocks
{
public:
    static constexpr int MaxDepth = 16;
    static constexpr qint64 MaxElements = 1000000;
    // The layer whose elements take the layer of the reference that places them.
    static constexpr std::string_view ByReferenceLayer = "0";

    // Why a reference places nothing.
    enum Refusal { Placed, Unknown, OfItself, TooDeep };

    struct Block
    {
        std::shared_ptr<const VDxfBlockDrawing> drawing; // null when refused
        VPointD base;
        double baseZ = 0;
    };
    // Reads the entities of a block into its drawing.
    using Reader = std::function<void(VDxfBlockDrawing *block, VDxfScanner &entities)>;

    // Finds the definitions (BLOCK .. ENDBLK) in the text, which must outlive this.
    VDxfBlocks(const char *text, qint64 length);
    ~VDxfBlocks();

    bool isEmpty() const { return m_blocks.empty(); }
    // The block named (names are compared in upper case), read with reader on first use.
    Block block(std::string_view name, const Reader &reader, Refusal *why);

    // Takes count elements walked from what references may walk; false once that is spent.
    bool spend(qint64 count);
    bool exhausted() const { return m_spent >= MaxElements; }

private:
    struct Definition
    {
        qint64 begin = 0; // the first entity
        qint64 end = 0; // its ENDBLK
        VPointD base;
        double baseZ = 0;
        // Read whole, with the levels of blocks it holds (itself included).
        std::shared_ptr<const VDxfBlockDrawing> whole;
        int height = 0;
        // Cut short by the nesting limit, by the depth it was read at.
        std::map<int, std::shared_ptr<const VDxfBlockDrawing>> cutAt;
    };
    // A block being read, and what its reading met.
    struct Reading
    {
        Definition *definition = nullptr;
        int height = 1;
        bool cutByDepth = false;
        bool metItself = false; // a block inside it, or itself, met a block around it
    };
    static std::string key(std::string_view name);
    void scan(qint64 length);
    std::shared_ptr<const VDxfBlockDrawing> read(Definition &definition, const Reader &reader);
    // Tells the block being read (if any) what a block it places holds.
    void placed(int height, bool cutByDepth);

    const char *m_text;
    std::map<std::string, Definition> m_blocks;
    // The blocks being read, outermost first: their number is the depth.
    std::vector<Reading> m_reading;
    qint64 m_spent = 0;
};

#endif // VDXFBLOCKS_H
