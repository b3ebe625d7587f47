#ifndef NCVARIANTS_H
#define NCVARIANTS_H

// Variants of the shipped generator that the NC tests write programs through: inches, and
// relative coordinates.
#include "isogeneratortext.h"

#include <QByteArray>

namespace ncvariants {

// Millimetres in an inch: the program of an inch generator (Factor 1/25.4) moves in inches.
constexpr double Inch = 25.4;

// The generator writing inches: G20, coordinates scaled by the factor. Its depths and heights
// are the layers' values, given in inches.
inline QByteArray inInches(QByteArray generator)
{
    generator.replace("G21", "G20");
    return isogenerator::withStandard(generator, "Factor", "0.03937007874015748");
}

// The generator writing the plane's coordinates relative (G91): rapids, lines and arcs each
// a step from where the machine stands; heights and depths stay absolute (G90), so every
// block says which it is.
inline QByteArray relative(QByteArray generator)
{
    using isogenerator::withOrder;
    generator = withOrder(generator, "OrderRapidMove",
                          "N<Number> G91 G0 X<X1Rel> Y<Y1Rel><NewLine>");
    generator = withOrder(generator, "OrderToolUp", "N<Number> G90 G0 Z$s<NewLine>");
    generator = withOrder(generator, "OrderToolDown",
                          "N<Number> G90 G1 Z$d F$p<NewLine><delmod:1>");
    generator = withOrder(generator, "OrderLine",
                          "N<Number> G91 G1 X<X2Rel> Y<Y2Rel><mod:1> F$f</mod:1><NewLine>");
    generator = withOrder(
        generator, "OrderArcCW",
        "N<Number> G91 G2 X<X2Rel> Y<Y2Rel> I<IRel> J<JRel><mod:1> F$f</mod:1><NewLine>");
    generator = withOrder(
        generator, "OrderArcCCW",
        "N<Number> G91 G3 X<X2Rel> Y<Y2Rel> I<IRel> J<JRel><mod:1> F$f</mod:1><NewLine>");
    return generator;
}

} // namespace ncvariants

#endif // NCVARIANTS_H
