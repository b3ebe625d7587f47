// Feeds arbitrary bytes to the machine-generator readers as if they were a generator file,
// then writes a small drawing through the orders read: the template expansion, the element
// code and the arc pieces all run on the hostile orders.
#include "cam/vgeneratorfile.h"
#include "core/velement.h"
#include "core/vdrawing.h"
#include "files/vfilenc.h"

#include "fuzzapplication.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));

    VGeneratorFile file;
    file.parse(text);
    (void)file.toText();

    VDrawing graphic;
    const int layer = graphic.addLayer(QStringLiteral("cut"));
    graphic.setParameter(QLatin1Char('a'), QStringLiteral("1"));
    graphic.setParameter(QLatin1Char('s'), QStringLiteral("5"));
    graphic.setLayerParameter(0, QLatin1Char('d'), QStringLiteral("-1"));
    graphic.addPoint(1, 2, layer, false);
    graphic.addLine(0, 0, 10, 0, layer, false);
    graphic.addArc(10, 5, 5, 270, 90, false, layer, false);
    graphic.addArc(20000, 5, 5, 90, 300, true, layer, false);
    graphic.addCircle(-30000, 0, 0.5, 0, 0, false, layer, false);

    VFileNc nc(QString(), &graphic);
    nc.readFormat(text);
    nc.resetWriterState();
    QByteArray program = nc.writeOrderByName("ProgramStart", graphic.elements.first());
    for (const VElement *element : std::as_const(graphic.elements))
        program += nc.getElementCode(element);
    program += nc.writeOrderByName("ProgramEnd", nullptr);
    return 0;
}
