#ifndef NEARDEGENERATE_H
#define NEARDEGENERATE_H

#include <QByteArray>
#include <QString>

#include <vector>

// Files that the readers take without a remark although they hold something on the edge of
// nothing: a polyline segment so flat that its arc spans under 0.001 degrees, a circle shrunk
// by its block reference below a micrometre, a spline whose last fit point lies 0.0005 mm
// beyond the one before, an NC arc that ends 0.0001 mm short of a full turn. Each with a
// square or line beside it, placed from at.
struct NearDegenerateFile
{
    const char *name;
    const char *fileName;
    QByteArray content;
    // What the drawing holds once saved and read again: lines (-1: as many as the spline's
    // chain makes), arcs, circles.
    int lines;
    int arcs;
    int circles;
};

inline QByteArray dxfNumber(double value)
{
    return QByteArray::number(value, 'f', 6);
}

inline QByteArray dxfLine(double x1, double y1, double x2, double y2)
{
    return "  0\nLINE\n  8\n0\n 10\n" + dxfNumber(x1) + "\n 20\n" + dxfNumber(y1) + "\n 11\n"
        + dxfNumber(x2) + "\n 21\n" + dxfNumber(y2) + "\n";
}

inline std::vector<NearDegenerateFile> nearDegenerateFiles(double at)
{
    const QByteArray entities = "  0\nSECTION\n  2\nENTITIES\n";
    const QByteArray end = "  0\nENDSEC\n  0\nEOF\n";
    const auto vertex = [at](double x, double y) {
        return " 10\n" + dxfNumber(at + x) + "\n 20\n" + dxfNumber(at + y) + "\n";
    };
    const QByteArray a = QByteArray::number(at, 'f', 4);
    return {
        // A closed square whose right side bulges by 2e-6: an arc of 0.00046 degrees.
        { "flat polyline bulge", "bulge.dxf",
          entities + "  0\nLWPOLYLINE\n  8\n0\n 90\n4\n 70\n1\n" + vertex(0, 0) + vertex(100, 0)
              + " 42\n0.000002\n" + vertex(100, 100) + vertex(0, 100) + end,
          4, 0, 0 },
        // A circle of radius 1 in a block placed at scale 2e-7, beside a line.
        { "circle of a block scaled by 2e-7", "block.dxf",
          "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nDOT\n 70\n0\n 10\n0\n 20\n0\n"
          "  0\nCIRCLE\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  0\nENDBLK\n  0\nENDSEC\n"
              + entities + "  0\nINSERT\n  8\n0\n  2\nDOT\n" + vertex(0, 0)
              + " 41\n0.0000002\n 42\n0.0000002\n" + dxfLine(at, at, at + 10, at) + end,
          1, 0, 0 },
        // A spline through fit points, straight at its end, whose last point lies 0.0005 mm
        // beyond the one before: the line that closes the chain is that short.
        { "spline ending in a near-repeated point", "spline.dxf",
          entities + "  0\nSPLINE\n  8\n0\n 70\n8\n 71\n3\n 74\n4\n 11\n" + dxfNumber(at)
              + "\n 21\n" + dxfNumber(at) + "\n 11\n" + dxfNumber(at + 10) + "\n 21\n"
              + dxfNumber(at) + "\n 11\n" + dxfNumber(at + 20) + "\n 21\n" + dxfNumber(at)
              + "\n 11\n" + dxfNumber(at + 20.0005) + "\n 21\n" + dxfNumber(at) + "\n" + end,
          -1, 0, 0 },
        // Counter-clockwise round the centre 10 mm to the left, from the angle 0 to 0.0001 mm
        // below the start: its angles lie either side of 0, far apart as numbers.
        { "NC arc just short of a full turn", "turn.nc",
          "G0 X" + a + " Y" + a + "\nG1 X" + a + " Y" + a + "\nG3 X" + a + " Y"
              + QByteArray::number(at - 0.0001, 'f', 4) + " I-10 J0\nM2\n",
          0, 0, 1 },
    };
}

#endif // NEARDEGENERATE_H
