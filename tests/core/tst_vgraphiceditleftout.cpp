// Edits leave out what the drawing cannot hold and what the CAM run would cut as junk: scale
// copies past the drawing's range or shrunk below the tolerance, bevels and fillets of no size.
// And a transform walks only the elements it takes, however many copies it is asked for.
#include "core/velement.h"
#include "core/vgraphic.h"
#include "editsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

// Near the origin and 25 m out, where a float step is 0.002.
class LeftOutTest : public ::testing::TestWithParam<double>
{
protected:
    void SetUp() override
    {
        base = GetParam();
        g = std::make_unique<VGraphic>();
        g->emitUpdateLayers = false;
        layer = g->addLayer(QStringLiteral("parts"));
    }

    VElement *addLine(double x1, double y1, double x2, double y2)
    {
        const int index = g->addLine(float(base + x1), float(base + y1), float(base + x2),
                                     float(base + y2), layer, false);
        return g->elements.at(index);
    }
    VElement *addCircle(double cx, double cy, double r)
    {
        const int index = g->addCircle(float(base + cx), float(base + cy), float(r), 0, 360, false,
                                       layer, false);
        return g->elements.at(index);
    }
    // The live elements, each with its size: a line's length, a circle's radius.
    struct Live
    {
        int count = 0;
        int onTheOriginal = 0;
        double smallest = std::numeric_limits<double>::infinity();
    };
    Live live(const VElement *original) const
    {
        Live result;
        for (const VElement *e : g->elements) {
            if (e == original || !e->hasFlags(VElement::VISIBLE))
                continue;
            ++result.count;
            // The same place, whatever the flags say (the copies are not tagged).
            result.onTheOriginal += e->type == original->type && e->x1 == original->x1
                && e->y1 == original->y1 && e->x2 == original->x2 && e->y2 == original->y2
                && e->cr == original->cr;
            const double size = e->type == VElement::LINE ? double(e->getLength()) : double(e->cr);
            result.smallest = std::min(result.smallest, size);
        }
        return result;
    }

    std::unique_ptr<VGraphic> g;
    double base = 0.0;
    int layer = 0;
};

// One tagged element scaled about the base point with copies.
struct ScaleCase
{
    const char *name;
    bool circle; // else the line from (x1, 0) to (x2, 0)
    double x1;
    double x2;
    float factor;
    int copies;
    int expectedCopies;
    bool originalStays; // copies 0: the element is replaced only by a result that is held
};

const ScaleCase scaleCases[] = {
    // 10^8 still lies within the drawing's range of 1e9 (2e8 from the centre); 10^9 leaves
    // it, and copies 10 to 45 too (from 39 on beyond the float range as well).
    { "PastTheDrawingsRange", false, 1, 2, 10.0f, 45, 8, true },
    { "PastTheDrawingsRangeTurning", false, 1, 2, -10.0f, 45, 8, true },
    // 0.1 long after one copy, 0.0001 after two: below the tolerance, left out with the rest
    // (down to 0.001^16, which underflows to 0 and would fold the line onto the centre).
    { "BelowTheTolerance", false, 0, 100, 0.001f, 20, 1, true },
    { "CircleBelowTheTolerance", true, 0, 5, 0.0001f, 3, 0, true },
    // Moving: the result would be a line of no length, so the element stays as it is.
    { "MovedBelowTheToleranceStays", false, 0, 1, 0.0001f, 0, 0, true },
    { "MovedWithinTheToleranceIsReplaced", false, 0, 1, 0.5f, 0, 1, false },
};

TEST_P(LeftOutTest, ScaleCopiesThatCannotBeHeldAreLeftOut)
{
    for (const ScaleCase &c : scaleCases) {
        SCOPED_TRACE(c.name);
        g->deleteElements();
        VElement *original = c.circle ? addCircle(0, 0, c.x2) : addLine(c.x1, 0, c.x2, 0);
        original->setFlags(VElement::TAGGED);
        EditSupport::fillPreview(*g, 0, 0);
        g->editScale(c.copies, c.factor, float(base), float(base), false);
        const Live result = live(original);
        EXPECT_EQ(result.count, c.expectedCopies);
        EXPECT_EQ(result.onTheOriginal, 0) << "an unscaled copy lies on the original";
        if (result.count > 0) {
            EXPECT_GE(result.smallest, 0.001);
        }
        EXPECT_EQ(!original->hasFlags(VElement::DELETED), c.originalStays);
        for (const VElement *e : g->elements)
            EXPECT_TRUE(e->isFinite());
    }
}

// Nothing tagged and the largest number of copies: nothing to walk, the edit returns at once
// (walking every element for every copy would not end before the test's time runs out).
TEST_P(LeftOutTest, NothingTaggedWalksNothingForAnyNumberOfCopies)
{
    for (int i = 0; i < 2000; ++i)
        addLine(0, i, 10, i);
    const QStringList before = EditSupport::describeAll(*g);
    EditSupport::fillPreview(*g, 0, 0);
    g->editMove(std::numeric_limits<int>::max(), 0, 0, 5, 5, false, false);
    g->editRotate(std::numeric_limits<int>::max(), 1, 0, 0, false);
    EXPECT_EQ(EditSupport::describeAll(*g), before);
    // One tagged line of them, copied many times: only its copies are added.
    g->elements.at(1234)->setFlags(VElement::TAGGED);
    g->editMove(1000, 0, 0, 0, 0.5, false, false);
    ASSERT_EQ(g->elements.size(), 3000);
    EXPECT_FLOAT_EQ(g->elements.last()->y1, float(base + 1234 + 500));
}

// A round or bevel at the corner of two lines that would add a piece of no size, or lengthen
// the lines past their corner: it changes nothing and opens no undo step.
struct JunkCase
{
    const char *name;
    // The corner lines: (0, 0)-(10, 0) and, with collinear, (10, 0)-(20, 0), else
    // (10, 0)-(10, 10).
    bool collinear;
    std::function<bool(VGraphic &, VElement *, VElement *, double)> edit;
};

bool bevel(VGraphic &g, VElement *a, VElement *b, double base, float d1, float d2, bool trim)
{
    return g.editBevel(a, b, d1, d2, trim, true, false, float(base + 10), float(base), false);
}

const JunkCase junkCases[] = {
    { "BevelOfDistance0", false,
      [](VGraphic &g, VElement *a, VElement *b, double base) {
          return bevel(g, a, b, base, 0, 0, false);
      } },
    { "BevelOfATinyDistance", false,
      [](VGraphic &g, VElement *a, VElement *b, double base) {
          return bevel(g, a, b, base, 1e-30f, 1e-30f, true);
      } },
    { "BevelWithOneDistance0", false,
      [](VGraphic &g, VElement *a, VElement *b, double base) {
          return bevel(g, a, b, base, 0, 5, true);
      } },
    { "BevelOfNegativeDistances", false,
      [](VGraphic &g, VElement *a, VElement *b, double base) {
          return bevel(g, a, b, base, -5, -5, true);
      } },
    { "BevelOfNoNumber", false,
      [](VGraphic &g, VElement *a, VElement *b, double base) {
          return bevel(g, a, b, base, std::numeric_limits<float>::quiet_NaN(), 5, true);
      } },
    { "RoundOfTheHalvesOfACutLine", true,
      [](VGraphic &g, VElement *a, VElement *b, double base) {
          return g.editRound(a, b, 5, true, true, false, float(base + 10), float(base + 5), 0, 0,
                             false);
      } },
    { "RoundKeepingTheHalvesOfACutLine", true,
      [](VGraphic &g, VElement *a, VElement *b, double base) {
          return g.editRound(a, b, 5, false, true, false, float(base + 10), float(base - 5), 0, 0,
                             false);
      } },
    { "RoundBelowTheTolerance", false,
      [](VGraphic &g, VElement *a, VElement *b, double base) {
          return g.editRound(a, b, 0.0005f, true, true, false, float(base + 9.9995),
                             float(base + 0.0005), 0, 0, false);
      } },
};

TEST_P(LeftOutTest, RoundAndBevelOfNoSizeChangeNothing)
{
    for (const JunkCase &c : junkCases) {
        SCOPED_TRACE(c.name);
        g->deleteElements();
        VElement *first = addLine(0, 0, 10, 0);
        VElement *second = c.collinear ? addLine(10, 0, 20, 0) : addLine(10, 0, 10, 10);
        g->startUndoStep();
        const int step = g->nextUndoStep;
        const QStringList before = EditSupport::describeAll(*g);
        EXPECT_FALSE(c.edit(*g, first, second, base));
        EXPECT_EQ(EditSupport::describeAll(*g), before);
        EXPECT_EQ(g->nextUndoStep, step);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, LeftOutTest, ::testing::Values(0.0, 25000.0),
                         [](const auto &info) {
                             return info.param == 0.0 ? std::string("origin") : std::string("far");
                         });

} // namespace
