/*
 * Checks that printing a view to a PDF page draws what its canvas shows. A view is built with
 * lines, an arc, a circle, a tagged line, rapid moves and a line outside the view, and its canvas
 * is rendered. The view is printed through a QPrinter to a PDF file, which pdftoppm turns back
 * into a PNG. Each drawing point is then looked up both on that image and on the canvas, and the
 * view's zoom, offsets and printing flag must be unchanged afterwards.
 */
#include "core/vgraphic.h"
#include "core/vpainter.h"
#include "testsupport.h"
#include "viewtest.h"

#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace viewtest;

namespace {

// Dots per inch at which pdftoppm rasterises the page; printer coordinates are scaled by RenderDpi
// / resolution to find the page pixel.
constexpr int RenderDpi = 100;

// Whether the page image holds a pixel of the colour within radius pixels of (x, y); with
// a null colour, any pixel that is not white.
bool colourNear(const QImage &image, QPoint p, QRgb colour, bool anyInk, int radius = 2)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            // Probe points near the image edge only test the part of the square that lies inside
            // the image.
            if (!image.rect().contains(q))
                continue;
            // The alpha byte is masked off so that only the RGB value is compared.
            const QRgb pixel = image.pixel(q) & 0xffffff;
            if (anyInk ? pixel != White : pixel == colour)
                return true;
        }
    }
    return false;
}

} // namespace

// The page shows what the view shows: the same elements, in their colours, scaled to the
// page; the page is rendered back into an image and read.
TEST(VGraphicPrint, PdfPageDrawsTheElementsOfTheScreen)
{
    // Without pdftoppm the PDF cannot be turned back into pixels, so the test skips rather than
    // fails.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed: the printed page cannot be "
                        "rendered and checked";

    VGraphic g;
    setUpView(g, 400, 300, 4.0f, 40, 260, true);
    g.setGrid(false);
    g.addLine(0, 0, 60, 0, 0, false);
    g.addArc(60, 20, 20, 270, 90, false, 0, false);
    g.addLine(60, 40, 0, 40, 0, false);
    g.addCircle(30, 20, 8, 0, 0, false, 0, false);
    g.addLine(70, 50, 85, 5, 0, false);
    // Index 4 is the fifth element added, the line from (70, 50) to (85, 5); its midpoint (77.5,
    // 27.5) is the point checked in red below.
    g.elements[4]->setFlags(VElement::TAGGED);
    g.addLine(500, 500, 600, 500, 0, false); // far outside the view
    g.setRapid(true);
    g.renderCanvas();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setFullPage(true);
    // 120 x 90 mm has the same 4:3 ratio as the 400 x 300 view.
    printer.setPageSize(QPageSize(QSizeF(120, 90), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const int paperWidth = printer.width();
    const int paperHeight = printer.height();
    const int resolution = printer.resolution();
    {
        VPainter painter;
        ASSERT_TRUE(painter.begin(&printer));
        g.printPage(&painter, paperWidth, paperHeight, printer.widthMM(), printer.heightMM());
        painter.end();
    }
    // The view is as it was.
    EXPECT_FLOAT_EQ(g.zoom, 4.0f);
    EXPECT_EQ(g.offsetX, 40);
    EXPECT_EQ(g.offsetY, 260);
    EXPECT_FALSE(g.printing);

    QProcess render;
    render.start(pdftoppm,
                 { "-r", QString::number(RenderDpi), "-aa", "no", "-aaVector", "no", "-png",
                   "-singlefile", pdf, dir.filePath(QStringLiteral("page")) });
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());

    // Where a drawing point lands on the rendered page: the printout's mapping, scaled down.
    VGraphic mapping;
    mapping.resize(g.size());
    mapping.zoom = g.zoom;
    mapping.offsetX = g.offsetX;
    mapping.offsetY = g.offsetY;
    const QRect pageRect(QPoint(0, 0), QPoint(paperWidth - 1, paperHeight - 1));
    // The drawing coordinates of the screen's corners are fitted into the page rectangle, which is
    // given in printer units.
    mapping.zoomWindow(g.screenToRealX(0), g.screenToRealY(0), g.screenToRealX(g.width()),
                       g.screenToRealY(g.height()), 0, &pageRect);
    // For example, at a printer resolution of 1200 a printer x of 2400 lands on page pixel 200.
    const double scale = double(RenderDpi) / resolution;
    auto onPage = [&](double x, double y) {
        return QPoint(int(mapping.realToScreenXf(x) * scale),
                      int(mapping.realToScreenYf(y) * scale));
    };
    auto onScreen
        = [&](double x, double y) { return QPoint(g.realToScreenX(x), g.realToScreenY(y)); };

    struct Check
    {
        const char *name;
        double x, y;
        QRgb colour;
    };
    // The circle is probed at centre x 30 minus radius 8, and the arc at centre x 60 plus radius
    // 20.
    const Check checks[] = {
        { "first line", 30, 0, Black },     { "arc", 80, 20, Black },
        { "upper line", 30, 40, Black },    { "circle", 22, 20, Black },
        { "tagged line", 77.5, 27.5, Red }, { "rapid move", 54, 35, 0x0000ff },
        { "origin mark", 0, 0, Red },
    };
    for (const Check &c : checks) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(colourNear(page, onPage(c.x, c.y), c.colour, false));
        EXPECT_TRUE(colourNear(g.canvas(), onScreen(c.x, c.y), c.colour, false));
    }
    // Empty on the screen, empty on the page.
    for (QPointF empty : { QPointF(30, 20), QPointF(20, 70), QPointF(-5, 55) }) {
        // With anyInk set, any non-white pixel fails; the radius of 1 keeps the probe at the
        // circle's centre (30, 20) clear of its outline.
        EXPECT_FALSE(colourNear(page, onPage(empty.x(), empty.y()), 0, true, 1));
        EXPECT_FALSE(colourNear(g.canvas(), onScreen(empty.x(), empty.y()), 0, true, 1));
    }
}
