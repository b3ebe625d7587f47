// A transform walks only the elements it takes, however many copies it is asked for.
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
            result.onTheOriginal += e->compare(original);
            const double size = e->type == VElement::LINE ? double(e->getLength()) : double(e->cr);
            result.smallest = std::min(result.smallest, size);
        }
        return result;
    }

    std::unique_ptr<VGraphic> g;
    double base = 0.0;
    int layer = 0;
};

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

INSTANTIATE_TEST_SUITE_P(Places, LeftOutTest, ::testing::Values(0.0, 25000.0),
                         [](const auto &info) {
                             return info.param == 0.0 ? std::string("origin") : std::string("far");
                         });

} // namespace
