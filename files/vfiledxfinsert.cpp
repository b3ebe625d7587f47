// Reading the DXF texts and block references (INSERT).
#include "core/vdrawing.h"
#include "core/velement.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "files/vdxfblocks.h"
#include "files/vdxfplacement.h"
#include "files/vdxftext.h"
#include "files/vfiledxfparser.h"
#include "files/vfonts.h"
#include "files/vpassedover.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Longest text line and style name taken from a TEXT entity.
constexpr size_t MaxTextLength = 32758;
constexpr size_t MaxStyleLength = 248;
// Names of what is passed over: refused block references.
constexpr int UnknownBlockText = 507;
constexpr int BlockInItselfText = 508;
constexpr int NestedTooDeepText = 509;
// Why a text in a plane tilted out of the drawing is passed over: its projection is slanted.
constexpr int TiltedText = 820;
// The same for a text in a block placed with unequal scales, which slant it as well.
constexpr int UnequalScaleText = 914;
// What a text element cannot hold: a stretched or slanted font. Such texts are drawn plain.
constexpr int WidthFactorText = 915;
constexpr int ObliqueText = 916;
// Why block content is passed over: a tilted reference would need heights it does not have.
constexpr int HeightText = 917;
// A width factor this close to 1 and an oblique angle this close to 0 are none.
constexpr double PlainTextTolerance = 1e-9;

// The entity name of an element type, to name block content by.
std::string_view entityName(int type)
{
    switch (type) {
    case VElement::POINT:
        return "POINT";
    case VElement::LINE:
        return "LINE";
    case VElement::ARC:
        return "ARC";
    case VElement::CIRCLE:
        return "CIRCLE";
    case VElement::TEXT:
        return "TEXT";
    default:
        return "INSERT";
    }
}

} // namespace

namespace VDxfRead {

void DxfParser::readInsert()
{
    std::string name;
    VDxfPlacement::Reference reference;
    int columns = 1;
    int rows = 1;
    double columnSpacing = 0;
    double rowSpacing = 0;
    readPairs([&](int code) {
        if (takeExtrusion(code))
            return;
        switch (code) {
        case 2:
            name.assign(scanner.value());
            break;
        case 10:
            take(reference.insertion.x);
            break;
        case 20:
            take(reference.insertion.y);
            break;
        case 30:
            take(reference.elevation);
            break;
        case 41:
            take(reference.xScale);
            break;
        case 43:
            take(reference.zScale);
            break;
        case 42:
            take(reference.yScale);
            break;
        case 50:
            take(reference.rotation);
            break;
        case 44:
            take(columnSpacing);
            break;
        case 45:
            take(rowSpacing);
            break;
        case 70:
            takeInt(columns);
            break;
        case 71:
            takeInt(rows);
            break;
        default:
            break;
        }
    });
    // A reference places its block at its insertion point: one that gives none is dropped.
    if (!gave(10) && !gave(20))
        missValue();
    reference.ocs = takenOcs();
    // A scale of 0 places the block nowhere: a value out of range as well.
    if (reference.xScale == 0.0 || reference.yScale == 0.0)
        implausible = true;
    if (implausible)
        return;
    const int ownLayer = layer;
    VDxfBlocks::Refusal why = VDxfBlocks::Placed;
    const VDxfBlocks::Block block = blocks.block(
        name,
        [this](VDxfBlockDrawing *drawing, VDxfScanner &entities) {
            DxfParser inner(drawing, entities, blocks, passedOver, badNumbers);
            // A block's strings are in the encoding the header named.
            inner.version = version;
            inner.codePage = codePage;
            inner.undecoded = undecoded;
            inner.runEntities(drawing);
        },
        &why);
    if (!block.drawing) {
        passOver(why == VDxfBlocks::OfItself
                     ? BlockInItselfText
                     : (why == VDxfBlocks::TooDeep ? NestedTooDeepText : UnknownBlockText));
        return;
    }
    if (block.drawing->elements.isEmpty())
        return;
    reference.base = block.base;
    reference.baseZ = block.baseZ;
    // Block elements on the layer that follows the reference, or on none, take its layer.
    std::vector<int> layerOf(size_t(VDrawing::MaxLayers) + 1, ownLayer);
    for (const VLayer *blockLayer : block.drawing->layers) {
        if (blockLayer->number > 0 && blockLayer->number <= VDrawing::MaxLayers
            && blockLayer->name != QLatin1String(VDxfBlocks::ByReferenceLayer))
            layerOf[size_t(blockLayer->number)] = graphic->addLayerAnyCase(blockLayer->name);
    }
    // Every copy of an array costs the elements it walks (at least one), whether or not they
    // make anything, so that an array of copies that make nothing ends as soon.
    columns = qMax(1, columns);
    rows = qMax(1, rows);
    const qint64 walked = qMax(qsizetype(1), block.drawing->elements.size());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (blocks.exhausted())
                return;
            reference.cellOffset = VPointD { column * columnSpacing, row * rowSpacing };
            const VDxfPlacement placement(reference);
            qint64 made = 0;
            // In a block being read the copies lie at heights of their own.
            if (heights)
                heights->resize(size_t(graphic->elements.size()), entityHeight);
            const QList<VElement *> &content = block.drawing->elements;
            for (qsizetype i = 0; i < content.size(); ++i) {
                const VElement *element = content[i];
                if (!element->hasFlags(VElement::ACTIVE))
                    continue;
                const VDxfHeight at = block.drawing->heightOf(i);
                // A reference tilted out of the drawing, or scaled unequally, would slant
                // most texts.
                if (element->type == VElement::TEXT && !placement.keepsText(element->a1)) {
                    remark("TEXT",
                           reference.ocs.kind() == VDxfOcs::Tilted ? TiltedText : UnequalScaleText);
                } else if (!placement.follows(at)) {
                    remark(entityName(element->type), HeightText);
                } else {
                    made += placement.copy(*element, graphic, layerOf[size_t(element->layer)],
                                           Stamp, at, heights);
                }
            }
            if (!blocks.spend(qMax(walked, made)))
                return;
        }
    }
}

void DxfParser::readText()
{
    // 72 and 73 are the alignment; a text that names neither has no alignment flag, as it
    // had none in the file.
    VDxfText::Groups groups;
    bool aligned = false;
    QString text;
    std::string_view style;
    bool haveStyle = false;
    VDxfText::SettingsReader settings;
    VPointD textPos;
    double elevation = 0;
    double widthFactor = 1;
    double oblique = 0;
    readPairs([&](int code) {
        if (takeExtrusion(code))
            return;
        if (code >= 1000) {
            settings.take(code, scanner.rawValue());
            return;
        }
        switch (code) {
        case 1: {
            const std::string_view v = scanner.rawValue().substr(0, MaxTextLength);
            text = decode(v, true);
            break;
        }
        case 7:
            style = scanner.value().substr(0, MaxStyleLength);
            haveStyle = true;
            break;
        case 10:
            take(textPos.x);
            break;
        case 20:
            take(textPos.y);
            break;
        case 30:
            take(elevation);
            break;
        case 11:
            take(groups.second.x);
            groups.haveSecond = true;
            break;
        case 21:
            take(groups.second.y);
            groups.haveSecond = true;
            break;
        case 40:
            take(groups.height);
            break;
        case 50:
            take(groups.angle);
            break;
        case 41:
            take(widthFactor);
            break;
        case 51:
            take(oblique);
            break;
        case 72:
            takeInt(groups.horizontal);
            aligned = true;
            break;
        case 73:
            takeInt(groups.vertical);
            aligned = true;
            break;
        default:
            break;
        }
    });
    const VDxfOcs plane = takenOcs();
    entityHeight = heightIn(plane, elevation);
    if (implausible || text.isEmpty())
        return;
    // Drawn all the same, in the plain font: the open tells so.
    if (std::fabs(widthFactor - 1.0) > PlainTextTolerance)
        remark("TEXT", WidthFactorText);
    if (std::fabs(std::remainder(oblique, 360.0)) > PlainTextTolerance)
        remark("TEXT", ObliqueText);
    VDxfText::Style look;
    if (haveStyle)
        look = VDxfText::readStyle(style);
    // A text without our settings has the spacings in proportion to its height.
    const double height = groups.height;
    double letterSpacing = 0.2 * height;
    double wordSpacing = 0.6 * height;
    double lineDistance = 1.4 * height;
    if (settings.valid()) {
        const VDxfText::Settings &s = settings.settings();
        look.layout = s.layout;
        look.radius = s.layout == VElement::TEXTSTRAIGHT ? 0.0 : s.radius;
        letterSpacing = s.letterSpacing;
        wordSpacing = s.wordSpacing;
        lineDistance = s.lineDistance;
    }
    const int font = fonts()->getFontNumber(look.font);
    groups.first = textPos;
    const VDxfBelow ocs(plane);
    if (ocs.mirrors()) {
        ocs.placeText(groups);
        aligned = true;
    }
    const bool onArc = look.layout == VElement::TEXTARCCW || look.layout == VElement::TEXTARCCCW;
    const VDxfText::Placement p = onArc
        ? VDxfText::placeOnArc(groups, letterSpacing, wordSpacing, lineDistance)
        : VDxfText::place(groups, font, text, letterSpacing, wordSpacing, lineDistance);
    const quint32 flags = look.layout | (aligned ? p.alignment : 0);
    if (plane.kind() == VDxfOcs::Tilted) {
        // Projected from its plane; one that would come out slanted, which no text element
        // is, is passed over.
        const VDxfPlacement projection(plane, elevation);
        VElement element;
        element.setText(float(p.at.x), float(p.at.y), font, text, flags, float(p.height),
                        float(p.angle), float(look.radius), float(p.letterSpacing),
                        float(p.wordSpacing), float(p.lineDistance), 0);
        if (element.type == VElement::TEXT && projection.keepsText(p.angle))
            placeCopy(projection, element);
        else
            remark("TEXT", TiltedText);
        return;
    }
    graphic->addText(p.at.x, p.at.y, font, text, flags, p.height, p.angle, look.radius,
                     p.letterSpacing, p.wordSpacing, p.lineDistance, layer, Stamp);
}

} // namespace VDxfRead
