// DXF layer names ignore letter case: a file whose table holds "Cut" and "CUT" and whose lines
// name "Cut", "CUT" and "cut" has one layer. ezdxf reads tests/data/dxf/layer-case.dxf so too:
// one layer, off (an entry of it is off), all three lines on it.
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vlayer.h"
#include "drawingdescription.h"
#include "files/vfiledxf.h"
#include "testsupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using namespace DrawingDescription;

TEST(DxfLayerCase, NamesDifferingOnlyInCaseAreOneLayer)
{
    const QString path = testDataPath(QStringLiteral("dxf/layer-case.dxf"));
    if (!QFileInfo::exists(path))
        VANTREL_SKIP_MISSING(qPrintable(path));
    bool ok = false;
    const auto g = readInto<VFileDxf, VGraphic>(path, &ok);
    ASSERT_TRUE(ok);
    const QList<const VElement *> lines = live(*g, VElement::LINE);
    ASSERT_EQ(lines.size(), 3);
    const int cut = g->getLayerNumber(QStringLiteral("Cut"));
    ASSERT_NE(cut, 0);
    for (const VElement *line : lines)
        EXPECT_EQ(line->layer, cut) << line->y1;
    EXPECT_EQ(g->getLayerNumber(QStringLiteral("CUT")), 0);
    EXPECT_EQ(g->getLayerNumber(QStringLiteral("cut")), 0);
    // The entry that is off hides the one layer: it is not cut by a CAM run.
    EXPECT_FALSE(g->isLayerVisible(cut));
    for (const VElement *line : lines)
        EXPECT_FALSE(line->hasFlags(VElement::VISIBLE)) << line->y1;
}

} // namespace
