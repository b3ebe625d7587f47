#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "files/vfonts.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

class TextLayoutTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
        fonts();
    }

    void SetUp() override
    {
        graphic = std::make_unique<VGraphic>();
        layer = graphic->addLayer(QStringLiteral("text"));
    }

    VElement text(const QString &s, quint32 flags, float angle = 0, float radius = 0)
    {
        VElement e;
        e.setText(100, 50, fonts()->getFontNumber(QStringLiteral("normal")), s, flags, 10, angle,
                  radius, 2, 6, 14, quint8(layer));
        return e;
    }

    // The box of the strokes laid out for the text.
    void box(const VElement &e, float &l, float &t, float &r, float &b)
    {
        graphic->textToElements(&e, false, false, nullptr, true, &l, &t, &r, &b);
    }

    std::unique_ptr<VGraphic> graphic;
    int layer = 0;
};

TEST_F(TextLayoutTest, StrokesGoToTheTextsLayer)
{
    const VElement e = text(QStringLiteral("HI"), VElement::TEXTSTRAIGHT | VElement::TEXTLEFT);
    graphic->textToElements(&e);
    ASSERT_GE(graphic->elements.size(), 4);
    for (const VElement *stroke : std::as_const(graphic->elements)) {
        EXPECT_EQ(stroke->layer, layer);
        EXPECT_TRUE(stroke->type == VElement::LINE || stroke->type == VElement::ARC);
    }
    // The box is the strokes', not the insertion point's: H starts right at it.
    float l, t, r, b;
    box(e, l, t, r, b);
    EXPECT_NEAR(l, 100, 1.5);
    EXPECT_NEAR(b, 50, 0.01);
    EXPECT_NEAR(t, 60, 0.01);
}

TEST_F(TextLayoutTest, NothingForEmptyTextsAndOtherTypes)
{
    VElement line;
    line.setLine(0, 0, 1, 1, 1);
    graphic->textToElements(&line);
    graphic->textToElements(nullptr);
    VElement empty = text(QStringLiteral("H"), VElement::TEXTSTRAIGHT);
    empty.text.clear();
    graphic->textToElements(&empty);
    EXPECT_TRUE(graphic->elements.isEmpty());
    float l = 0, t = 0, r = 0, b = 0;
    box(empty, l, t, r, b);
    // The empty box: inverted, from infinities rather than from any coordinate.
    EXPECT_EQ(l, std::numeric_limits<float>::infinity());
    EXPECT_EQ(t, -std::numeric_limits<float>::infinity());
    EXPECT_GT(l, r);
    EXPECT_GT(b, t);
}

TEST_F(TextLayoutTest, LineBreaksAndAlignment)
{
    float l1, t1, r1, b1, l2, t2, r2, b2;
    box(text(QStringLiteral("H"), VElement::TEXTSTRAIGHT | VElement::TEXTLEFT), l1, t1, r1, b1);
    // Every kind of line break starts the second line one line distance lower.
    for (const char *breakText : { "\n", "\r", "\r\n", "\n\r" }) {
        box(text(QStringLiteral("H") + QString::fromLatin1(breakText) + QStringLiteral("H"),
                 VElement::TEXTSTRAIGHT | VElement::TEXTLEFT),
            l2, t2, r2, b2);
        EXPECT_NEAR(b2, b1 - 14, 0.01) << breakText;
        EXPECT_NEAR(r2, r1, 0.01) << breakText;
    }
    // Right-aligned: the line ends at the position; centred: it straddles it.
    box(text(QStringLiteral("HH"), VElement::TEXTSTRAIGHT | VElement::TEXTRIGHT), l2, t2, r2, b2);
    EXPECT_LT(r2, 100.01f);
    EXPECT_GT(r2, 98.0f);
    box(text(QStringLiteral("HH"), VElement::TEXTSTRAIGHT | VElement::TEXTCENTER), l2, t2, r2, b2);
    EXPECT_NEAR(100 - l2, r2 - 100, 0.01);
    // At an angle of 90 the text runs upwards.
    box(text(QStringLiteral("HHH"), VElement::TEXTSTRAIGHT | VElement::TEXTLEFT, 90), l2, t2, r2,
        b2);
    EXPECT_GT(t2 - b2, r2 - l2);
}

TEST_F(TextLayoutTest, TextOnAnArc)
{
    float l, t, r, b;
    // Centred at 90 degrees, clockwise along the top of the arc: symmetric about x = 100.
    box(text(QStringLiteral("HIH"), VElement::TEXTARCCW | VElement::TEXTCENTER, 90, 40), l, t, r,
        b);
    EXPECT_NEAR(100 - l, r - 100, 0.05);
    EXPECT_NEAR(t, 50 + 40 + 10, 0.5);
    // A radius of 0 lays the text out straight instead of dividing by it.
    box(text(QStringLiteral("HIH"), VElement::TEXTARCCW | VElement::TEXTLEFT, 0, 0), l, t, r, b);
    EXPECT_TRUE(std::isfinite(l) && std::isfinite(r));
    EXPECT_NEAR(b, 50, 0.01);
    EXPECT_NEAR(t, 60, 0.01);
}

} // namespace

namespace {

struct GoldenText
{
    const char *name; // also the file name below tests/data/text
    const char *font;
    const char *text;
    quint32 flags;
    float angle, radius;
};

// One line per stroke: type, layer and the nine values in golden-file form.
QString strokeDump(const QList<VElement *> &strokes)
{
    QString dump;
    for (const VElement *e : strokes) {
        dump += QString::number(e->type) + QLatin1Char(' ') + QString::number(e->layer);
        for (float v : { e->x1, e->y1, e->x2, e->y2, e->cx, e->cy, e->cr, e->a1, e->a2 })
            dump += QLatin1Char(' ') + goldenNumber(v);
        dump += QLatin1Char('\n');
    }
    return dump;
}

class TextGoldenTest : public TextLayoutTest, public ::testing::WithParamInterface<GoldenText>
{
};

// Texts in both fonts, straight and on arcs both ways, in every alignment, 25 m out: the
// strokes they expand into, against the lists kept beside the tests. With
// VANTREL_WRITE_GOLDEN set, a missing list is written instead (look at it before keeping it).
TEST_P(TextGoldenTest, ExpandsIntoTheKeptStrokes)
{
    const GoldenText &c = GetParam();
    VElement e;
    e.setText(25000, 12000, fonts()->getFontNumber(QString::fromLatin1(c.font)),
              QString::fromLatin1(c.text), c.flags, 10, c.angle, c.radius, 2, 6, 14, quint8(layer));
    graphic->textToElements(&e);
    ASSERT_FALSE(graphic->elements.isEmpty());
    const QString actual = strokeDump(graphic->elements);
    const QString path = testDataPath(QStringLiteral("text/%1.expected").arg(c.name));
    QFile file(path);
    if (!file.exists() && qEnvironmentVariableIsSet("VANTREL_WRITE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(actual.toLatin1());
        GTEST_SKIP() << "written " << path.toStdString();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(actual.toStdString(), QString::fromLatin1(file.readAll()).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextGoldenTest,
    ::testing::Values(
        GoldenText { "straight_left", "normal", "Hi 2", 0x2000 | 0x10000, 0, 0 },
        GoldenText { "straight_right_turned", "normal", "Ab", 0x2000 | 0x20000, 30, 0 },
        GoldenText { "cursive_centred_lines", "cursive", "ab\ncd", 0x2000 | 0x40000, 0, 0 },
        GoldenText { "arc_clockwise_centred", "normal", "ARC", 0x4000 | 0x40000, 90, 40 },
        GoldenText { "arc_counterclockwise_left", "cursive", "ccw", 0x8000 | 0x10000, 270, 30 },
        GoldenText { "arc_counterclockwise_right", "normal", "R\nS", 0x8000 | 0x20000, 0, 25 }),
    [](const ::testing::TestParamInfo<GoldenText> &info) { return info.param.name; });

// A letter the font lacks takes no room in a straight text.
TEST_F(TextLayoutTest, MissingLetterTakesNoRoomInAStraightText)
{
    const VElement with = text(QStringLiteral("H\x7fH"), VElement::TEXTSTRAIGHT);
    const VElement without = text(QStringLiteral("HH"), VElement::TEXTSTRAIGHT);
    ASSERT_EQ(fonts()->getLetterElementCount(int(with.a2), 0x7f), 0);
    graphic->textToElements(&with);
    const QString a = strokeDump(graphic->elements);
    qDeleteAll(graphic->elements);
    graphic->elements.clear();
    graphic->textToElements(&without);
    EXPECT_EQ(a.toStdString(), strokeDump(graphic->elements).toStdString());
}

} // namespace
