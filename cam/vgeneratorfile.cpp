/*
 * Holds one machine generator in memory: the values of [Standards] and [Pointing] in two lists
 * kept position for position with standardKeys() and pointingKeys(), plus the description lines,
 * the parameters and the orders. read() resets everything to the defaults, loads the bytes through
 * VGeneratorFormat::readFile and passes them to parse(). parse() walks the lines one section at a
 * time and sends option lines to setValue(), parameter lines to readParameterLine() and orders to
 * readOrder(). toText() builds a whole file again from these fields, and write() hands that text
 * to VSaveFile. defaultTemplate() builds a new file from fixed line tables and does not use any
 * object's values.
 */
#include "cam/vgeneratorfile.h"

#include "core/vsavefile.h"
#include "core/vstring.h"
#include "files/vgeneratorformat.h"

namespace {

// Values of the default template, at the positions of the key lists.
const char *const StandardDefaults[]
    = { "NC", "0", "0", "1", "0", "n", "n", "10", "10", "0.0", "0.0", "0.001", "1" };
// Five values, one for each entry of pointingKeys() in the same order; setDefaults copies them
// into m_pointing.
const char *const PointingDefaults[] = { "0", "60.0", "2.2", "5.0", "100.0" };

// The default template's lines 5 to 24, blanks as the chooser writes them.
const char *const DefaultStandardLines[] = {
    "Extension            = NC",  "ContourStartInHeader =  0",  "LayerStartInHeader   =  0",
    "Optimization         =  1",  "ContourCenter        =  0",  "Sorting              =  n",
    "Direction            =  n",  "StartNumber          = 10",  "NumberStep           = 10",
    "MaxArcAngle          = 0.0", "MaxArcLength         = 0.0", "Tolerance            = 0.001",
    "Factor               =  1",
};
// Written only by defaultTemplate; toText lays out its key lines through keyLine instead.
const char *const DefaultPointingLines[] = {
    "Pointing             =   0",   "PointingAngle        =  60.0", "PointingDepth        =   2.2",
    "PointingLimit        =   5.0", "PointingMaxLength    = 100.0",
};

// count comes from std::size of the same array at each call, so it cannot run past the table.
QStringList fromChars(const char *const *items, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QString::fromLatin1(items[i]));
    return list;
}

// Both parts go to Latin-1 before VGeneratorFormat lays out the "key = value" line, so the file's
// bytes are Latin-1.
QByteArray keyLine(const QString &key, const QString &value)
{
    return VGeneratorFormat::keyLine(key.toLatin1(), value.toLatin1());
}

} // namespace

// Thirteen keys, and index i here matches StandardDefaults[i] and m_standards[i]; value() and
// setValue() depend on that alignment.
const QStringList &VGeneratorFile::standardKeys()
{
    static const QStringList keys = { "Extension",    "ContourStartInHeader", "LayerStartInHeader",
                                      "Optimization", "ContourCenter",        "Sorting",
                                      "Direction",    "StartNumber",          "NumberStep",
                                      "MaxArcAngle",  "MaxArcLength",         "Tolerance",
                                      "Factor" };
    return keys;
}

const QStringList &VGeneratorFile::pointingKeys()
{
    static const QStringList keys
        = { "Pointing", "PointingAngle", "PointingDepth", "PointingLimit", "PointingMaxLength" };
    return keys;
}

const QStringList &VGeneratorFile::defaultOrderNames()
{
    static const QStringList names = {
        "OrderRapidMove",       "OrderPoint",         "OrderLine",         "OrderLineOffsetLeft",
        "OrderLineOffsetRight", "OrderLineOffsetOff", "OrderArcCW",        "OrderArcCCW",
        "OrderToolUp",          "OrderToolDown",      "OrderContourStart", "OrderContourEnd",
        "OrderLayerStart",      "OrderLayerEnd",      "ProgramStart",      "ProgramEnd"
    };
    return names;
}

// The name "Mill" gives "[Description]\n{Mill}\n\n[Standards]\n", then the thirteen standard
// lines, "[Pointing]" with five lines, empty [Parameter] and [LayerParameter] sections, sixteen
// orders and "//EOF\n".
QByteArray VGeneratorFile::defaultTemplate(const QString &name)
{
    QByteArray text = "[Description]\n{" + name.toLatin1() + "}\n\n[Standards]\n";
    for (const char *line : DefaultStandardLines)
        text += QByteArray(line) + '\n';
    text += "\n[Pointing]\n";
    for (const char *line : DefaultPointingLines)
        text += QByteArray(line) + '\n';
    text += "\n[Parameter]\n\n[LayerParameter]\n\n[Code]\n";
    for (const QString &order : defaultOrderNames())
        text += order.toLatin1() + "\n  {}\n\n";
    text += "//EOF\n";
    return text;
}

bool VGeneratorFile::writeDefaultTemplate(const QString &path, const QString &name)
{
    return VSaveFile::write(path, defaultTemplate(name));
}

VGeneratorFile::VGeneratorFile()
{
    setDefaults();
}

// Afterwards each key list again holds one value per key, so the index lookups in value(),
// setValue() and toText() stay in range. A file that has never been parsed counts as recognised.
void VGeneratorFile::setDefaults()
{
    m_standards = fromChars(StandardDefaults, int(std::size(StandardDefaults)));
    m_pointing = fromChars(PointingDefaults, int(std::size(PointingDefaults)));
    m_read.clear();
    m_recognised = true;
    description.clear();
    parameters.clear();
    orders.clear();
}

// Resets first, so a failed or refused read leaves the defaults and no parameters or orders in
// place.
bool VGeneratorFile::read(const QString &path, QString *error, bool *tooLarge)
{
    setDefaults();
    QByteArray bytes;
    bool larger = false;
    const bool opened = VGeneratorFormat::readFile(path, &bytes, &larger, error);
    // tooLarge is reported even when the file opened, because the size alone makes read() refuse
    // it.
    if (tooLarge)
        *tooLarge = larger;
    // A larger file is no generator.
    if (!opened || larger)
        return false;
    parse(bytes);
    return true;
}

// Only lines that contain "Parameter" are considered, and the limit applies to each section on its
// own: [Parameter] and [LayerParameter] can each take up to MaxParameters entries.
void VGeneratorFile::readParameterLine(const QString &line, bool layerSection)
{
    if (!line.contains(QLatin1String("Parameter")))
        return;
    int sameSection = 0;
    for (const VGeneratorParameter &p : std::as_const(parameters))
        sameSection += p.layerParameter == layerSection ? 1 : 0;
    // Once the limit is reached, a further line of that section (the 65th, for example) is dropped
    // without notice.
    if (sameSection >= MaxParameters)
        return;
    VGeneratorParameter parameter;
    QChar code;
    parseParameterLine(line, &parameter.layerParameter, &parameter.free, &code,
                       &parameter.description, &parameter.standardValue, &parameter.list);
    // Without a letter the line names no parameter.
    const char letter = code.toLatin1();
    // QChar::toLatin1 gives 0 for a null or non-Latin-1 character, so such a line is refused here.
    if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')))
        return;
    parameter.code = letter;
    // The section decides the kind, whatever parseParameterLine reported for layerParameter.
    parameter.layerParameter = layerSection;
    // A line under [Parameter] that holds "LayerParameter" keeps the word while it counts as a
    // plain parameter.
    parameter.layerWord = line.contains(QLatin1String("LayerParameter"));
    // toText turns the blanks back into '_', so "Feed_rate" reads as "Feed rate" and is written as
    // "Feed_rate" again.
    parameter.description.replace(QLatin1Char('_'), QLatin1Char(' '));
    parameters.append(parameter);
}

void VGeneratorFile::readOrder(const VGeneratorFormat::Order &read)
{
    VGeneratorOrder order;
    order.name = QString::fromLatin1(read.name);
    if (read.hasTemplate) {
        order.prefix = QString::fromLatin1(read.prefix);
        order.code = QString::fromLatin1(read.codeLines);
    } else {
        // The writer reads the same name, and no template, from "name" and an indented "{}"
        // (as a new order is written), unless the text ran on up to a '}' of its own.
        order.prefix = order.name + QStringLiteral("\n  ");
        // The text is kept only when it has a '}' of its own; toText then writes it verbatim while
        // the code stays empty.
        if (read.lines.contains('}'))
            order.text = QString::fromLatin1(read.lines);
    }
    orders.append(order);
}

void VGeneratorFile::parse(const QByteArray &bytes)
{
    // Clears any earlier state, so parsing twice does not merge two files.
    setDefaults();
    // The order texts keep their line breaks, so that the editor writes them back as they were.
    VGeneratorFormat format(bytes);
    const auto known = [](const QByteArray &section) {
        return section == "[Description]" || section == VGeneratorFormat::StandardsSection
            || section == VGeneratorFormat::PointingSection
            || section == VGeneratorFormat::ParameterSection
            || section == VGeneratorFormat::LayerParameterSection
            || section == VGeneratorFormat::CodeSection;
    };
    bool sectionFound = false;
    while (format.next()) {
        sectionFound = sectionFound || known(format.section());
        const QString line = QString::fromLatin1(format.line());
        // Order lines are taken before the section is checked.
        if (format.isOrder()) {
            readOrder(format.order());
            continue;
        }
        const QByteArray &section = format.section();
        if (section == "[Description]") {
            // Leading empty lines are skipped because a line is appended only once the description
            // is non-empty or the line itself is; empty lines inside the description are kept.
            if (!line.isEmpty() || !description.isEmpty())
                description.append(line);
        } else if (section == VGeneratorFormat::StandardsSection
                   || section == VGeneratorFormat::PointingSection) {
            // A line sets a key of each table as the NC writer finds it, also where it names
            // keys of several tables.
            for (const auto table :
                 { VGeneratorFormat::StandardsTable, VGeneratorFormat::CamOptionsTable,
                   VGeneratorFormat::ExtensionTable, VGeneratorFormat::PointingTable }) {
                // One line can give keys of more than one table. setValue ignores a key outside
                // standardKeys and pointingKeys, but m_read still records it, so contains()
                // reports it.
                const QByteArray key = VGeneratorFormat::lineKey(table, section, format.line());
                if (key.isEmpty())
                    continue;
                // The value as the writer's getter for the key reads it.
                setValue(QString::fromLatin1(key), VGeneratorFormat::keyValue(key, format.line()));
                m_read.append(QString::fromLatin1(key));
            }
        } else if (section == VGeneratorFormat::ParameterSection
                   || section == VGeneratorFormat::LayerParameterSection) {
            readParameterLine(line, section == VGeneratorFormat::LayerParameterSection);
        }
    }
    while (!description.isEmpty() && description.constLast().isEmpty())
        description.removeLast();
    // The last section may have held no line.
    sectionFound = sectionFound || known(format.section());
    // Bytes that are empty or only blanks count as recognised, as a new file would; text with no
    // known section header does not.
    m_recognised = sectionFound || bytes.trimmed().isEmpty();
}

QByteArray VGeneratorFile::toText() const
{
    QByteArray text = "[Description]\n";
    // When nothing was read, "{Selfmade}" stands in for the description.
    text += description.isEmpty() ? QByteArray("{Selfmade}")
                                  : description.join(QLatin1Char('\n')).toLatin1();
    text += "\n\n[Standards]\n";
    const QStringList &keys = standardKeys();
    // Relies on m_standards having one entry for each key; setDefaults sets that up and setValue
    // never changes the size.
    for (int i = 0; i < keys.size(); ++i) {
        const QString &key = keys.at(i);
        // The switches are always written; other keys only with a value.
        const bool always = key == QLatin1String("ContourStartInHeader")
            || key == QLatin1String("LayerStartInHeader") || key == QLatin1String("Optimization")
            || key == QLatin1String("ContourCenter") || key == QLatin1String("Sorting")
            || key == QLatin1String("Direction");
        // An empty StartNumber writes no line; read back, the key keeps its default "10".
        if (always || !m_standards.at(i).isEmpty())
            text += keyLine(key, m_standards.at(i));
    }
    text += "\n[Pointing]\n";
    // Pointing keys are written even when empty.
    for (int i = 0; i < pointingKeys().size(); ++i)
        text += keyLine(pointingKeys().at(i), m_pointing.at(i));
    // Two passes, so every [Parameter] line comes before every [LayerParameter] line whatever the
    // list order; each parameter goes to the section its flag names.
    for (const bool layerSection : { false, true }) {
        text += layerSection ? "\n[LayerParameter]\n" : "\n[Parameter]\n";
        for (const VGeneratorParameter &p : parameters) {
            if (p.layerParameter != layerSection)
                continue;
            QString description = p.description;
            description.replace(QLatin1Char(' '), QLatin1Char('_'));
            text += (layerSection ? "LayerParameter " : "Parameter ");
            text += p.free ? "free $" : "fixed $";
            text += p.code;
            // "-" stands in for an empty description, and the underscores keep a description as
            // one word: "Parameter free $F Feed_rate 100 0".
            text += ' ' + (description.isEmpty() ? QByteArray("-") : description.toLatin1());
            // A parameter read without a standard value keeps none (nor a list, which would
            // be read as the value): the CAM dialog then asks for one.
            if (!p.standardValue.isEmpty()) {
                text += ' ' + p.standardValue.toLatin1();
                // "0" stands in for an empty list so that the list field is still present after
                // the value.
                text += ' ' + (p.list.isEmpty() ? QByteArray("0") : p.list.toLatin1());
            }
            text += '\n';
        }
    }
    text += "\n[Code]\n";
    // "ProgramEnd" read without a template is written "ProgramEnd\n  {}\n\n" from its prefix.
    for (const VGeneratorOrder &order : orders) {
        if (order.code.isEmpty() && !order.text.isEmpty())
            text += order.text.toLatin1() + "\n\n";
        else
            text += order.prefix.toLatin1() + '{' + order.code.toLatin1() + "}\n\n";
    }
    text += "\n\n//EOF";
    return text;
}

bool VGeneratorFile::write(const QString &path, QString *reason) const
{
    return VSaveFile::write(path, toText(), reason);
}

// Standard keys are searched first; a null string marks an unknown key, which is different from a
// known key with an empty value.
QString VGeneratorFile::value(const QString &key) const
{
    qsizetype i = standardKeys().indexOf(key);
    if (i >= 0)
        return m_standards.at(i);
    i = pointingKeys().indexOf(key);
    return i >= 0 ? m_pointing.at(i) : QString();
}

// An unknown key changes nothing, so the lists keep one entry per key.
void VGeneratorFile::setValue(const QString &key, const QString &value)
{
    qsizetype i = standardKeys().indexOf(key);
    if (i >= 0) {
        m_standards[i] = value;
        return;
    }
    i = pointingKeys().indexOf(key);
    if (i >= 0)
        m_pointing[i] = value;
}

const VGeneratorOrder *VGeneratorFile::order(const QString &name) const
{
    // The last definition of a name is the one the NC writer takes.
    for (qsizetype i = orders.size() - 1; i >= 0; --i) {
        if (orders.at(i).name == name)
            return &orders.at(i);
    }
    return nullptr;
}

// In file order, duplicates included, unlike order(), which returns the last definition of a name.
QStringList VGeneratorFile::orderNames() const
{
    QStringList names;
    for (const VGeneratorOrder &o : orders)
        names.append(o.name);
    return names;
}
