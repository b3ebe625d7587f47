// Reading the machine generator into the order table, and the table's look-ups.
#include "files/vfilenc.h"

#include "core/vdrawing.h"
#include "core/vini.h"
#include "core/vstring.h"
#include "files/vgeneratorformat.h"

#include <QHash>

#include <limits>

namespace {

// Tag names are looked up by at most this many characters.
constexpr qsizetype MaxTagName = 255;

// The empty name also counts as digits, so getOrderIndex("") gives 0 and "<>" becomes "<0>".
bool isDigits(const QByteArray &text)
{
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Unlike the stops expand uses, a name also ends at '}' or at a line break.
bool isTagNameEnd(char c)
{
    return c == '>' || c == '}' || c == ':' || c == ',' || c == '\n' || c == '\r';
}

} // namespace

// The order must match the BuiltInTag enumeration, since addBuiltInTags makes these names orders 0
// to 16.
const char *const VFileNc::BuiltInTags[BuiltInTagCount]
    = { "NewLine", "Number", "X1Abs", "Y1Abs", "X2Abs", "Y2Abs", "X1Rel", "Y1Rel", "X2Rel",
        "Y2Rel",   "IAbs",   "JAbs",  "IRel",  "JRel",  "A1",    "A2",    "A" };

// Each entry is indexed by its role constant and is looked up by resolveStandardOrders.
const char *const VFileNc::StandardOrderNames[StandardOrderCount] = {
    "OrderPoint",         "OrderLine",       "OrderLineOffsetLeft", "OrderLineOffsetRight",
    "OrderLineOffsetOff", "OrderArcCW0_180", "OrderArcCW180_360",   "OrderArcCCW0_180",
    "OrderArcCCW180_360", "OrderLayerStart", "OrderLayerEnd",       "OrderContourStart",
    "OrderContourEnd",
};

bool VFileNc::prepareFormat()
{
    // The flag is cleared first, so any failure below leaves it false; only readFormat sets it
    // again.
    formatPrepared = false;
    if (!graphic) {
        fail(TextNoDocument);
        return false;
    }
    if (graphic->machineGenerator.isEmpty()) {
        fail(TextNoGenerator);
        return false;
    }
    // A bare name (the settings' default generator "iso") lies in the machines folder.
    QString path = graphic->machineGenerator;
    // A name that contains '/' is used as a path as it stands.
    if (!path.contains(QLatin1Char('/')))
        path = VIni::instance()->getMachineGeneratorPath(path);
    QByteArray text;
    QString error;
    if (!VGeneratorFormat::readFile(path, &text, nullptr, &error)) {
        fail(TextGeneratorUnreadable, path + QStringLiteral(" (") + error + ')');
        return false;
    }
    // A larger file is read only up to the size limit.
    readFormat(text);
    return true;
}

void VFileNc::addBuiltInTags()
{
    // The table is rebuilt from empty, and each built-in tag gets its position as its index and
    // empty code.
    orders.clear();
    for (int i = 0; i < BuiltInTagCount; ++i)
        orders.append(orderStruct { QByteArray(BuiltInTags[i]), QByteArray(), i });
}

void VFileNc::readFormatLine(const QByteArray &section, const QByteArray &rawLine)
{
    if (!graphic)
        return;
    using Format = VGeneratorFormat;
    const QString line = QString::fromLatin1(rawLine);
    // The first key of each table that occurs in the line, and no other of that table.
    const QByteArray key = Format::lineKey(Format::StandardsTable, section, rawLine);
    // Assignments overwrite, so when a key occurs on several lines the last one wins.
    if (key == "ContourStartInHeader")
        graphic->contourStartInHeader = getIntValue(line) != 0;
    else if (key == "LayerStartInHeader")
        graphic->layerStartInHeader = getIntValue(line) != 0;
    else if (key == "StartNumber")
        graphic->startNumber = getStringValue(line);
    else if (key == "NumberStep")
        graphic->numberStep = getStringValue(line);
    else if (key == "MaxArcAngle")
        graphic->maxArcAngle = getStringValue(line);
    else if (key == "MaxArcLength")
        graphic->maxArcLength = getStringValue(line);
    else if (key == "Tolerance")
        graphic->tolerance = getStringValue(line);
    else if (key == "Factor")
        graphic->factor = getStringValue(line);
    // The options the user chose in the CAM dialog win over the generator's.
    if (graphic->camOptionsSet)
        return;
    // This return also skips the pointing table below, so those values stay as set by the CAM
    // dialog too.
    const QByteArray option = Format::lineKey(Format::CamOptionsTable, section, rawLine);
    if (option == "Optimization")
        graphic->optimization = getIntValue(line) != 0;
    else if (option == "ContourCenter")
        graphic->contourCenter = getIntValue(line) != 0;
    else if (option == "Sorting")
        graphic->sorting = getCharValue(line);
    else if (option == "Direction")
        graphic->direction = getCharValue(line);
    const QByteArray pointing = Format::lineKey(Format::PointingTable, section, rawLine);
    if (pointing == "PointingAngle")
        graphic->pointingAngle = getFloatValue(line);
    else if (pointing == "PointingDepth")
        graphic->pointingDepth = getFloatValue(line);
    else if (pointing == "PointingLimit")
        graphic->pointingLimit = getFloatValue(line);
    else if (pointing == "PointingMaxLength")
        graphic->pointingMaxLength = getFloatValue(line);
    else if (pointing == "Pointing")
        graphic->pointing = getIntValue(line) != 0;
}

void VFileNc::readFormat(const QByteArray &text)
{
    // Built-in tags come first, then the generator's orders in file order, each indexed by its
    // position.
    addBuiltInTags();
    pointHasCode = false;
    standardOrders.fill(-1);

    VGeneratorFormat format(text);
    while (format.next()) {
        if (!format.isOrder()) {
            readFormatLine(format.section(), format.line());
            continue;
        }
        VGeneratorFormat::Order read = format.order();
        orders.append(orderStruct { std::move(read.name), std::move(read.code),
                                    int(orders.size()) });
    }
    // Roles are resolved by name before compiling, and compileOrders runs once the table is
    // complete, so an order may call one defined later in the file.
    resolveStandardOrders();
    formatPrepared = true;
    compileOrders();
}

void VFileNc::resolveStandardOrders()
{
    for (int role = 0; role < StandardOrderCount; ++role)
        standardOrders[role] = getOrderIndex(StandardOrderNames[role]);
    // The span-specific arc orders fall back to the plain order of their direction.
    const int cw = getOrderIndex("OrderArcCW");
    const int ccw = getOrderIndex("OrderArcCCW");
    for (const int role : { OrderArcCW0_180, OrderArcCW180_360 }) {
        // For example, a generator with "OrderArcCW" and no "OrderArcCW0_180" uses the former for
        // that span.
        if (standardOrders[role] < 0)
            standardOrders[role] = cw;
    }
    for (const int role : { OrderArcCCW0_180, OrderArcCCW180_360 }) {
        if (standardOrders[role] < 0)
            standardOrders[role] = ccw;
    }
    const int point = standardOrders[OrderPoint];
    // pointHasCode is true only when the point order exists and has code.
    pointHasCode = point >= 0 && point < orders.size() && !orders.at(point).code.isEmpty();
}

int VFileNc::getOrderIndex(const QByteArray &name) const
{
    // A numeric name is its own index, without a check against the table's size; writeOrder checks
    // the range.
    if (isDigits(name)) {
        // A number too large for an int is no entry.
        qint64 value = 0;
        for (const char c : name) {
            value = value * 10 + (c - '0');
            if (value > std::numeric_limits<int>::max())
                return -1;
        }
        return int(value);
    }
    // The search runs backwards, so the last entry of a name wins, as in compileOrders' hash,
    // where a later insert replaces an earlier one.
    for (qsizetype i = orders.size() - 1; i >= 0; --i) {
        if (orders.at(i).name == name)
            return orders.at(i).index;
    }
    return -1;
}

void VFileNc::compileOrders()
{
    // The last entry of each name, so that a large table compiles in linear time.
    QHash<QByteArray, int> names;
    for (const orderStruct &order : std::as_const(orders))
        names.insert(order.name, order.index);
    const auto lookUp = [&](const QByteArray &name) {
        if (isDigits(name))
            return getOrderIndex(name);
        return names.value(name, -1);
    };
    // Each tag name is replaced by its order number; for example, "<Number>" becomes "<1>" and
    // "<OrderLine:3>" keeps its ":3>". Names without an entry, such as "if" or "mod" when no order
    // has that name, stay as text for expand.
    for (orderStruct &order : orders) {
        const QByteArray &code = order.code;
        QByteArray compiled;
        compiled.reserve(code.size());
        qsizetype i = 0;
        while (i < code.size()) {
            const char c = code.at(i);
            if (c != '<') {
                compiled += c;
                ++i;
                continue;
            }
            qsizetype end = i + 1;
            while (end < code.size() && end - (i + 1) < MaxTagName && !isTagNameEnd(code.at(end)))
                ++end;
            const QByteArray name = code.mid(i + 1, end - (i + 1));
            const int index = lookUp(name);
            compiled += '<';
            compiled += index >= 0 ? QByteArray::number(index) : name;
            // What is left of the name, up to the tag's stop character, is dropped.
            i = end;
            // Copying resumes at the stop character, so the argument and the closing '>' are kept.
            while (i < code.size() && code.at(i) != '>' && code.at(i) != ':' && code.at(i) != ',')
                ++i;
        }
        order.code = compiled;
    }
}

QByteArray VFileNc::writeOrder(int index, const VElement *element)
{
    if (!graphic || index < 0 || index >= orders.size())
        return QByteArray();
    // Outside a program's writing an order sees the document's format as it is now.
    if (!m_writing)
        setUpMachine();
    // Each call starts a fresh step budget, and m_currentOrder goes back to -1 afterwards.
    startExpansion();
    m_currentOrder = index;
    QByteArray text = expand(orders.at(index).code, element, 0);
    m_currentOrder = -1;
    return text;
}

QByteArray VFileNc::writeOrderByName(const QByteArray &name, const VElement *element)
{
    // Numeric names are accepted too; for example, "5" writes order 5.
    return writeOrder(getOrderIndex(name), element);
}
