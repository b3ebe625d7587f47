// The item model of order templates: how a template splits into rows, and what inserting,
// deleting and changing a block does to its text.
#include "cam/vorderbody.h"

#include <gtest/gtest.h>

namespace {

using namespace VOrderBody;

// Collects each item's text in order, so a whole split compares as one list.
QStringList texts(const QList<Item> &items)
{
    QStringList list;
    for (const Item &item : items)
        list << item.text;
    return list;
}

TEST(OrderBody, SplitsIntoTagsReferencesAndLiteralRuns)
{
    const struct
    {
        const char *name;
        QString body;
        QStringList items;
    } rows[] = {
        { "empty", "", {} },
        { "line order",
          "N<Number> G1 X<X2Abs><mod:1> F$f</mod:1><NewLine>",
          { "N", "<Number>", " G1 X", "<X2Abs>", "<mod:1>", " F", "$f", "</mod:1>", "<NewLine>" } },
        { "line breaks stay in the literal", "A<NewLine>\nN$t", { "A", "<NewLine>", "\nN", "$t" } },
        { "a lone $ at the end", "X$", { "X", "$" } },
        { "an unclosed tag runs to the end", "A<if:$a=1", { "A", "<if:$a=1" } },
        { "a brace ends the template", "A<B>}C", { "A", "<B>" } },
        { "the empty placeholder", "<><>", { "<>", "<>" } },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Splits a body into angle-bracket tags, references starting with $, and the literal runs
        // between them. An unclosed tag runs to the end, a closing brace ends the template, and a
        // line break after a tag belongs to the next literal.
        const QList<Item> items = split(row.body);
        EXPECT_EQ(texts(items), row.items);
        // Positions point at the items.
        for (const Item &item : items)
            EXPECT_EQ(row.body.mid(item.position, item.text.size()), item.text);
    }
    // Only the if and mod start and end tags are block kinds; other tags such as <delmod:1> are
    // plain tags, $ marks a reference and anything else is literal.
    EXPECT_EQ(kindOf(u"<if:poschanged1>"), Kind::IfStart);
    EXPECT_EQ(kindOf(u"</if>"), Kind::IfEnd);
    EXPECT_EQ(kindOf(u"<mod:12>"), Kind::ModStart);
    EXPECT_EQ(kindOf(u"</mod:12>"), Kind::ModEnd);
    EXPECT_EQ(kindOf(u"<delmod:1>"), Kind::Tag);
    EXPECT_EQ(kindOf(u"$a"), Kind::Reference);
    EXPECT_EQ(kindOf(u" G1"), Kind::Literal);
}

TEST(OrderBody, InsertCountsEveryItem)
{
    const struct
    {
        const char *name;
        QString body;
        int n;
        QString result;
    } rows[] = {
        { "into an empty template", "", 0, "<>" },
        { "before the first", "A<B>", 0, "<>A<B>" },
        { "after the last", "A<B>", 2, "A<B><>" },
        // End tags are rows with an Insert button after them.
        { "after an end tag", "<if:poschanged1>X</if>Y", 3, "<if:poschanged1>X</if><>Y" },
        { "past the end changes nothing", "A<B>", 3, "A<B>" },
        { "before the start changes nothing", "A<B>", -1, "A<B>" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Counts every item, end tags included, and inserts before item n. An n equal to the count
        // appends, as with "A<B>" (two items) and n 2; an n beyond the count or below zero leaves
        // the body unchanged.
        EXPECT_EQ(insertItemAt(row.body, row.n, QStringLiteral("<>")), row.result);
    }
}

TEST(OrderBody, DeleteCountsWithoutEndTagsAndTakesTheBlocksEnd)
{
    const struct
    {
        const char *name;
        QString body;
        int n;
        QString result;
    } rows[] = {
        { "a literal", "A<B>C", 0, "<B>C" },
        { "after an end tag", "<mod:1>A</mod:1>B", 2, "<mod:1>A</mod:1>" },
        // The outer block's own end goes, the inner block stays whole.
        { "an outer if", "<if:poschanged1>A<if:$a=1>B</if>C</if>D", 0, "A<if:$a=1>B</if>CD" },
        { "an inner if", "<if:poschanged1>A<if:$a=1>B</if>C</if>D", 2,
          "<if:poschanged1>ABC</if>D" },
        { "an unclosed if", "<if:poschanged1>A", 0, "A" },
        // Another group's end is left alone.
        { "mod 1 before an end of group 2", "<mod:1>A</mod:2>B</mod:1>C", 0, "A</mod:2>BC" },
        { "only the first end of the group", "<mod:1>A</mod:1>B</mod:1>", 0, "AB</mod:1>" },
        { "groups of two digits", "<mod:12>A</mod:1></mod:12>", 0, "A</mod:1>" },
        { "past the end changes nothing", "A</if>", 1, "A</if>" },
        { "negative changes nothing", "A", -1, "A" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Counts items without end tags, so in "<mod:1>A</mod:1>B" the items are <mod:1>, A and B,
        // and n 2 deletes B. Deleting a block start also removes its end: for mod, the first end
        // of the same group; for if, the end at the same nesting depth, which leaves nested blocks
        // whole.
        EXPECT_EQ(deleteItemAt(row.body, row.n), row.result);
    }
}

TEST(OrderBody, ModalGroupsAreReplacedWhole)
{
    const struct
    {
        const char *name;
        QString body;
        int index;
        QString group;
        QString result;
    } rows[] = {
        { "single digits", "<mod:1>A</mod:1>", 0, "3", "<mod:3>A</mod:3>" },
        { "a group of two digits", "<mod:12>A</mod:12>", 0, "4", "<mod:4>A</mod:4>" },
        { "to a group of two digits", "<mod:4>A</mod:4>", 0, "10", "<mod:10>A</mod:10>" },
        { "other groups' ends stay", "<mod:1>A</mod:2>B</mod:1>", 0, "5",
          "<mod:5>A</mod:2>B</mod:5>" },
        { "only the first matching end", "<mod:1>A</mod:1>B</mod:1>", 0, "5",
          "<mod:5>A</mod:5>B</mod:1>" },
        { "without an end", "X<mod:1>A", 1, "2", "X<mod:2>A" },
        { "not a modal block", "X<mod:1>A", 0, "2", "X<mod:1>A" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Counts every item, so in "X<mod:1>A" index 1 is the start tag, while index 0, a literal,
        // changes nothing. The start and the first end of the same group get the new number, which
        // may have more or fewer digits than the old one.
        EXPECT_EQ(replaceModGroup(row.body, row.index, row.group), row.result);
    }
    // Reads the group number from either a start or an end tag.
    EXPECT_EQ(modGroup(u"<mod:12>"), "12");
    EXPECT_EQ(modGroup(u"</mod:3>"), "3");
}

TEST(OrderBody, ConditionsAreReadAndReplacedInPlace)
{
    const struct
    {
        const char *name;
        QString item;
        Condition parts;
    } rows[] = {
        { "equal", "<if:$a=1>", { "$a", "=", "1", {} } },
        { "not equal", "<if:$t!=12>", { "$t", "!=", "12", {} } },
        { "value with blanks", "<if:$a=x y>", { "$a", "=", "x y", {} } },
        { "no sign", "<if:$a>", { "$a", {}, {}, {} } },
        { "position", "<if:poschanged2>", { {}, {}, {}, "poschanged2" } },
        { "unknown condition", "<if:whatever>", { {}, {}, {}, "whatever" } },
        { "unclosed", "<if:$b=2", { "$b", "=", "2", {} } },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // condition takes the text after <if: up to > or the end. parseCondition splits it into a
        // reference, a sign of = or !=, and the rest as value with its blanks kept. Text without a
        // reference, as poschanged2 or whatever, goes to position.
        const Condition c = parseCondition(condition(row.item));
        EXPECT_EQ(c.reference, row.parts.reference);
        EXPECT_EQ(c.sign, row.parts.sign);
        EXPECT_EQ(c.value, row.parts.value);
        EXPECT_EQ(c.position, row.parts.position);
    }
    // The end tag stays where it was.
    EXPECT_EQ(replaceCondition("A<if:poschanged1>B</if>", 1, "$a!=3"), "A<if:$a!=3>B</if>");
    // Index 0 is the literal A, not the if tag, so nothing changes.
    EXPECT_EQ(replaceCondition("A<if:poschanged1>B</if>", 0, "$a!=3"), "A<if:poschanged1>B</if>");
}

TEST(OrderBody, EmptyPlaceholdersAreDropped)
{
    // Only the exact two-character <> is dropped; "< >" with a blank stays.
    EXPECT_EQ(withoutEmptyTags("<>A<>$a<X1Abs><>"), "A$a<X1Abs>");
    EXPECT_EQ(withoutEmptyTags("< >A"), "< >A");
    EXPECT_EQ(withoutEmptyTags(""), "");
}

TEST(OrderBody, OrderNamesAreIdentifiersOfTheirOwn)
{
    // Names a new order must not repeat.
    const QStringList existing = { "OrderLine", "ProgramStart" };
    const struct
    {
        const char *name;
        QString text;
        NameRefusal refusal;
    } rows[] = {
        { "plain", "OrderDrill", NameRefusal::None },
        { "underscore and digits", "_drill_2", NameRefusal::None },
        { "longest", QString(MaxNameLength, QLatin1Char('a')), NameRefusal::None },
        { "empty", "", NameRefusal::Empty },
        { "too long", QString(MaxNameLength + 1, QLatin1Char('a')), NameRefusal::TooLong },
        { "leading digit", "2nd", NameRefusal::NotIdentifier },
        { "digits only", "17", NameRefusal::NotIdentifier },
        { "blank", "Order Drill", NameRefusal::NotIdentifier },
        { "tag characters", "a>b", NameRefusal::NotIdentifier },
        { "brace", "a{", NameRefusal::NotIdentifier },
        { "umlaut", QString::fromUtf8("Bohr\xc3\xbc"), NameRefusal::NotIdentifier },
        { "built-in tag", "X1Abs", NameRefusal::Reserved },
        { "line break tag", "NewLine", NameRefusal::Reserved },
        { "control word mod", "mod", NameRefusal::Reserved },
        { "control word delmod", "delmod", NameRefusal::Reserved },
        { "control word if", "if", NameRefusal::Reserved },
        { "duplicate", "OrderLine", NameRefusal::Duplicate },
        // Names compare exactly.
        { "other case", "orderline", NameRefusal::None },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Returns None only for a name of 1 to MaxNameLength characters made of ASCII letters,
        // digits and underscores that does not start with a digit. It must also not be a built-in
        // tag or control word, and not equal, case included, to an existing name.
        EXPECT_EQ(nameRefusal(row.text, existing), row.refusal);
    }
}

TEST(OrderBody, TypedTextsKeepTheTagsAndTheFileWhole)
{
    // Typed literals may not contain braces, since a brace ends the template in split.
    EXPECT_TRUE(typedItemAllowed(u"G1 X"));
    EXPECT_FALSE(typedItemAllowed(u"G1 {X"));
    EXPECT_FALSE(typedItemAllowed(u"G1 }"));
    // Values of an if condition may contain blanks but not >, which would end the tag, nor a colon
    // or a comma.
    EXPECT_TRUE(ifValueAllowed(u"12.5 mm"));
    for (const char16_t *bad : { u"1>2", u"a:b", u"1,5" })
        EXPECT_FALSE(ifValueAllowed(bad)) << QString::fromUtf16(bad).toStdString();
}

} // namespace
