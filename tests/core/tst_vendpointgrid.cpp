#include "core/vendpointgrid.h"
#include "core/vmath.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Point = VEndpointGrid::Point;

// The lowest untaken key of the group at or after minIndex that equals (x, y): what a walk
// over every point finds.
const Point *bruteLowest(const std::vector<Point> &points, float x, float y, int group,
                         int minIndex, const std::vector<char> &taken, float tolerance)
{
    const Point *best = nullptr;
    for (const Point &p : points) {
        if (p.group != group || int(p.key / 2) < minIndex || taken[p.key / 2]
            || !samePoint(p.x, p.y, x, y, tolerance))
            continue;
        if (!best || p.key < best->key)
            best = &p;
    }
    return best;
}

void build(VEndpointGrid &grid, const std::vector<Point> &points, float tolerance)
{
    grid.build(
        [&](auto visit) {
            for (const Point &p : points)
                visit(p);
        },
        tolerance);
}

struct GridCase
{
    const char *name;
    int elements;
    double origin; // where the drawing lies: near the origin or far out
};

class EndpointGridTest : public ::testing::TestWithParam<GridCase>
{
};

// Elements whose ends lie on a coarse lattice, so that many ends meet, with points a float
// step or two beside a lattice point (equal within the tolerance or just not), on two
// groups. The large row holds more points than fit the processor's cache, which the grid
// sorts in several radix passes instead of one.
TEST_P(EndpointGridTest, FindsTheLowestUntakenKeyAsAFullWalkDoes)
{
    const GridCase c = GetParam();
    const float tolerance = 0.001f;
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> lattice(0, 199);
    std::uniform_int_distribution<int> nudge(-2, 2);
    auto coordinate = [&] {
        float v = float(c.origin + 2.5 * lattice(random));
        for (int k = nudge(random); k > 0; --k)
            v = std::nextafter(v, 1e30f);
        return v;
    };
    std::vector<Point> points;
    for (int i = 0; i < c.elements; ++i) {
        const float x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
        const int group = i % 3 == 0 ? 1 : 0;
        points.push_back(Point { x1, y1, x2, y2, quint32(i) * 2, group });
        points.push_back(Point { x2, y2, x1, y1, quint32(i) * 2 + 1, group });
    }
    VEndpointGrid grid;
    build(grid, points, tolerance);

    std::vector<char> taken(size_t(c.elements), 0);
    auto isTaken = [&](quint32 key) { return taken[key / 2] != 0; };
    std::uniform_int_distribution<int> element(0, c.elements - 1);
    int found = 0;
    for (int query = 0; query < 300; ++query) {
        const Point &at = points[size_t(element(random)) * 2 + size_t(query % 2)];
        const int group = query % 5 == 0 ? 1 - at.group : at.group;
        const int minIndex = query % 4 == 0 ? element(random) : 0;
        const Point *expected
            = bruteLowest(points, at.x, at.y, group, minIndex, taken, tolerance);
        const Point *actual = grid.lowest(at.x, at.y, group, minIndex, isTaken);
        ASSERT_EQ(expected != nullptr, actual != nullptr) << "query " << query;
        if (expected) {
            ++found;
            EXPECT_EQ(expected->key, actual->key) << "query " << query;
            EXPECT_EQ(expected->otherX, actual->otherX);
            // Taken for good, as the contour building takes what it finds.
            taken[actual->key / 2] = 1;
        }
    }
    EXPECT_GT(found, 150);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, EndpointGridTest,
    ::testing::Values(GridCase { "SmallNearOrigin", 2000, 0.0 },
                      GridCase { "SmallAt25m", 2000, 25000.0 },
                      GridCase { "LargerThanTheCacheAt25m", 300000, 25000.0 }),
    [](const ::testing::TestParamInfo<GridCase> &info) { return std::string(info.param.name); });

TEST(EndpointGridTest, WithoutAUsableToleranceFindsNothing)
{
    const std::vector<Point> points { Point { 1, 2, 3, 4, 0, 0 }, Point { 3, 4, 1, 2, 1, 0 } };
    for (float tolerance : { -1.0f, std::numeric_limits<float>::quiet_NaN() }) {
        VEndpointGrid grid;
        build(grid, points, tolerance);
        EXPECT_EQ(grid.lowest(1, 2, 0, 0, [](quint32) { return false; }), nullptr) << tolerance;
    }
}

// A tolerance of 0 finds the equal point only, not its float neighbour, near the
// origin, at the origin itself and 25 m out.
TEST(EndpointGridTest, AToleranceOfZeroFindsEqualPointsOnly)
{
    const auto none = [](quint32) { return false; };
    for (float x : { 0.0f, 1.0f, 25000.0f }) {
        const float beside = std::nextafter(x, 1.0e6f);
        const std::vector<Point> points { Point { beside, x, 3, 4, 0, 0 },
                                          Point { x, x, 1, 2, 1, 0 } };
        VEndpointGrid grid;
        build(grid, points, 0.0f);
        const Point *found = grid.lowest(x, x, 0, 0, none);
        ASSERT_NE(found, nullptr) << x;
        EXPECT_EQ(found->key, 1u) << x;
        EXPECT_EQ(grid.lowest(x, std::nextafter(x, -1.0e6f), 0, 0, none), nullptr) << x;
    }
}

} // namespace
