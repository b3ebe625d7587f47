#ifndef NCTESTSUPPORT_H
#define NCTESTSUPPORT_H

#include "core/vdrawing.h"
#include "files/vfilenc.h"
#include "testsupport.h"

#include <memory>

// A document and an NC writer on it whose generator is given as text.
class NcWriterTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        graphic = std::make_unique<VDrawing>();
        graphic->decimals = QStringLiteral("0");
        nc = std::make_unique<VFileNc>(QString(), graphic.get());
    }

    // Reads the [Code] orders (and optional [Standards] lines) and starts a program.
    void generator(const QByteArray &code, const QByteArray &standards = QByteArray())
    {
        nc->readFormat("[Standards]\n" + standards + "\n[Code]\n" + code);
        nc->resetWriterState();
    }

    // Expands a template as the order "T" of a generator that also holds the given orders.
    QByteArray expand(const QByteArray &body, const VElement *element,
                      const QByteArray &others = QByteArray())
    {
        nc->readFormat("[Code]\n" + others + "\nT\n  {" + body + "}\n");
        return nc->writeOrderByName("T", element);
    }

    std::unique_ptr<VDrawing> graphic;
    std::unique_ptr<VFileNc> nc;
};

#endif // NCTESTSUPPORT_H
