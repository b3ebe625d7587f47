/*
 * Tests VGraphic, the drawing document that is also its drawing widget, through its public fields
 * and methods. The number and extension getters turn a "$letter" setting into that parameter's
 * value, and fall back to a default when the text does not parse. The copy methods take
 * parameters, elements and layers from another document, and refuse null or the document itself.
 * Other tests cover replacing and deleting elements, which must also clear every pointer
 * remembered into the old list. The rest check the change signal, the view flags and the
 * conversions between drawing and screen coordinates. Each test builds its own documents, so no
 * state passes between them.
 */
#include "app/vactzoom.h"
#include "app/vsnap.h"
#include "core/vcamoptions.h"
#include "core/velement.h"
#include "core/vpointbehavior.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vlayer.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(VGraphic, NewDocumentHasTheDocumentedDefaults)
{
    VGraphic g;
    EXPECT_EQ(g.flags, 0x0Eu);
    EXPECT_TRUE(g.fileName.isEmpty());
    EXPECT_EQ(g.menuId, 32768);
    EXPECT_FLOAT_EQ(g.zoom, 1.0f);
    EXPECT_EQ(g.offsetX, 0);
    EXPECT_EQ(g.offsetY, 0);
    EXPECT_TRUE(g.viewRect.isEmpty());
    EXPECT_TRUE(g.elements.isEmpty());
    EXPECT_TRUE(g.layers.isEmpty());
    EXPECT_EQ(g.highlighted, nullptr);
    EXPECT_EQ(g.snapFilterType, 1);
    EXPECT_EQ(g.currentLayer, 0);
    EXPECT_EQ(g.action, -1);
    EXPECT_EQ(g.actionStep, -1);
    EXPECT_EQ(g.pendingAction, -1);
    EXPECT_EQ(g.savedAction, -1);
    EXPECT_EQ(g.mouseX, 0);
    EXPECT_EQ(g.mouseY, 0);
    EXPECT_EQ(g.behavior, VPointBehavior::None);
    EXPECT_TRUE(g.eventsEnabled);
    EXPECT_TRUE(g.emitUpdateLayers);
    EXPECT_TRUE(g.emitGraphicChanged);
    EXPECT_TRUE(g.moveAfterPaint);
    EXPECT_EQ(g.undoStep, 0);
    EXPECT_EQ(g.redoStep, 0);
    EXPECT_EQ(g.nextUndoStep, 1);
    // Every undo mark starts as the character '0', not a zero byte.
    for (char mark : g.undoRegister)
        ASSERT_EQ(mark, '0');
    EXPECT_EQ(g.delayValue, 1000);
    // The default comes from the VIni singleton, so the test compares against it instead of a
    // fixed path.
    EXPECT_EQ(g.machineGenerator, VIni::instance()->machineGenerator);
    EXPECT_TRUE(g.extension.isEmpty());
    EXPECT_EQ(g.camMode, VCamOptions::CamAutomatic);
    EXPECT_TRUE(g.optimization);
    EXPECT_EQ(g.sorting, VCamOptions::SortNone);
    EXPECT_EQ(g.direction, VCamOptions::DirectionNone);
    EXPECT_EQ(g.startNumber, "10");
    EXPECT_EQ(g.numberStep, "10");
    EXPECT_EQ(g.maxArcAngle, "0.0");
    EXPECT_EQ(g.maxArcLength, "0.0");
    EXPECT_EQ(g.tolerance, "0.001");
    EXPECT_EQ(g.decimals, "3");
    EXPECT_EQ(g.factor, "1.0");
    EXPECT_FLOAT_EQ(g.pointingAngle, 60.0f);
    EXPECT_FLOAT_EQ(g.pointingDepth, -2.0f);
    EXPECT_FLOAT_EQ(g.pointingLimit, 5.0f);
    EXPECT_FLOAT_EQ(g.pointingMaxLength, 100.0f);
    EXPECT_TRUE(g.parameterString.isEmpty());
    EXPECT_TRUE(g.layerParameterString.isEmpty());
    // Only checked for a non-negative font number, so any installed font index passes.
    EXPECT_GE(g.textFont, 0);
    EXPECT_TRUE(g.textProportional);
    EXPECT_FLOAT_EQ(g.textHeight, 10.0f);
    EXPECT_FLOAT_EQ(g.textLetterSpacing, 2.0f);
    EXPECT_FLOAT_EQ(g.textWordSpacing, 6.0f);
    EXPECT_FLOAT_EQ(g.textLineDistance, 14.0f);
    EXPECT_EQ(g.textFlags, VElement::TEXTSTRAIGHT | VElement::TEXTLEFT);
}

// The drawing widget as the user sees it, and what each document owns on its own.
TEST(VGraphic, WidgetAndItsCommandObjects)
{
    VGraphic g(nullptr, QStringLiteral("drawing"));
    EXPECT_EQ(g.objectName(), "drawing");
    EXPECT_EQ(g.frameStyle(), QFrame::WinPanel | QFrame::Sunken);
    EXPECT_EQ(g.lineWidth(), 2);
    EXPECT_TRUE(g.hasMouseTracking());
    EXPECT_EQ(g.palette().color(QPalette::Window), QColor(255, 255, 255));
    ASSERT_NE(g.actZoom, nullptr);
    // The zoom action, the temporary element and the preview element all point back to the
    // document that made them.
    EXPECT_EQ(g.actZoom->graphic(), &g);
    EXPECT_EQ(g.tempElement->graphic, &g);
    EXPECT_EQ(g.previewElement->graphic, &g);

    VGraphic other;
    ASSERT_NE(g.getSnapper(), nullptr);
    // Each document has a snapper of its own rather than a shared one.
    EXPECT_NE(other.getSnapper(), g.getSnapper());
}

namespace {

struct NumberCase
{
    const char *name;
    const char *field;
    // A null value leaves 'p' unset, unlike "", which sets it to an empty value; the cases tell
    // the two apart.
    const char *parameterValue; // value of parameter 'p', null = not set
    double expected;
};

void setUpParameter(VGraphic &g, const NumberCase &c)
{
    // Cleared first so a 'p' from the previous case cannot leak in; 'q' is set each time, so every
    // case runs with another letter present.
    g.clearParameters();
    g.setParameter(QLatin1Char('q'), QStringLiteral("7"));
    if (c.parameterValue)
        g.setParameter(QLatin1Char('p'), QString::fromLatin1(c.parameterValue));
}

} // namespace

TEST(VGraphic, WholeNumberGettersResolveReferencesAndFallBack)
{
    // -1 marks "the getter's own default".
    const NumberCase cases[] = {
        { "empty", "", nullptr, -1 },
        { "plain", "25", nullptr, 25 },
        { "blanks around", " 25 ", nullptr, 25 },
        { "reference", "$p", "100", 100 },
        { "reference to unset letter", "$p", nullptr, -1 },
        { "reference to empty value", "$p", "", -1 },
        { "letters are case-sensitive", "$P", "100", -1 },
        { "dollar alone", "$", nullptr, -1 },
        { "not a number", "abc", nullptr, -1 },
        { "not a number behind a reference", "$p", "x1", -1 },
        { "hexadecimal", "0x10", nullptr, -1 },
        { "decimal point", "12.5", nullptr, -1 },
        { "beyond int", "99999999999", nullptr, -1 },
        { "zero is a value", "0", nullptr, 0 },
    };
    VGraphic g;
    for (const NumberCase &c : cases) {
        setUpParameter(g, c);
        // One text goes to all three fields; their own fallbacks are 10, 10 and 3, the
        // new-document defaults.
        g.startNumber = g.numberStep = g.decimals = QString::fromLatin1(c.field);
        // -1 works as the marker because no case expects -1 as a real result. Text such as "0x10",
        // "12.5" or 99999999999 (past int) falls back as well.
        const bool fallback = c.expected == -1;
        EXPECT_EQ(g.getStartNumber(), fallback ? 10 : int(c.expected)) << c.name;
        EXPECT_EQ(g.getNumberStep(), fallback ? 10 : int(c.expected)) << c.name;
        EXPECT_EQ(g.getDecimals(), fallback ? 3 : int(c.expected)) << c.name;
    }
}

TEST(VGraphic, DecimalGettersResolveReferencesAndFallBack)
{
    const NumberCase cases[] = {
        { "empty", "", nullptr, -1 },
        { "plain", "2.5", nullptr, 2.5 },
        { "exponent", "1e-2", nullptr, 0.01 },
        { "leading point", ".5", nullptr, 0.5 },
        { "negative", "-0.5", nullptr, -0.5 },
        { "reference", "$p", "0.01", 0.01 },
        { "reference to unset letter", "$p", nullptr, -1 },
        { "reference to empty value", "$p", "", -1 },
        { "dollar alone", "$", nullptr, -1 },
        { "not a number", "fast", nullptr, -1 },
        { "infinity", "inf", nullptr, -1 },
        { "nan", "nan", nullptr, -1 },
        { "beyond float", "1e99", nullptr, -1 },
        { "hexadecimal", "0x1p3", nullptr, -1 },
        { "decimal comma", "0,5", nullptr, -1 },
        { "zero is a value", "0", nullptr, 0 },
    };
    VGraphic g;
    for (const NumberCase &c : cases) {
        setUpParameter(g, c);
        const QString field = QString::fromLatin1(c.field);
        // One text goes to all four fields, whose fallbacks are 0, 0, 0.001 and 1.0. "1e99" falls
        // back, so values past the float range are refused, as are inf, nan and a decimal comma.
        g.maxArcAngle = g.maxArcLength = g.tolerance = g.factor = field;
        // -1 marks "the getter's own default".
        const bool fallback = c.expected == -1;
        EXPECT_NEAR(g.getMaxArcAngle(), fallback ? 0.0 : c.expected, 1e-6) << c.name;
        EXPECT_NEAR(g.getMaxArcLength(), fallback ? 0.0 : c.expected, 1e-6) << c.name;
        EXPECT_NEAR(g.getTolerance(), fallback ? 0.001 : c.expected, 1e-6) << c.name;
        EXPECT_NEAR(g.getFactor(), fallback ? 1.0 : c.expected, 1e-6) << c.name;
    }
}

TEST(VGraphic, ExtensionReferenceIsResolvedAndStored)
{
    VGraphic g;
    g.setParameter(QLatin1Char('e'), QStringLiteral("nc"));
    g.setParameter(QLatin1Char('n'), QString());
    g.extension = QStringLiteral("$e");
    // The resolved value is also written back, so the field holds "nc" afterwards and no longer
    // the reference.
    EXPECT_EQ(g.getExtension(), "nc");
    EXPECT_EQ(g.extension, "nc");

    g.extension = QStringLiteral("$z"); // no such parameter: left as it is
    // Unlike the number getters, an unknown letter gives no default: the text stays as it is.
    EXPECT_EQ(g.getExtension(), "$z");
    g.extension = QStringLiteral("$n"); // an empty value is taken too
    EXPECT_EQ(g.getExtension(), "");
    g.extension = QStringLiteral("cnc");
    EXPECT_EQ(g.getExtension(), "cnc");
}

TEST(VGraphic, BoundedParameterReads)
{
    VGraphic g;
    g.setParameter(QLatin1Char('a'), QStringLiteral("1"));
    g.setLayerParameter(255, QLatin1Char('d'), QStringLiteral("-3"));
    // Indexes count letters in the order they were first set, so index 0 is 'a'; the copy test
    // shows "tsx" with index 1 giving 's'.
    EXPECT_EQ(g.getParameter(0), "1");
    EXPECT_EQ(g.getParameter(-1), "");
    // Parameter indexes run 0 to 63 and layer numbers 0 to 255; anything outside gives an empty
    // string rather than failing.
    EXPECT_EQ(g.getParameter(64), "");
    EXPECT_EQ(g.getLayerParameter(255, 0), "-3");
    EXPECT_EQ(g.getLayerParameter(256, 0), "");
    EXPECT_EQ(g.getLayerParameter(0, 64), "");
    EXPECT_EQ(g.getLayerParameter(-1, 0), "");
}

namespace {

// A drawing with two layers, a visible line, a hidden circle, CAM options that refer to
// parameters, and a layer parameter row per layer.
void fillSource(VGraphic &src)
{
    src.fileName = QStringLiteral("part.dxf");
    src.menuId = 5;
    src.zoom = 2.5f;
    src.offsetX = 12;
    src.offsetY = -7;
    src.camOptionsSet = true;
    src.machineGenerator = QStringLiteral("/machines/mill.vmg");
    src.camMode = 'm';
    src.optimization = false;
    src.contourCenter = true;
    src.sorting = VCamOptions::SortLayer;
    src.direction = VCamOptions::DirectionCounterClockwise;
    src.pointing = true;
    src.contourStartInHeader = true;
    src.layerStartInHeader = true;
    src.pointingAngle = 45.0f;
    src.pointingDepth = -1.0f;
    src.pointingLimit = 3.0f;
    src.pointingMaxLength = 50.0f;
    src.contourCount = 4;
    src.setParameter(QLatin1Char('t'), QStringLiteral("0.01"));
    src.setParameter(QLatin1Char('s'), QStringLiteral("100"));
    src.setParameter(QLatin1Char('x'), QStringLiteral("tap"));
    src.tolerance = QStringLiteral("$t");
    src.startNumber = QStringLiteral("$s");
    src.extension = QStringLiteral("$x");
    src.factor = QStringLiteral("2");

    const int cut = src.addLayer(QStringLiteral("cut"));
    const int engrave = src.addLayer(QStringLiteral("engrave"));
    src.setLayerParameter(0, QLatin1Char('d'), QStringLiteral("-5"));
    src.setLayerParameter(1, QLatin1Char('d'), QStringLiteral("-0.2"));
    src.addLine(0, 0, 10, 0, cut, true);
    // The circle comes after a new undo step, so the two elements sit in different steps; the copy
    // must still show createdStep 0.
    src.startUndoStep();
    src.addCircle(5, 5, 2, 0, 0, false, engrave, false);
    // Hidden so the copy test can show that copyFrom leaves out invisible elements.
    src.elements.last()->clearFlags(VElement::VISIBLE);
}

} // namespace

TEST(VGraphic, CopyTakesElementsLayersCamSettingsAndResolvedNumbers)
{
    VGraphic src;
    fillSource(src);
    VGraphic copy;
    QSignalSpy changed(&copy, &VGraphic::graphicChanged);

    ASSERT_TRUE(copy.copyFrom(&src));
    EXPECT_GE(changed.count(), 1);

    EXPECT_EQ(copy.fileName, "part.dxf");
    // menuId is not copied: the copy keeps its own 32768.
    EXPECT_EQ(copy.menuId, 32768);
    EXPECT_FLOAT_EQ(copy.zoom, 2.5f);
    EXPECT_EQ(copy.offsetX, 12);
    EXPECT_EQ(copy.offsetY, -7);
    EXPECT_TRUE(copy.camOptionsSet);
    EXPECT_EQ(copy.machineGenerator, "/machines/mill.vmg");
    EXPECT_EQ(copy.extension, "tap");
    EXPECT_EQ(copy.camMode, 'm');
    EXPECT_FALSE(copy.optimization);
    EXPECT_TRUE(copy.contourCenter);
    EXPECT_EQ(copy.sorting, VCamOptions::SortLayer);
    EXPECT_EQ(copy.direction, VCamOptions::DirectionCounterClockwise);
    EXPECT_TRUE(copy.pointing);
    EXPECT_TRUE(copy.contourStartInHeader);
    EXPECT_TRUE(copy.layerStartInHeader);
    // Resolved numbers, no references; decimals with six places.
    EXPECT_EQ(copy.tolerance, "0.010000");
    EXPECT_EQ(copy.startNumber, "100");
    EXPECT_EQ(copy.numberStep, "10");
    EXPECT_EQ(copy.decimals, "3");
    EXPECT_EQ(copy.factor, "2.000000");
    EXPECT_EQ(copy.maxArcAngle, "0.000000");
    EXPECT_FLOAT_EQ(copy.pointingAngle, 45.0f);
    EXPECT_FLOAT_EQ(copy.pointingDepth, -1.0f);
    EXPECT_FLOAT_EQ(copy.pointingLimit, 3.0f);
    EXPECT_FLOAT_EQ(copy.pointingMaxLength, 50.0f);
    EXPECT_EQ(copy.contourCount, 4);
    EXPECT_EQ(copy.parameterString, "tsx");
    EXPECT_EQ(copy.getParameter(1), "100");
    EXPECT_EQ(copy.layerParameterString, "d");
    EXPECT_EQ(copy.getLayerParameter(0, 0), "-5");
    EXPECT_EQ(copy.getLayerParameter(1, 0), "-0.2");

    // Only the visible element, owned by the copy, without undo steps.
    ASSERT_EQ(copy.elements.size(), 1);
    const VElement *line = copy.elements.first();
    EXPECT_EQ(line->type, VElement::LINE);
    EXPECT_EQ(line->graphic, &copy);
    EXPECT_EQ(line->createdStep, 0);
    EXPECT_FLOAT_EQ(line->x2, 10.0f);
    // Layer numbers carry over unchanged, so element layers still match layer names.
    EXPECT_EQ(line->layer, src.elements.first()->layer);

    ASSERT_EQ(copy.layers.size(), 2);
    EXPECT_EQ(copy.getLayerNumber("cut"), src.getLayerNumber("cut"));
    EXPECT_EQ(copy.getLayerNumber("engrave"), src.getLayerNumber("engrave"));
    EXPECT_EQ(copy.layers.at(1)->flags, src.layers.at(1)->flags);
}

TEST(VGraphic, CopyFailsWithoutLayersAfterParametersAndElements)
{
    VGraphic src;
    src.factor = QStringLiteral("3");
    src.addPoint(1, 2, 0, false);
    src.clearLayers();
    VGraphic copy;
    // With no layers in the source, both calls fail. copyFrom has by then already taken the
    // parameters ("3" resolved to "3.000000") and the single element, so a failure does not undo
    // the earlier parts.
    EXPECT_FALSE(copy.copyLayersFrom(&src));
    EXPECT_FALSE(copy.copyFrom(&src));
    EXPECT_EQ(copy.factor, "3.000000");
    EXPECT_EQ(copy.elements.size(), 1);
    // A null source is refused by each copy method.
    EXPECT_FALSE(copy.copyFrom(nullptr));
    EXPECT_FALSE(copy.copyParametersFrom(nullptr));
    EXPECT_FALSE(copy.copyElementsFrom(nullptr));
}

TEST(VGraphic, CopyingADocumentIntoItselfIsRefused)
{
    // Appending to the list being walked would read freed memory or never end.
    VGraphic g;
    g.addLine(0, 0, 1, 1, 0, false);
    g.addLayer(QStringLiteral("b"));
    EXPECT_FALSE(g.copyElementsFrom(&g));
    EXPECT_FALSE(g.copyLayersFrom(&g));
    EXPECT_FALSE(g.copyFrom(&g));
    // After each refusal the document is unchanged: still one element and two layers.
    EXPECT_EQ(g.elements.size(), 1);
    EXPECT_EQ(g.countLayers(), 2);
}

TEST(VGraphic, CopiedLayerKeepsItsParameterRowWhenUnusedLayersAreSkipped)
{
    VGraphic src;
    src.addLayer(QStringLiteral("a"));
    src.addLayer(QStringLiteral("b"));
    src.setLayerParameter(0, QLatin1Char('d'), QStringLiteral("-1"));
    src.setLayerParameter(1, QLatin1Char('d'), QStringLiteral("-2"));
    // With USED cleared, copyFrom skips layer "a". "b" becomes layer 0 in the copy and takes its
    // parameter row along, so row 0 reads -2 there.
    src.layers.first()->clearFlags(VLayer::USED);
    VGraphic copy;
    ASSERT_TRUE(copy.copyFrom(&src));
    ASSERT_EQ(copy.layers.size(), 1);
    EXPECT_EQ(copy.layers.first()->name, "b");
    EXPECT_EQ(copy.getLayerParameter(0, 0), "-2");

    // Copied on its own, every row follows its layer too, also where nothing moves.
    src.layers.first()->setFlags(VLayer::USED);
    VGraphic layersOnly;
    // With every layer used, nothing is renumbered, and rows 0 and 1 keep -1 and -2.
    ASSERT_TRUE(layersOnly.copyLayersFrom(&src));
    EXPECT_EQ(layersOnly.getLayerParameter(0, 0), "-1");
    EXPECT_EQ(layersOnly.getLayerParameter(1, 0), "-2");
}

TEST(VGraphic, SetElementsTakesOverTheVisibleOnes)
{
    VGraphic g;
    g.addPoint(0, 0, 0, false);
    g.highlighted = g.elements.first();
    g.snapFilterElement = g.elements.first();
    // The highlight, the snap filter and the snapper all point at the element that setElements is
    // about to drop.
    g.getSnapper()->setFoundElement(g.elements.first());

    VElement *a = new VElement;
    a->setLine(0, 0, 1, 1, 1);
    VElement hidden;
    hidden.setLine(0, 0, 2, 2, 1);
    hidden.clearFlags(VElement::VISIBLE);
    VElement *b = new VElement;
    b->setPoint(3, 3, 1);
    // Invisible elements are not kept, so only a and b remain, in their given order, each with
    // graphic pointing at g.
    ASSERT_TRUE(g.setElements({ a, &hidden, b }));
    ASSERT_EQ(g.elements.size(), 2);
    EXPECT_EQ(g.elements.at(0), a);
    EXPECT_EQ(g.elements.at(1), b);
    EXPECT_EQ(a->graphic, &g);
    // Pointers into the old list are gone with it.
    EXPECT_EQ(g.highlighted, nullptr);
    EXPECT_EQ(g.snapFilterElement, nullptr);
    EXPECT_EQ(g.getSnapper()->foundElement(), nullptr);

    // An empty list returns false yet still leaves the document with no elements.
    EXPECT_FALSE(g.setElements({}));
    EXPECT_TRUE(g.elements.isEmpty());
}

TEST(VGraphic, DeletingElementsForgetsRememberedPointers)
{
    VGraphic g;
    g.addLine(0, 0, 1, 0, 0, false);
    g.highlighted = g.elements.first();
    g.highlightShown = true;
    g.snapFilterElement = g.elements.first();
    g.getSnapper()->setFoundElement(g.elements.first());
    QSignalSpy changed(&g, &VGraphic::graphicChanged);
    g.deleteElements();
    EXPECT_TRUE(g.elements.isEmpty());
    EXPECT_EQ(g.highlighted, nullptr);
    EXPECT_FALSE(g.highlightShown);
    EXPECT_EQ(g.snapFilterElement, nullptr);
    EXPECT_EQ(g.getSnapper()->foundElement(), nullptr);
    // One deletion of all elements emits graphicChanged exactly once.
    EXPECT_EQ(changed.count(), 1);
}

TEST(VGraphic, ListOperations)
{
    VGraphic g;
    g.addLine(0, 0, 1, 0, 0, true);
    g.addCircle(5, 5, 2, 0, 0, false, 0, false);
    VElement *line = g.elements.at(0);
    VElement *circle = g.elements.at(1);
    EXPECT_EQ(g.findElement(circle), 1);
    VElement stranger;
    EXPECT_EQ(g.findElement(&stranger), -1);
    // Returns the element's index in the list, or -1 for an element of another document or for
    // null.
    EXPECT_EQ(g.findElement(nullptr), -1);

    // The two records swap their drawing content but keep their own createdStep, so the line
    // record keeps 1 and the circle record keeps 0.
    g.exchangeElements(line, circle);
    EXPECT_EQ(line->type, VElement::CIRCLE);
    EXPECT_EQ(circle->type, VElement::LINE);
    // Undo bookkeeping stays with the record.
    EXPECT_EQ(line->createdStep, 1);
    EXPECT_EQ(circle->createdStep, 0);
    // A null partner leaves the element as it was.
    g.exchangeElements(line, nullptr);
    EXPECT_EQ(line->type, VElement::CIRCLE);

    line->setFlags(VElement::CONV | VElement::CONTBEG | VElement::CONTEND);
    g.layers.first()->setFlags(VLayer::TAKEN);
    // resetConvFlags clears CONV on elements and TAKEN on layers but keeps the contour start and
    // end marks. resetContourFlags clears those marks.
    g.resetConvFlags();
    EXPECT_FALSE(line->hasAnyFlag(VElement::CONV));
    EXPECT_TRUE(line->hasFlags(VElement::CONTBEG | VElement::CONTEND));
    EXPECT_FALSE(g.layers.first()->hasAnyFlag(VLayer::TAKEN));
    g.resetContourFlags();
    EXPECT_FALSE(line->hasAnyFlag(VElement::CONTBEG | VElement::CONTEND));
}

TEST(VGraphic, ChangeNotificationAndViewSwitches)
{
    VGraphic g;
    QSignalSpy changed(&g, &VGraphic::graphicChanged);
    g.graphicHasChanged();
    EXPECT_TRUE(g.contoursChanged);
    EXPECT_EQ(changed.count(), 1);
    g.emitGraphicChanged = false;
    // With emitGraphicChanged false, nothing is emitted, so the count stays at one.
    g.graphicHasChanged();
    EXPECT_EQ(changed.count(), 1);

    g.setRapid(true);
    g.setDetails(true);
    g.setBroken(true);
    g.setGrid(false);
    // From the default 0x0E, setGrid(false) drops 0x02 to give 0x0C, and the three setters called
    // with true add 0x80, 0x100 and 0x200 between them.
    EXPECT_EQ(g.flags, 0x0Cu | 0x80u | 0x100u | 0x200u);
    g.setRapid(false);
    EXPECT_FALSE(g.hasAnyFlag(VGraphic::ShowRapid));
}

TEST(VGraphic, ScreenConversions)
{
    VGraphic g;
    // At zoom 1 with no offset, -0.5 truncates to 0, not -1.
    EXPECT_EQ(g.realToScreenX(-0.5), 0); // truncation toward zero
    EXPECT_EQ(g.realToScreenY(0.5), 0);

    g.zoom = 2.0f;
    g.offsetX = 10;
    g.offsetY = 100;
    // X is offsetX + zoom·x = 10 + 2·3 = 16. Y runs the other way: 100 − 2·3 = 94. A length of
    // 2·2.75 = 5.5 truncates to 5.
    EXPECT_EQ(g.realToScreenX(3.0), 16);
    EXPECT_EQ(g.realToScreenY(3.0), 94);
    EXPECT_EQ(g.realToScreenLen(2.75), 5);
    EXPECT_DOUBLE_EQ(g.realToScreenXf(3.3), 16.6);
    EXPECT_DOUBLE_EQ(g.realToScreenYf(3.0), 94.0);
    EXPECT_DOUBLE_EQ(g.realToScreenLength(2.75), 5.5);
    // The inverse undoes this exactly: (16 − 10)/2 = 3, (100 − 94)/2 = 3 and 5/2 = 2.5.
    EXPECT_DOUBLE_EQ(g.screenToRealX(16), 3.0);
    EXPECT_DOUBLE_EQ(g.screenToRealY(94), 3.0);
    EXPECT_DOUBLE_EQ(g.screenToRealLength(5), 2.5);

    // With zoom 0, the screen-to-real conversions return 0 instead of dividing by zero.
    g.zoom = 0.0f;
    EXPECT_EQ(g.screenToRealX(16), 0.0);
    EXPECT_EQ(g.screenToRealY(16), 0.0);
    EXPECT_EQ(g.screenToRealLength(16), 0.0);

    g.resize(100, 50);
    // At 100×50, x 0 and 100 and y 50 lie outside, while (1, 1) lies inside.
    EXPECT_TRUE(g.isInside(1, 1));
    EXPECT_FALSE(g.isInside(0, 10));
    EXPECT_FALSE(g.isInside(100, 10));
    EXPECT_FALSE(g.isInside(10, 50));
}

TEST(VGraphic, ScreenCoordinatesBeyondTheIntRangeAreClamped)
{
    VGraphic g;
    // 1e30·1e10 is far beyond int. X is clamped to a large positive value, and Y, which runs the
    // other way, to a large negative one.
    g.zoom = 1.0e30f;
    const int far = g.realToScreenX(1.0e10);
    const int nearFar = g.realToScreenY(1.0e10);
    EXPECT_GT(far, 100000000);
    EXPECT_LT(nearFar, -100000000);
    EXPECT_GT(g.realToScreenLen(1.0e10), 100000000);
    // NaN maps to 0, and infinity to the same clamp value that 1e10 gave.
    EXPECT_EQ(g.realToScreenX(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(g.realToScreenX(std::numeric_limits<double>::infinity()), far);
}
