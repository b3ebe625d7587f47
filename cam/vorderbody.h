#ifndef VORDERBODY_H
#define VORDERBODY_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The template of one order (the text between its braces) as a list of items: a tag
// "<...>", a parameter reference "$c" or a run of literal text. The order page edits a
// template only through these functions, so the rows it shows and the text it writes back
// count items alike.
namespace VOrderBody {

enum class Kind { Literal, Reference, Tag, IfStart, IfEnd, ModStart, ModEnd };

struct Item
{
    Kind kind;
    QString text;
    int position; // in the template
};

// The items in template order. A template holds no '}' (it ends there); should one be passed,
// it ends the template.
QList<Item> split(QStringView body);
Kind kindOf(QStringView item);
// "</if>" and "</mod:n>": rows without a Delete button.
bool isEndTag(QStringView item);

// Position of item n counting every item; the end of the template for n = the item count;
// -1 outside.
int itemPosition(QStringView body, int n);
// Index (over every item) of the n-th item that is no end tag; -1 outside.
int deletableIndex(QStringView body, int n);

// Inserts text before item n (counting every item; n = the item count appends). The
// template unchanged when n lies outside.
QString insertItemAt(const QString &body, int n, const QString &text);
// Removes the n-th item that is no end tag, with the "</if>" that closes an "<if:...>" (inner
// blocks counted) or the first following "</mod:g>" of a "<mod:g>". Unchanged outside.
QString deleteItemAt(const QString &body, int n);

// The condition of an "<if:...>" item, what follows the colon up to '>'.
QString condition(QStringView item);
// A condition's parts: "$c" reference, sign (a run of '!' and '='), value; or, for any other
// condition, position holds it whole.
struct Condition
{
    QString reference;
    QString sign;
    QString value;
    QString position;
};
Condition parseCondition(const QString &condition);
// Replaces the condition of the item at index (counting every item), which must be an
// "<if:...>"; its "</if>" stays in place. Unchanged otherwise.
QString replaceCondition(const QString &body, int index, const QString &condition);

// The group of a "<mod:g>" or "</mod:g>" item: the text between the colon and '>'.
QString modGroup(QStringView item);
// Gives the "<mod:g>" at index (counting every item) the group, and the first following
// "</mod:g>" of its old group too; the whole number is replaced. Unchanged otherwise.
QString replaceModGroup(const QString &body, int index, const QString &group);

// The template without unfilled "<>" items.
QString withoutEmptyTags(const QString &body);

// An empty item placed on the page in this session, shown as "<>". It holds a character no
// file read as Latin-1 can, so it is told apart from a "<>" of the file, which the NC writer
// takes for a line feed and which stays.
const QString &newItem();
// The template without the new items left unfilled.
QString withoutNewItems(const QString &body);

// An item as a row shows it: white space simplified; a new item as "<>".
QString shown(const QString &item);

// Why an order name cannot be taken; None when it can. Names are identifiers, at most
// MaxNameLength characters, neither a built-in tag nor a block word, nor one of existing.
enum class NameRefusal { None, Empty, NotIdentifier, TooLong, Reserved, Duplicate };
constexpr int MaxNameLength = 127;
NameRefusal nameRefusal(const QString &name, const QStringList &existing);
// The built-in tag names and block words an order may not be called.
const QStringList &reservedNames();

// A typed item may not hold a brace (the file ends the template at '}').
bool typedItemAllowed(QStringView text);
// A condition's value may not hold what ends the tag or its argument.
bool ifValueAllowed(QStringView value);

} // namespace VOrderBody

#endif // VORDERBODY_H
