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
        while ((have = pairs.next()) && pairs.code() != 0) {
            if (pairs.code() == 2)
                name = key(pairs.value());
            else if (pairs.code() == 10)
                base.x = coordinate(pairs);
            else if (pairs.code() == 20)
                base.y = coordinate(pairs);
        }
        // The first definition of a name counts; a later one is passed over.
        if (!have || name.empty() || m_blocks.count(name))
            continue;
        Definition &definition = m_blocks[name];
        definition.begin = pairs.pairPosition();
        definition.end = length;
        definition.base = base;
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
    if (definition.reading) {
        *why = OfItself;
        return {};
    }
    if (!definition.drawing) {
        if (m_depth >= MaxDepth) {
            *why = TooDeep;
            return {};
        }
        auto drawing = std::make_unique<VDrawing>();
        drawing->clearLayers();
        drawing->currentLayer = drawing->addLayer(
            QString::fromLatin1(ByReferenceLayer.data(), ByReferenceLayer.size()));
        VDxfScanner entities(m_text + definition.begin, definition.end - definition.begin);
        definition.reading = true;
        ++m_depth;
        reader(drawing.get(), entities);
        --m_depth;
        definition.reading = false;
        definition.drawing = std::move(drawing);
    }
    return Block { definition.drawing.get(), definition.base };
}

bool VDxfBlocks::spend(qint64 count)
{
    if (exhausted())
        return false;
    m_spent += count;
    return true;
}
