#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "editsupport.h"
#include "files/vfonts.h"
#include "testsupport.h"

#include <QDir>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Contour and doubles tagging on large and crowded drawings give the same elements as the
// plain walks over the list; inverting leaves hidden and deleted elements alone.

namespace {

std::vector<bool> taggedFlags(const VGraphic &g)
{
    std::vector<bool> tagged;
    for (const VElement *e : g.elements)
        tagged.push_back(e->hasFlags(VElement::TAGGED));
    return tagged;
}

// The contour walk as a plain loop: pass after pass through the whole list, each element
// with an end at one of the two loose ends joins, until a pass joins nothing.
void referenceContour(VGraphic &g, VElement *start, bool tag)
{
    start->setFlags(VElement::TAGGED, tag);
    if (start->type == VElement::TEXT)
        return;
    float ax = start->x1, ay = start->y1, bx = start->x2, by = start->y2;
    for (bool changed = true; changed;) {
        changed = false;
        for (VElement *e : g.elements) {
            if (!e->hasFlags(VElement::VISIBLE) || e->hasFlags(VElement::TAGGED) == tag
                || e->type == VElement::TEXT)
                continue;
            if (e->isEndpointAt(true, ax, ay)) {
                ax = e->x2, ay = e->y2;
            } else if (e->isEndpointAt(false, ax, ay)) {
                ax = e->x1, ay = e->y1;
            } else if (e->isEndpointAt(true, bx, by)) {
                bx = e->x2, by = e->y2;
            } else if (e->isEndpointAt(false, bx, by)) {
                bx = e->x1, by = e->y1;
            } else {
                continue;
            }
            e->flags ^= VElement::TAGGED;
            changed = true;
        }
    }
}

// Equal to an earlier visible element, compared pair by pair without the state bits.
std::vector<bool> referenceDoubles(const VGraphic &g, float tolerance)
{
    constexpr quint32 state = VElement::TAGGED | VElement::TAGSTP | VElement::TAGEND
        | VElement::BROKEN | VElement::OPENBEG | VElement::OPENEND | VElement::CONV
        | VElement::CONTBEG | VElement::CONTEND;
    std::vector<VElement> plain(size_t(g.elements.size()));
    for (qsizetype i = 0; i < g.elements.size(); ++i) {
        plain[size_t(i)].copyGeometryFrom(g.elements[i]);
        plain[size_t(i)].clearFlags(state);
    }
    std::vector<bool> doubles(plain.size(), false);
    for (size_t b = 0; b < plain.size(); ++b) {
        doubles[b] = g.elements[qsizetype(b)]->hasFlags(VElement::TAGGED);
        if (!plain[b].hasFlags(VElement::VISIBLE))
            continue;
        for (size_t a = 0; a < b && !doubles[b]; ++a)
            doubles[b] = plain[a].hasFlags(VElement::VISIBLE)
                && plain[a].compare(&plain[b], tolerance, true);
    }
    return doubles;
}

class TagWalkTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
        fonts();
    }

    void SetUp() override
    {
        layer = g.addLayer(QStringLiteral("parts"));
    }

    VGraphic g;
    int layer = 0;
};

// Chains with branches, loops, repeated and reversed segments, hidden and tagged elements and
// texts on the joints, 25 km out on a 0.5 mm lattice with ends a tolerance or a float step
// off; the list shuffled. Every element picked, to tag and to untag.
struct ContourDrawing
{
    const char *name;
    int chains;
    int length;
    bool shuffle;
};

const ContourDrawing contourDrawings[] = {
    { "chains in list order", 6, 30, false },
    { "chains shuffled", 6, 30, true },
    { "one crowded lattice", 1, 220, true },
};

TEST_F(TagWalkTest, ContourTagsWhatThePassesOverTheListTag)
{
    for (const ContourDrawing &c : contourDrawings) {
        g.deleteElements();
        QRandomGenerator random(11);
        const int font = fonts()->getFontNumber(QStringLiteral("normal"));
        QList<VElement *> made;
        for (int chain = 0; chain < c.chains; ++chain) {
            double x = 25000 + random.bounded(8) * 0.5;
            double y = 12000 + random.bounded(8) * 0.5;
            for (int i = 0; i < c.length; ++i) {
                const double nx = 25000 + random.bounded(8) * 0.5;
                const double ny = 12000 + random.bounded(8) * 0.5;
                // Off by about the tolerance or by a float step at 25 km (0.002).
                const double off = random.bounded(5) == 0 ? 0.0009 * random.bounded(3) : 0;
                const int kind = random.bounded(10);
                if (kind < 6)
                    g.addLine(x, y, nx + off, ny, layer, false);
                else if (kind < 8)
                    g.addLine(nx, ny + off, x, y, layer, false);
                else if (kind < 9)
                    g.addArcPPP(x, y, (x + nx) / 2 + 0.25, (y + ny) / 2 - 0.25, nx, ny, layer,
                                false);
                else if (const int t = g.addText(nx, ny, font, QStringLiteral("J"), 0x12000, 1, 0,
                                                 0, 1, 3, 14, layer, false);
                         t >= 0) {
                    // Its spacing and height lie on the joint.
                    g.elements[t]->x2 = float(x);
                    g.elements[t]->y2 = float(y);
                }
                x = nx;
                y = ny;
            }
        }
        for (VElement *e : g.elements) {
            const int kind = random.bounded(12);
            if (kind == 0)
                e->clearFlags(VElement::VISIBLE);
            else if (kind == 1)
                e->setFlags(VElement::TAGGED);
        }
        if (c.shuffle) {
            for (qsizetype i = g.elements.size() - 1; i > 0; --i)
                g.elements.swapItemsAt(i, random.bounded(int(i + 1)));
        }
        const QList<VElement *> elements = g.elements;
        std::vector<quint32> before;
        for (const VElement *e : elements)
            before.push_back(e->flags);
        const auto restore = [&] {
            for (qsizetype i = 0; i < elements.size(); ++i)
                elements[i]->flags = before[size_t(i)];
        };
        int grown = 0;
        for (qsizetype pick = 0; pick < elements.size(); ++pick) {
            for (bool tag : { true, false }) {
                restore();
                referenceContour(g, elements[pick], tag);
                const std::vector<bool> expected = taggedFlags(g);
                restore();
                g.tagContour(elements[pick], tag, false);
                ASSERT_EQ(taggedFlags(g), expected)
                    << c.name << ": element " << pick << (tag ? " tagged" : " untagged");
                int changed = 0;
                for (qsizetype i = 0; i < elements.size(); ++i)
                    changed += expected[size_t(i)] != bool(before[size_t(i)] & VElement::TAGGED);
                grown += changed > 2;
            }
        }
        EXPECT_GT(grown, elements.size() / 4) << c.name << ": the walks reach far";
        restore();
    }
}

// An open chain picked at its last element, whose neighbours all lie before it in the list:
// the whole chain in one call, and nothing beyond the chain's ends.
TEST_F(TagWalkTest, ContourOfAChainPickedAtItsEnd)
{
    constexpr int count = 3000;
    const auto x = [](int j) { return 20000 + j * 0.5; };
    const auto y = [](int j) { return 15000 + (j % 2) * 0.25; };
    for (int j = 0; j < count; ++j)
        g.addLine(x(j), y(j), x(j + 1), y(j + 1), layer, false);
    g.addLine(x(count) + 1, y(count), x(count) + 2, y(count), layer, false);
    g.tagContour(g.elements[count - 1], true, false);
    for (int j = 0; j < count; ++j)
        ASSERT_TRUE(g.elements[j]->hasFlags(VElement::TAGGED)) << j;
    EXPECT_FALSE(g.elements[count]->hasFlags(VElement::TAGGED));
}

// Drawings that crowd one point or one box centre: the doubles are still those of the
// pairwise comparison.
struct DoublesDrawing
{
    const char *name;
    std::function<void(VGraphic &, int, QRandomGenerator &)> add;
};

const DoublesDrawing doublesDrawings[] = {
    { "concentric circles",
      [](VGraphic &g, int layer, QRandomGenerator &r) {
          g.addCircle(22000, 13000, 1 + r.bounded(400) * 0.0007, 0, 0, false, layer, false);
      } },
    { "lines through one middle",
      [](VGraphic &g, int layer, QRandomGenerator &r) {
          const double a = r.bounded(300) * 0.0104;
          const double dx = 50 * std::cos(a), dy = 50 * std::sin(a);
          if (r.bounded(2) == 0)
              g.addLine(22000 - dx, 13000 - dy, 22000 + dx, 13000 + dy, layer, false);
          else
              g.addLine(22000 + dx, 13000 + dy, 22000 - dx, 13000 - dy, layer, false);
      } },
    { "arcs through two points",
      [](VGraphic &g, int layer, QRandomGenerator &r) {
          g.addArcPPP(-30000, 100, -29990 + r.bounded(200) * 0.0006, 104, -29980, 100, layer,
                      false);
      } },
    { "lines from one point a float step apart",
      [](VGraphic &g, int layer, QRandomGenerator &r) {
          g.addLine(30000, -30000, 30000 + r.bounded(40) * 0.00195, -29990, layer, false);
      } },
    { "texts at one place",
      [](VGraphic &g, int layer, QRandomGenerator &r) {
          const int font = fonts()->getFontNumber(QStringLiteral("normal"));
          g.addText(100, 100, font, QStringLiteral("T%1").arg(r.bounded(150)), 0x12000, 5, 0, 0, 1,
                    3, 7, layer, false);
      } },
    { "far and near",
      [](VGraphic &g, int layer, QRandomGenerator &r) {
          const double far = r.bounded(2) == 0 ? 3.0e7 : 0.001;
          g.addLine(far, far, far + r.bounded(100) * 4.0, far, layer, false);
      } },
};

TEST_F(TagWalkTest, DoublesOfCrowdedDrawingsAreThoseOfThePairwiseComparison)
{
    for (const DoublesDrawing &d : doublesDrawings) {
        for (float tolerance : { 0.001f, 0.0f, 0.01f }) {
            g.deleteElements();
            QRandomGenerator random(3);
            for (int i = 0; i < 700; ++i)
                d.add(g, layer, random);
            for (VElement *e : g.elements) {
                if (random.bounded(15) == 0)
                    e->clearFlags(VElement::VISIBLE);
            }
            const std::vector<bool> expected = referenceDoubles(g, tolerance);
            g.tagDoubles(tolerance, false);
            ASSERT_EQ(taggedFlags(g), expected) << d.name << ", tolerance " << tolerance;
            if (tolerance > 0) {
                EXPECT_GT(std::count(expected.begin(), expected.end(), true), 20) << d.name;
            }
            EXPECT_LT(std::count(expected.begin(), expected.end(), true), 690) << d.name;
        }
    }
}

// An element deleted, everything inverted, "untag all" pressed and the deletion undone:
// the element comes back untagged and the next move leaves it where it is; so does the
// element of a layer that was hidden meanwhile.
TEST_F(TagWalkTest, InvertLeavesHiddenAndDeletedElementsAlone)
{
    g.addLine(0, 0, 10, 0, layer, false);
    g.addLine(0, 5, 10, 5, layer, false);
    const int hiddenLayer = g.addLayer(QStringLiteral("hidden"));
    g.addLine(0, 9, 10, 9, hiddenLayer, false);
    g.switchLayer(QStringLiteral("hidden"));
    VElement *kept = g.elements[0];
    VElement *deleted = g.elements[1];
    VElement *hidden = g.elements[2];
    ASSERT_FALSE(hidden->hasFlags(VElement::VISIBLE));
    deleted->setFlags(VElement::TAGGED);
    g.editDelete(false);
    g.tagInvert(false);
    EXPECT_TRUE(kept->hasFlags(VElement::TAGGED));
    EXPECT_FALSE(deleted->hasFlags(VElement::TAGGED));
    EXPECT_FALSE(hidden->hasFlags(VElement::TAGGED));

    g.tagNothing(false);
    g.undo();
    g.switchLayer(QStringLiteral("hidden"));
    ASSERT_TRUE(deleted->hasFlags(VElement::VISIBLE));
    ASSERT_TRUE(hidden->hasFlags(VElement::VISIBLE));
    EditSupport::fillPreview(g, 0, 0);
    g.editMove(0, 0, 0, 0, 20, false, false);
    EXPECT_EQ(g.elements.size(), 3) << "nothing was tagged: nothing moved";
    for (const VElement *e : g.elements)
        EXPECT_TRUE(e->hasFlags(VElement::VISIBLE));
}

// A deletion is tagged while hidden (the way round and bevel keep the tag of what they
// replaced): undo brings it back untagged, end marks cleared as well.
TEST_F(TagWalkTest, RestoredElementsComeBackUntagged)
{
    g.addLine(0, 0, 10, 0, layer, false);
    VElement *line = g.elements[0];
    line->setFlags(VElement::TAGGED);
    g.editDelete(false);
    line->setFlags(VElement::TAGGED | VElement::TAGSTP | VElement::TAGEND);
    g.undo();
    ASSERT_TRUE(line->hasFlags(VElement::VISIBLE));
    EXPECT_FALSE(line->hasAnyFlag(VElement::TAGGED | VElement::TAGSTP | VElement::TAGEND));
    g.editStretch(0, 5, false);
    EXPECT_FLOAT_EQ(line->y1, 0);
    EXPECT_TRUE(line->hasFlags(VElement::VISIBLE)) << "nothing was marked: nothing stretched";
}

} // namespace
