#include "files/vdxfblocks.h"

#include "core/vdrawing.h"
#include "files/vdecimal.h"
#include "files/vdxfscanner.h"
#include "files/vfiledxf.h"

#include <QString>

#include <cmath>

namespace {

using namespace std::literals;

// A base point coordinate; one beyond the reader's range (or none) is the origin.
double coordinate(const VDxfScanner &pairs)
{
    double v = 0;
    if (!VDecimal::toDouble(pairs.rawValue(), v) || !(std::fabs(v) <= VFileDxf::MaxValue))
        return 0;
    return v;
}

} // namespace

VDxfBlocks::VDxfBlocks(const char *text, qint64 length)
    : m_text(text)
{
    if (text && length > 0)
        scan(length);
}

VDxfBlocks::~VDxfBlocks() = default;

std::string VDxfBlocks::key(std::string_view name)
{
    std::string upper(name);
    for (char &c : upper) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return upper;
}

void VDxfBlocks::scan(qint64 length)
{
    VDxfScanner pairs(m_text, length);
    // The definition being read: its entities end at the next entry that is none of them.
    Definition *open = nullptr;
    bool have = pairs.next();
    while (have) {
        if (pairs.code() != 0 || !pairs.numericCode()) {
            have = pairs.next();
            continue;
        }
        const std::string_view entry = pairs.value();
        const bool closes
            = entry == "ENDBLK"sv || entry == "BLOCK"sv || entry == "ENDSEC"sv || entry == "EOF"sv;
        if (open && closes) {
            open->end = pairs.pairPosition();
            open = nullptr;
        }
        if (entry != "BLOCK"sv) {
            have = pairs.next();
            continue;
        }
        std::string name;
        VPointD base;
        double baseZ = 0;
        while ((have = pairs.next()) && pairs.code() != 0) {
            if (pairs.code() == 2)
                name = key(pairs.value());
            else if (pairs.code() == 10)
                base.x = coordinate(pairs);
            else if (pairs.code() == 20)
                base.y = coordinate(pairs);
            else if (pairs.code() == 30)
                baseZ = coordinate(pairs);
        }
        // The first definition of a name counts; a later one is passed over.
        if (!have || name.empty() || m_blocks.count(name))
            continue;
        Definition &definition = m_blocks[name];
        definition.begin = pairs.pairPosition();
        definition.end = length;
        definition.base = base;
        definition.baseZ = baseZ;
        open = &definition;
    }
}

VDxfBlocks::Block VDxfBlocks::block(std::string_view name, const Reader &reader, Refusal *why)
{
    *why = Placed;
    const auto found = m_blocks.find(key(name));
    if (found == m_blocks.end()) {
        *why = Unknown;
        return {};
    }
    Definition &definition = found->second;
    for (size_t i = 0; i < m_reading.size(); ++i) {
        if (m_reading[i].definition != &definition)
            continue;
        // What this block and the blocks inside it draw now depends on the blocks around
        // them (placed inside another block, this one might refuse that one in turn).
        for (size_t k = i; k < m_reading.size(); ++k)
            m_reading[k].metItself = true;
        *why = OfItself;
        return {};
    }
    const int depth = int(m_reading.size());
    if (depth >= MaxDepth) {
        for (Reading &reading : m_reading)
            reading.cutByDepth = true;
        *why = TooDeep;
        return {};
    }
    if (definition.whole && depth + definition.height <= MaxDepth) {
        placed(definition.height, false);
        return Block { definition.whole, definition.base, definition.baseZ };
    }
    const auto cut = definition.cutAt.find(depth);
    if (cut != definition.cutAt.end()) {
        placed(MaxDepth - depth, true);
        return Block { cut->second, definition.base, definition.baseZ };
    }
    return Block { read(definition, reader), definition.base, definition.baseZ };
}

std::shared_ptr<const VDxfBlockDrawing> VDxfBlocks::read(Definition &definition,
                                                          const Reader &reader)
{
    auto drawing = std::make_shared<VDxfBlockDrawing>();
    drawing->clearLayers();
    drawing->currentLayer = drawing->addLayer(
        QString::fromLatin1(ByReferenceLayer.data(), ByReferenceLayer.size()));
    VDxfScanner entities(m_text + definition.begin, definition.end - definition.begin);
    const int depth = int(m_reading.size());
    m_reading.push_back(Reading { &definition });
    reader(drawing.get(), entities);
    const Reading done = m_reading.back();
    m_reading.pop_back();
    // Without a cut it draws the same everywhere there is room; cut by the nesting limit alone
    // the same at this depth; met in itself, the same only where no block is around it.
    if (!done.cutByDepth && !done.metItself) {
        definition.whole = drawing;
        definition.height = done.height;
    } else if (!done.metItself || depth == 0) {
        definition.cutAt[depth] = drawing;
    }
    placed(done.height, done.cutByDepth);
    return drawing;
}

void VDxfBlocks::placed(int height, bool cutByDepth)
{
    if (m_reading.empty())
        return;
    Reading &around = m_reading.back();
    around.height = qMax(around.height, height + 1);
    around.cutByDepth = around.cutByDepth || cutByDepth;
}

bool VDxfBlocks::spend(qint64 count)
{
    if (exhausted())
        return false;
    m_spent += count;
    return true;
}
