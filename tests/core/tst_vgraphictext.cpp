#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "files/vfonts.h"
#include "testsupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
        graphic->emitGraphicChanged = false;
        graphic->emitUpdateLayers = false;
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
    EXPECT_EQ(l, 32768.0f);
    EXPECT_EQ(t, -32768.0f);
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
