#include "files/vfiledxf.h"

#include "core/vdrawing.h"
#include "core/velement.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "core/vshell.h"
#include "files/vdecimal.h"
#include "files/vdxfblocks.h"
#include "files/vdxfplacement.h"
#include "files/vdxfscanner.h"
#include "files/vdxfstring.h"
#include "files/vfiledxfparser.h"
#include "files/vpassedover.h"
#include "files/vreadnote.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

// Progress is pushed for every entity; the status panel redraws on every 1000th call.
constexpr int ProgressInterval = 1000;
constexpr int ReadingText = 292;
// Why an entity holding a value beyond MaxValue is passed over.
constexpr int OutOfRangeText = 580;
// Strings in a code page that this system cannot read: "<581> <name> <count> (<582>)".
constexpr int CodePageText = 581;
constexpr int NotDecodedText = 582;
// Why an entity holding a value that is no number is passed over, and where the first such
// value stands: "<911> <line>: <value>".
constexpr int NotNumberText = 910;
constexpr int FirstNotNumberText = 911;
// What block references that place too much are told by.
constexpr int BlocksCutText = 918;
// Why an entity lacking a value it cannot do without is passed over: one coordinate of a point
// without the other, a vertex or block reference without its place.
constexpr int MissingText = 602;
// Why a polyline segment is drawn as its chord.
constexpr int FlattenedBulgeText = 913;
// Longest entry name kept in the list of what was passed over.
constexpr size_t MaxKindLength = 32;

} // namespace

namespace VDxfRead {

using namespace std::literals;

void DxfParser::refuseNumber()
{
    implausible = true;
    notNumber = true;
    if (badNumbers.line > 0 || !badNumbers.text)
        return;
    const std::string_view raw = scanner.rawValue();
    badNumbers.line = 1 + std::count(badNumbers.text, raw.data(), '\n');
    badNumbers.value.assign(VDecimal::trimmed(raw).substr(0, MaxKindLength));
}

void DxfParser::take(double &slot)
{
    double v = 0;
    if (!VDecimal::toDouble(scanner.rawValue(), v)) {
        if (VDecimal::overflows(scanner.rawValue()))
            implausible = true;
        else if (!VDecimal::trimmed(scanner.rawValue()).empty())
            refuseNumber();
        else
            slot = 0;
    } else if (std::fabs(v) > VFileDxf::MaxValue) {
        implausible = true;
    } else {
        slot = v;
    }
}

void DxfParser::takeHeight(double &slot)
{
    double v = 0;
    if (VDecimal::toDouble(scanner.rawValue(), v) && std::fabs(v) <= VFileDxf::MaxValue)
        slot = v;
    else if (!VDecimal::trimmed(scanner.rawValue()).empty())
        entityHeight.level = false;
}

void DxfParser::takeInt(int &slot)
{
    int i = 0;
    if (VDecimal::toInt(scanner.rawValue(), i)) {
        slot = i;
        return;
    }
    // A whole number that does not fit an int is out of range; "1.5" reads as 0, an empty
    // value too, a word is no number.
    double v = 0;
    const bool number = VDecimal::toDouble(scanner.rawValue(), v);
    if ((number && std::fabs(v) > double(std::numeric_limits<int>::max()))
        || (!number && VDecimal::overflows(scanner.rawValue())))
        implausible = true;
    else if (!number && !VDecimal::trimmed(scanner.rawValue()).empty())
        refuseNumber();
    else
        slot = 0;
}

int DxfParser::run()
{
    VShell *shell = VShell::instance();
    bool have = scanner.next();
    // A DXF text is pairs from its first line on, and it has entries (code 0). Any other
    // text, read as pairs, would give nothing or noise.
    if (!have || !scanner.numericCode())
        return VReadNote::NotDxf;
    bool entries = false;
    // Entities are drawn from the ENTITIES section, or from a text without sections. Those
    // of a block definition are drawn only where a reference places them.
    enum { Outside, Entities, Other } section = Outside;
    bool inBlock = false;
    while (have) {
        shell->setProgress(int(scanner.position()), ProgressInterval);
        if (scanner.code() == 9 && scanner.numericCode()) {
            readHeaderVariable();
            have = scanner.valid();
            continue;
        }
        if (scanner.code() != 0 || !scanner.numericCode()) {
            have = scanner.next();
            continue;
        }
        entries = true;
        const std::string_view key = scanner.value();
        if (key == "EOF"sv)
            return VReadNote::None;
        if (key == "SECTION"sv) {
            have = scanner.next();
            if (have && scanner.code() == 2)
                section = scanner.value() == "ENTITIES"sv ? Entities : Other;
            continue;
        }
        if (key == "ENDSEC"sv)
            section = Outside;
        else if (key == "BLOCK"sv)
            inBlock = true;
        else if (key == "ENDBLK"sv)
            inBlock = false;
        const bool drawn = !inBlock && section != Other;
        if (key == "LAYER"sv && !inBlock)
            readLayer();
        else if (!drawn || key == "ENDSEC"sv || key == "ENDBLK"sv)
            scanner.next();
        else if (!readEntity(key))
            passOver(key);
        have = scanner.valid();
    }
    return entries ? VReadNote::CutShort : VReadNote::NotDxf;
}

void DxfParser::readHeaderVariable()
{
    const std::string_view name = scanner.value();
    const bool isVersion = name == "$ACADVER"sv;
    const bool isCodePage = name == "$DWGCODEPAGE"sv;
    if (!scanner.next() || (!isVersion && !isCodePage))
        return;
    if (isVersion && scanner.code() == 1)
        version.assign(scanner.value().substr(0, 16));
    else if (isCodePage && scanner.code() == 3)
        takeCodePage(scanner.value());
    else
        return;
    if (VDxfString::holdsUtf8(version)) {
        codePage = VDxfString::CodePage::Utf8;
        undecoded.clear();
    }
}

VDxfHeight DxfParser::heightIn(const VDxfOcs &ocs, double elevation)
{
    if (ocs.kind() == VDxfOcs::Tilted)
        return VDxfHeight { 0, 0, false };
    const double z = ocs.kind() == VDxfOcs::Below ? -elevation : elevation;
    return VDxfHeight { z, z, true };
}

void DxfParser::runEntities(VDxfBlockDrawing *block)
{
    std::vector<VDxfHeight> *outer = heights;
    heights = &block->heights;
    bool have = scanner.next();
    while (have) {
        if (scanner.code() != 0 || !scanner.numericCode()) {
            have = scanner.next();
            continue;
        }
        // Reading a block is work that references spend as well: a block read anew for
        // every reference ends with the rest.
        if (!blocks.spend(1))
            break;
        const std::string_view key = scanner.value();
        if (!readEntity(key))
            passOver(key);
        // What the entity made lies at its height.
        heights->resize(size_t(graphic->elements.size()), entityHeight);
        have = scanner.valid();
    }
    heights = outer;
}

bool DxfParser::readEntity(std::string_view key)
{
    // Keywords are upper case from 'A' to 'V'; anything else is passed over quickly.
    if (key.empty() || key.front() < 'A' || key.front() > 'V')
        return false;
    if (key == "LINE"sv)
        readLine();
    else if (key == "ARC"sv)
        readArc();
    else if (key == "CIRCLE"sv)
        readCircle();
    else if (key == "LWPOLYLINE"sv)
        readLwPolyline();
    else if (key == "VERTEX"sv)
        readVertex();
    else if (key == "POINT"sv)
        readPoint();
    else if (key == "TEXT"sv)
        readText();
    else if (key == "POLYLINE"sv)
        readPolyline();
    else if (key == "SEQEND"sv)
        readSeqend();
    else if (key == "ELLIPSE"sv)
        readEllipse();
    else if (key == "SPLINE"sv)
        readSpline();
    else if (key == "INSERT"sv)
        readInsert();
    else
        return false;
    // Dropped rather than drawn elsewhere, and said so.
    if (implausible && !cutOff)
        passOverOutOfRange(key);
    else if (flattenedBulge)
        remark(key == "LWPOLYLINE"sv ? key : "POLYLINE"sv, FlattenedBulgeText);
    return true;
}

void DxfParser::passOver(std::string_view key)
{
    const std::string_view kind = key.substr(0, MaxKindLength);
    passedOver.add(QString::fromLatin1(kind.data(), qsizetype(kind.size())));
    scanner.next();
}

void DxfParser::passOver(int text)
{
    passedOver.add(VIni::instance()->getText(text));
}

void DxfParser::passOverOutOfRange(std::string_view key)
{
    remark(key, notNumber ? NotNumberText : (missing ? MissingText : OutOfRangeText));
}

void DxfParser::remark(std::string_view key, int why)
{
    passedOver.add(QString::fromLatin1(key.data(), qsizetype(key.size())), 1,
                   VIni::instance()->getText(why));
}

void DxfParser::takeCodePage(std::string_view name)
{
    codePage = VDxfString::codePageNamed(name);
    if (VDxfString::decodes(name))
        undecoded.clear();
    else
        undecoded = QString::fromLatin1(name.substr(0, MaxKindLength).data(),
                                        qsizetype(qMin(name.size(), MaxKindLength)));
}

QString DxfParser::decode(std::string_view bytes, bool text)
{
    if (!undecoded.isEmpty()
        && std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; })) {
        const VIni *ini = VIni::instance();
        // Said once, without a count: how many strings it touched tells the user nothing.
        passedOver.add(ini->getText(CodePageText) + QLatin1Char(' ') + undecoded, 0,
                       ini->getText(NotDecodedText));
    }
    return text ? VDxfString::decodeText(bytes, codePage) : VDxfString::decode(bytes, codePage);
}

void DxfParser::takeLayer(std::string_view name)
{
    if (layerNamed && name == layerName)
        return;
    layer = graphic->addLayerAnyCase(decode(name, false));
    if (layer > 0 && size_t(layer) < named.size())
        named.set(size_t(layer));
    layerName.assign(name);
    layerNamed = true;
}

bool DxfParser::takeExtrusion(int code)
{
    if (code < 210 || code > 230 || code % 10 != 0)
        return false;
    take(extrusion[(code - 210) / 10]);
    return true;
}

VDxfOcs DxfParser::takenOcs()
{
    const VDxfOcs ocs(extrusion[0], extrusion[1], extrusion[2]);
    if (ocs.kind() == VDxfOcs::Invalid)
        implausible = true;
    return ocs;
}

void DxfParser::readLayer()
{
    // Group 8 does not occur in a layer entry; every code is read plainly here. A layer that
    // is off (negative colour) or frozen (flag 1) is not shown: it comes in hidden.
    bool named = false;
    bool hidden = false;
    while (scanner.next() && scanner.code() != 0) {
        if (scanner.code() == 2) {
            takeLayer(scanner.value());
            named = true;
        } else if (scanner.code() == 62) {
            int colour = 0;
            takeInt(colour);
            hidden = hidden || colour < 0;
        } else if (scanner.code() == 70) {
            int flags = 0;
            takeInt(flags);
            hidden = hidden || (flags & 1) != 0;
        }
    }
    if (!named || !hidden)
        return;
    if (VLayer *entry = graphic->getLayerAt(graphic->getLayerIndex(layer)))
        entry->clearFlags(VLayer::VISIBLE);
}

} // namespace VDxfRead

VFileDxf::VFileDxf(const QString &fileName, VDrawing *graphic)
    : VFileBase(fileName)
    , m_graphic(graphic)
{
}

VFileDxf::~VFileDxf() = default;

bool VFileDxf::load()
{
    m_note = VReadNote::None;
    if (!loadFile(-1)) {
        m_note = VReadNote::whyUnreadable(fileName(), MaxFileSize);
        return false;
    }
    return parseDxf();
}

bool VFileDxf::parseDxf()
{
    m_note = VReadNote::None;
    m_passedOver.clear();
    if (!m_graphic)
        return false;
    m_graphic->clearLayers();
    const int fallback = m_graphic->addLayer(QStringLiteral("default"));
    rewind();
    VShell *shell = VShell::instance();
    shell->iniProgress(int(length()), VIni::instance()->getText(ReadingText));
    if (!hasBuffer() || length() == 0) {
        shell->delProgress();
        m_note = VReadNote::Empty;
        return false;
    }
    VDxfBlocks blocks(buffer(), length());
    VPassedOver passed;
    VDxfScanner scanner(buffer(), length());
    VDxfRead::BadNumbers bad;
    bad.text = buffer();
    VDxfRead::DxfParser parser(m_graphic, scanner, blocks, passed, bad);
    m_note = parser.run();
    if (bad.line > 0)
        passed.add(VIni::instance()->getText(FirstNotNumberText) + QLatin1Char(' ')
                       + QString::number(bad.line) + QStringLiteral(": \"")
                       + QString::fromLatin1(bad.value.data(), qsizetype(bad.value.size()))
                       + QLatin1Char('"'),
                   0);
    // The layer for entities that name none goes again when none came and the file does not
    // name it: else every open added it to the file's layers.
    if (!parser.namedLayer(fallback) && m_graphic->countLayerElements(fallback) == 0)
        m_graphic->removeLayer(fallback, false);
    // The elements of a hidden layer are hidden with it.
    for (VElement *e : std::as_const(m_graphic->elements)) {
        const VLayer *layer = m_graphic->getLayerAt(m_graphic->getLayerIndex(e->layer));
        if (layer && !layer->hasFlags(VLayer::VISIBLE))
            e->clearFlags(VElement::VISIBLE);
    }
    if (m_note == VReadNote::None && blocks.exhausted())
        m_note = VReadNote::BlocksCutShort;
    // Said with what was passed over too: the open names it even where nothing was drawn.
    if (blocks.exhausted())
        passed.add(VIni::instance()->getText(BlocksCutText), 0);
    m_passedOver = passed.text();
    m_position = scanner.position();
    m_graphic->startUndoStep();
    shell->delProgress();
    return m_note != VReadNote::NotDxf;
}
