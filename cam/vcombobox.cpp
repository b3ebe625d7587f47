/*
 * Implements the program's combo box on top of QComboBox. Every fill-in passes its items through
 * insertUnique, which skips a text already present and puts the current text back afterwards, so a
 * box can be refilled without losing what was chosen. The items come from the machines folder, a
 * drawing's layers, a generator file read through VGeneratorFile, template strings, free text or
 * the loaded stroke fonts. The fill-ins that read a generator file read it before clearing, so a
 * failed read leaves the box as it was; the others clear first. orderTags parses the templates on
 * its own and can be used without a box.
 */
#include "cam/vcombobox.h"

#include "cam/vgeneratorfile.h"
#include "cam/vmachinefolder.h"
#include "widgets/vprogramfont.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "files/vfonts.h"

#include <QSet>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

// Room beside the text of an edit field for its cursor and inner margins.
constexpr int FieldTextMargin = 8;

// Language text of the all-layers entry.
constexpr int TextAllLayers = 93;

// A generator given by name lies in the machines folder; a path is taken as it is.
QString generatorFilePath(const QString &generator)
{
    // A name without '/', such as "mill", is resolved by VMachineFolder::generatorPath; anything
    // with a slash, even a relative path, is used unchanged.
    return generator.contains(QLatin1Char('/')) ? generator
                                                : VMachineFolder::generatorPath(generator);
}

// Tags that belong to conditions and modal blocks: the fixed tags offer them once.
bool isBlockTag(const QString &tag)
{
    // Only the start is compared, so "<if:a>" and "</mod:1>" count as block tags whatever follows;
    // fixedOrderTags lists "<if:>", "<mod:>" and "<delmod:1>" in their place.
    static const char *const prefixes[] = { "<if:", "</if>", "<mod:", "</mod:", "<delmod:" };
    for (const char *prefix : prefixes) {
        if (tag.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

} // namespace

VComboBox::VComboBox(QWidget *parent, const QString &name)
    : QComboBox(parent)
{
    setUp(false, name);
}

VComboBox::VComboBox(bool editable, QWidget *parent, const QString &name)
    : QComboBox(parent)
{
    setUp(editable, name);
}

VComboBox::~VComboBox() = default;

void VComboBox::setUp(bool editable, const QString &name)
{
    setObjectName(name);
    setEditable(editable);
    // An editable box takes what is typed as its text, not as a new item.
    setInsertPolicy(QComboBox::NoInsert);
    // Every box, read-only or editable, gets the program font, and widthForItems measures with
    // that font.
    setFont(programFont());
}

void VComboBox::setCurrentText(const QString &text)
{
    if (isEditable())
        setEditText(text);
    if (currentText() == text)
        return;
    // The loop does not stop at a match, so of several equal items the last becomes current; boxes
    // filled through insertUnique hold each text only once.
    for (int i = 0; i < count(); ++i) {
        if (itemText(i) == text)
            setCurrentIndex(i);
    }
}

void VComboBox::selectText(const QString &text)
{
    // A null text returns at once, while an empty text matches any current text by startsWith and
    // so also changes nothing.
    if (text.isNull())
        return;
    if (isEditable())
        setEditText(text);
    if (currentText().startsWith(text))
        return;
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(text))
            setCurrentIndex(i);
    }
}

void VComboBox::insertUnique(const QString &text, int index)
{
    if (findItem(text) >= 0)
        return;
    // The current text is saved before the insert and applied again afterwards; when the box was
    // empty, no item has the saved empty text, so the first inserted item stays current.
    const QString current = currentText();
    insertItem(index < 0 ? count() : index, text);
    setCurrentText(current);
}

int VComboBox::findItem(const QString &text) const
{
    for (int i = 0; i < count(); ++i) {
        if (itemText(i) == text)
            return i;
    }
    return -1;
}

void VComboBox::removeText(const QString &text)
{
    if (text.isNull())
        return;
    // Walking from the end keeps the indices still to be visited valid after each removeItem.
    for (int i = count() - 1; i >= 0; --i) {
        if (itemText(i) == text)
            removeItem(i);
    }
}

bool VComboBox::fillInMachineGenerators(bool clear)
{
    // With clear set, the box is emptied before the folder is listed, so a failed listing leaves
    // it empty.
    if (clear)
        this->clear();
    QStringList names;
    if (!VMachineFolder::generatorNames(&names))
        return false;
    for (const QString &name : std::as_const(names))
        insertUnique(name);
    return true;
}

bool VComboBox::fillInLayers(const VDrawing *drawing, bool allLayers, bool clear)
{
    if (!drawing)
        return false;
    if (clear)
        this->clear();
    // Layers with an empty name get no item.
    for (const VLayer *layer : drawing->layers) {
        if (!layer->name.isEmpty())
            insertUnique(layer->name);
    }
    // Inserted at 0 after the layers, so it sits on top even when the box kept older items.
    if (allLayers)
        insertUnique(VIni::instance()->getText(TextAllLayers), 0);
    // The first item becomes current even when clear was not set.
    if (count() > 0)
        setCurrentIndex(0);
    return true;
}

QString VComboBox::parameterEntry(char letter, const QString &description)
{
    // For example, letter 'a' and description "Feed" give "$a (Feed)"; VConfigMach::optionValue
    // cuts such an entry back to its first two characters.
    return QStringLiteral("$") + QLatin1Char(letter) + QStringLiteral(" (") + description
        + QLatin1Char(')');
}

bool VComboBox::fillInParameters(const QString &generator, bool withLayerParameters, bool clear)
{
    VGeneratorFile file;
    if (!file.read(generatorFilePath(generator)))
        return false;
    // The file is read first, so a failed read returns before the box is cleared; the current text
    // is restored after refilling.
    const QString current = currentText();
    if (clear)
        this->clear();
    // Parameters first, in file order, then the layer parameters.
    for (const bool layerSection : { false, true }) {
        // The first pass lists the plain parameters; the second lists the layer parameters, and
        // only when they are asked for.
        if (layerSection && !withLayerParameters)
            break;
        for (const VGeneratorParameter &p : std::as_const(file.parameters)) {
            if (p.layerParameter == layerSection)
                insertUnique(parameterEntry(p.code, p.description));
        }
    }
    setCurrentText(current);
    return true;
}

bool VComboBox::fillInOrders(const QString &generator, bool clear)
{
    VGeneratorFile file;
    if (!file.read(generatorFilePath(generator)))
        return false;
    const QString current = currentText();
    if (clear)
        this->clear();
    // Order names longer than 255 characters are cut, so two names alike in their first 255
    // characters give one item.
    for (const QString &name : file.orderNames())
        insertUnique(name.left(MaxOrderNameLength));
    setCurrentText(current);
    return true;
}

const QStringList &VComboBox::fixedOrderTags()
{
    // Built once, on the first call; their order here is their order after the template tags.
    static const QStringList tags = {
        "<if:>",
        "<mod:>",
        "<delmod:1>",
        "<NewLine>",
        "<Number>",
        "<OrderRapidMove>",
        "<OrderPoint>",
        "<OrderLine>",
        "<OrderLineOffsetLeft>",
        "<OrderLineOffsetRight>",
        "<OrderLineOffsetOff>",
        "<OrderArcCW>",
        "<OrderArcCCW>",
        "<OrderContourStart>",
        "<OrderContourEnd>",
        "<OrderLayerStart>",
        "<OrderLayerEnd>",
        "<X1Abs>",
        "<Y1Abs>",
        "<X2Abs>",
        "<Y2Abs>",
        "<X1Rel>",
        "<Y1Rel>",
        "<X2Rel>",
        "<Y2Rel>",
        "<IAbs>",
        "<JAbs>",
        "<IRel>",
        "<JRel>",
        "<A1>",
        "<A2>",
        "<A>",
    };
    return tags;
}

QStringList VComboBox::orderTags(const QStringList &templates, const QString &exclude)
{
    QStringList tags;
    // A long template repeats its tags: each is looked up, not searched for.
    QSet<QString> seen{ exclude };
    const auto add = [&](const QString &tag) {
        if (!seen.contains(tag)) {
            seen.insert(tag);
            tags << tag;
        }
    };
    // fixedDone makes the fixed tags come once, right after the first template, even when that
    // template yields no tag; with no templates at all they are not listed.
    bool fixedDone = false;
    for (const QString &text : templates) {
        // Scanning starts after the first '{' and ends at the next '}' outside a tag; a template
        // without '{' gives no tags.
        qsizetype pos = text.indexOf(QLatin1Char('{'));
        pos = pos < 0 ? text.size() : pos + 1;
        while (pos < text.size() && text.at(pos) != QLatin1Char('}')) {
            if (text.at(pos) != QLatin1Char('<')) {
                ++pos;
                continue;
            }
            // The tag runs to the next '>' or '}'; scanning goes on after the next '>'.
            qsizetype end = pos + 1;
            while (end < text.size() && text.at(end) != QLatin1Char('>')
                   && text.at(end) != QLatin1Char('}'))
                ++end;
            // For "{<X1Abs> G1}" the tag is "<X1Abs>"; a tag cut short by '}', as in "{<X1Abs}",
            // still gets its closing '>'.
            const QString tag = text.mid(pos, end - pos) + QLatin1Char('>');
            if (!isBlockTag(tag))
                add(tag);
            const qsizetype close = text.indexOf(QLatin1Char('>'), pos);
            pos = close < 0 ? text.size() : close + 1;
        }
        // The fixed tags follow the tags of the first template.
        if (!fixedDone) {
            for (const QString &tag : fixedOrderTags())
                add(tag);
            fixedDone = true;
        }
    }
    return tags;
}

bool VComboBox::fillInOrderTags(const QStringList &templates, const QString &exclude, bool clear)
{
    if (clear)
        this->clear();
    // With clear set, the box is emptied even when there are no templates.
    if (templates.isEmpty())
        return false;
    for (const QString &tag : orderTags(templates, exclude))
        insertUnique(tag);
    // orderTags already leaves exclude out; this also removes an item of that text the box held
    // before.
    if (!exclude.isEmpty())
        removeText(exclude);
    return true;
}

bool VComboBox::fillInStrings(const QComboBox *source, bool clear)
{
    // A null source changes nothing and still counts as success.
    if (!source)
        return true;
    const QString current = currentText();
    if (clear)
        this->clear();
    for (int i = 0; i < source->count(); ++i)
        insertUnique(source->itemText(i));
    setCurrentText(current);
    return true;
}

bool VComboBox::fillInWords(const QString &words, bool clear)
{
    // An empty but non-null text succeeds and adds nothing.
    if (words.isNull())
        return false;
    if (clear)
        this->clear();
    qsizetype pos = 0;
    const auto separates = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
            || c == QLatin1Char('\t');
    };
    while (pos < words.size()) {
        while (pos < words.size() && separates(words.at(pos)))
            ++pos;
        const qsizetype start = pos;
        while (pos < words.size() && !separates(words.at(pos)))
            ++pos;
        // Words longer than 127 characters are cut, e.g. a 130-character word gives its first 127
        // characters.
        if (pos > start)
            insertUnique(words.mid(start, qMin(pos - start, MaxWordLength)));
    }
    return true;
}

bool VComboBox::fillInPosChanged(bool clear)
{
    if (clear)
        this->clear();
    insertUnique(QStringLiteral("poschanged1"));
    insertUnique(QStringLiteral("poschanged2"));
    return true;
}

bool VComboBox::fillInFonts(bool clear)
{
    if (clear)
        this->clear();
    // With clear set, the box is already empty when no font list is loaded or the list holds no
    // fonts.
    const VFonts *list = fonts();
    if (!list || list->numFonts() == 0)
        return false;
    for (int i = 0; i < list->numFonts(); ++i)
        insertUnique(list->getFontName(i));
    return true;
}

int VComboBox::widthForItems() const
{
    const QFontMetrics metrics = fontMetrics();
    // The current text is measured too, since an editable box may show a text that no item has.
    int text = metrics.horizontalAdvance(currentText());
    for (int i = 0; i < count(); ++i)
        text = std::max(text, metrics.horizontalAdvance(itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = isEditable();
    // The 8-pixel margin and the font height form the content size; the style adds its frame and
    // arrow button, so the width follows the platform style.
    const QSize contents(text + FieldTextMargin, metrics.height());
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this).width();
}
