#ifndef VDXFBLOCKS_H
#define VDXFBLOCKS_H

#include "core/vmath.h"

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class VDrawing;
class VDxfScanner;

// The block definitions of a DXF text and the drawings their references place. Each block is
// read once, when a reference first needs it, into a drawing of its own at the block's
// coordinates; references copy from there. Hostile files are bounded: references nest at
// most MaxDepth deep, a block never holds itself, and all references together make at most
// MaxElements elements.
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
        const VDrawing *drawing = nullptr; // null when refused
        VPointD base;
    };
    // Reads the entities of a block into its drawing.
    using Reader = std::function<void(VDrawing *block, VDxfScanner &entities)>;

    // Finds the definitions (BLOCK .. ENDBLK) in the text, which must outlive this.
    VDxfBlocks(const char *text, qint64 length);
    ~VDxfBlocks();

    bool isEmpty() const { return m_blocks.empty(); }
    // The block named (names are compared in upper case), read with reader on first use.
    Block block(std::string_view name, const Reader &reader, Refusal *why);

    // Takes count elements from what references may make; false once that is spent.
    bool spend(qint64 count);
    bool exhausted() const { return m_spent >= MaxElements; }

private:
    struct Definition
    {
        qint64 begin = 0; // the first entity
        qint64 end = 0; // its ENDBLK
        VPointD base;
        std::unique_ptr<VDrawing> drawing;
        bool reading = false;
    };
    static std::string key(std::string_view name);
    void scan(qint64 length);

    const char *m_text;
    std::map<std::string, Definition> m_blocks;
    int m_depth = 0;
    qint64 m_spent = 0;
};

#endif // VDXFBLOCKS_H
