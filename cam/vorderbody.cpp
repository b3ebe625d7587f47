/*
 * Splits an order template into items and edits it by item number. Each function splits again the
 * exact text it is given, so the positions it uses belong to that string. Each edit returns a new
 * template, or the given one unchanged when the number lies outside. closingIndex pairs a block
 * start with its end, so deleting or regrouping a start changes its end too. The file also parses
 * "<if:...>" conditions, strips placeholder and empty items, and checks order names and typed
 * text.
 */
#include "cam/vorderbody.h"

#include "core/vstring.h"
#include "files/vfilenc.h"

namespace VOrderBody {

namespace {

bool startsWith(QStringView text, const char *prefix)
{
    return text.startsWith(QLatin1String(prefix));
}

// Index over every item of the first item at or after from that ends the block opened by
// the item at open; -1 when none does.
int closingIndex(const QList<Item> &items, int open)
{
    const Item &start = items.at(open);
    if (start.kind == Kind::IfStart) {
        // Inner "<if:" blocks close first.
        int depth = 0;
        for (int i = open + 1; i < items.size(); ++i) {
            if (items.at(i).kind == Kind::IfStart) {
                ++depth;
            } else if (items.at(i).kind == Kind::IfEnd) {
                if (depth == 0)
                    return i;
                --depth;
            }
        }
    } else if (start.kind == Kind::ModStart) {
        // Mod blocks are not counted by depth. The first later end of the same group closes the
        // block, whatever lies between.
        const QString group = modGroup(start.text);
        for (int i = open + 1; i < items.size(); ++i) {
            if (items.at(i).kind == Kind::ModEnd && modGroup(items.at(i).text) == group)
                return i;
        }
    }
    return -1;
}

QString replaceItem(const QString &body, const Item &item, const QString &text)
{
    QString result = body;
    // The recorded position is used as it stands, so item must come from split of this same body.
    return result.replace(item.position, item.text.size(), text);
}

// The template without the items of that text.
QString withoutItem(const QString &body, const QString &dropped)
{
    // Every item equal to dropped goes, not only the first.
    const QList<Item> items = split(body);
    QString result;
    for (const Item &item : items) {
        if (item.text != dropped)
            result += item.text;
    }
    // Whatever follows a '}' is no item: kept as it was.
    const int end = items.isEmpty() ? 0 : items.last().position + int(items.last().text.size());
    return result + body.mid(end);
}

} // namespace

Kind kindOf(QStringView item)
{
    if (startsWith(item, "<if:"))
        return Kind::IfStart;
    if (startsWith(item, "</if>"))
        return Kind::IfEnd;
    if (startsWith(item, "<mod:"))
        return Kind::ModStart;
    if (startsWith(item, "</mod:"))
        return Kind::ModEnd;
    if (startsWith(item, "<"))
        return Kind::Tag;
    if (startsWith(item, "$"))
        return Kind::Reference;
    return Kind::Literal;
}

bool isEndTag(QStringView item)
{
    return startsWith(item, "</");
}

QList<Item> split(QStringView body)
{
    QList<Item> items;
    int pos = 0;
    // A length of zero or less ends the split, so the rest of the text is not turned into items.
    // withoutItem keeps that rest as text.
    while (pos < body.size() && body.at(pos) != QLatin1Char('}')) {
        const int length = getItemLength(body.mid(pos));
        if (length <= 0)
            break;
        const QString text = body.mid(pos, length).toString();
        items.append({ kindOf(text), text, pos });
        pos += length;
    }
    return items;
}

int itemPosition(QStringView body, int n)
{
    const QList<Item> items = split(body);
    // n equal to the count is allowed, for appending. Example: "<a>x" has items at 0 and 3, so n =
    // 2 gives 4.
    if (n < 0 || n > items.size())
        return -1;
    if (n == items.size())
        return items.isEmpty() ? 0 : items.last().position + int(items.last().text.size());
    return items.at(n).position;
}

int deletableIndex(QStringView body, int n)
{
    if (n < 0)
        return -1;
    const QList<Item> items = split(body);
    int count = 0;
    for (int i = 0; i < items.size(); ++i) {
        // End tags are skipped, like the rows without a Delete button. For "<if:c>", "x", "</if>",
        // "y", n = 2 gives index 3.
        if (isEndTag(items.at(i).text))
            continue;
        if (count++ == n)
            return i;
    }
    return -1;
}

QString insertItemAt(const QString &body, int n, const QString &text)
{
    const int pos = itemPosition(body, n);
    if (pos < 0)
        return body;
    QString result = body;
    return result.insert(pos, text);
}

QString deleteItemAt(const QString &body, int n)
{
    const int index = deletableIndex(body, n);
    if (index < 0)
        return body;
    const QList<Item> items = split(body);
    QString result = body;
    // The end tag lies behind the item: removed first, the item's position still holds.
    const int close = closingIndex(items, index);
    if (close >= 0)
        result.remove(items.at(close).position, items.at(close).text.size());
    result.remove(items.at(index).position, items.at(index).text.size());
    return result;
}

QString condition(QStringView item)
{
    if (!startsWith(item, "<if:"))
        return QString();
    // mid(4) skips "<if:". A missing closing '>' is tolerated.
    QStringView rest = item.mid(4);
    if (rest.endsWith(QLatin1Char('>')))
        rest.chop(1);
    return rest.toString();
}

Condition parseCondition(const QString &condition)
{
    Condition c;
    // A condition without '$' leaves reference, sign and value empty.
    if (!condition.startsWith(QLatin1Char('$'))) {
        c.position = condition;
        return c;
    }
    // The reference is "$" and one letter, or "$" alone when nothing follows it.
    c.reference = condition.left(2);
    qsizetype pos = c.reference.size();
    // At most two '!' or '=' characters go to the sign. "$a!=5" gives "$a", "!=", "5"; "$a===5"
    // gives "$a", "==", "=5".
    while (pos < condition.size()
           && (condition.at(pos) == QLatin1Char('!') || condition.at(pos) == QLatin1Char('='))
           && pos - c.reference.size() < 2)
        ++pos;
    c.sign = condition.mid(c.reference.size(), pos - c.reference.size());
    c.value = condition.mid(pos);
    return c;
}

QString replaceCondition(const QString &body, int index, const QString &condition)
{
    const QList<Item> items = split(body);
    if (index < 0 || index >= items.size() || items.at(index).kind != Kind::IfStart)
        return body;
    return replaceItem(body, items.at(index),
                       QStringLiteral("<if:") + condition + QLatin1Char('>'));
}

QString modGroup(QStringView item)
{
    // The first colon is used, for "<if:" items too. "</mod:3>" gives "3"; "<mod:7" without '>'
    // gives "7".
    const qsizetype colon = item.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return QString();
    QStringView rest = item.mid(colon + 1);
    if (rest.endsWith(QLatin1Char('>')))
        rest.chop(1);
    return rest.toString();
}

QString replaceModGroup(const QString &body, int index, const QString &group)
{
    const QList<Item> items = split(body);
    if (index < 0 || index >= items.size() || items.at(index).kind != Kind::ModStart)
        return body;
    QString result = body;
    // The end tag first: it lies behind, so the start's position still holds.
    const int close = closingIndex(items, index);
    // When no end is found (close is -1), only the start is regrouped.
    if (close >= 0)
        result = replaceItem(result, items.at(close),
                             QStringLiteral("</mod:") + group + QLatin1Char('>'));
    return replaceItem(result, items.at(index), QStringLiteral("<mod:") + group + QLatin1Char('>'));
}

QString withoutEmptyTags(const QString &body)
{
    return withoutItem(body, QStringLiteral("<>"));
}

const QString &newItem()
{
    static const QString item = QStringLiteral("<\uFFFC>");
    return item;
}

QString withoutNewItems(const QString &body)
{
    return withoutItem(body, newItem());
}

QString shown(const QString &item)
{
    return item == newItem() ? QStringLiteral("<>") : item.simplified();
}

const QStringList &reservedNames()
{
    // The list is built once, on the first call.
    static const QStringList names = [] {
        QStringList list;
        for (const char *tag : VFileNc::BuiltInTags)
            list << QString::fromLatin1(tag);
        list << QStringLiteral("mod") << QStringLiteral("delmod") << QStringLiteral("if");
        return list;
    }();
    return names;
}

NameRefusal nameRefusal(const QString &name, const QStringList &existing)
{
    if (name.isEmpty())
        return NameRefusal::Empty;
    if (name.size() > MaxNameLength)
        return NameRefusal::TooLong;
    const auto isLetter = [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_');
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // The first character must be an ASCII letter or '_'; digits are allowed only after it.
        // "2a" is refused and "a2" is taken. Letters outside ASCII are refused.
        if (!isLetter(c) && !(digit && i > 0))
            return NameRefusal::NotIdentifier;
    }
    // Reserved names are checked before duplicates, so a reserved name that also exists is
    // reported as Reserved. Both comparisons are case-sensitive.
    if (reservedNames().contains(name))
        return NameRefusal::Reserved;
    if (existing.contains(name))
        return NameRefusal::Duplicate;
    return NameRefusal::None;
}

bool typedItemAllowed(QStringView text)
{
    return !text.contains(QLatin1Char('{')) && !text.contains(QLatin1Char('}'));
}

bool ifValueAllowed(QStringView value)
{
    return !value.contains(QLatin1Char('>')) && !value.contains(QLatin1Char(':'))
        && !value.contains(QLatin1Char(','));
}

} // namespace VOrderBody
