/*
 * Checks that a default VLayer has number -1, no flags and an empty name, and that the
 * three-argument constructor stores name, number and flags for hasFlags to test. It also checks
 * that VLog::instance gives the same stream on both calls, with neither device nor string, so a
 * chained write of any type returns that stream and leaves its status Ok.
 */
#include "core/vlayer.h"
#include "core/vlog.h"

#include <gtest/gtest.h>

TEST(VLayer, NewLayerHasNoNumberNoFlagsAndNoName)
{
    const VLayer layer;
    EXPECT_EQ(layer.number, -1);
    EXPECT_EQ(layer.flags, 0u);
    EXPECT_TRUE(layer.name.isEmpty());

    const VLayer named(QStringLiteral("walls"), 3, VLayer::VISIBLE | VLayer::USED);
    EXPECT_EQ(named.number, 3);
    EXPECT_EQ(named.name, QStringLiteral("walls"));
    EXPECT_TRUE(named.hasFlags(VLayer::VISIBLE | VLayer::USED));
    EXPECT_FALSE(named.hasFlags(VLayer::TAKEN));
}

TEST(VLog, OneStreamThatSwallowsEverything)
{
    VLog *log = VLog::instance();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log, VLog::instance());
    // No device and no string: whatever is written cannot end up anywhere.
    EXPECT_EQ(log->device(), nullptr);
    EXPECT_EQ(log->string(), nullptr);
    VLog &same = *log << "text" << QStringLiteral("more") << 42 << 1.5f << 'c' << -7L;
    EXPECT_EQ(&same, log);
    EXPECT_EQ(log->status(), QTextStream::Ok);
}
