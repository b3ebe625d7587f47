#ifndef CAMTESTSUPPORT_H
#define CAMTESTSUPPORT_H

#include "testsupport.h"

#include <QByteArray>
#include <QString>

// A program folder with a machines folder that holds the shipped ISO generator, and the
// shipped language texts loaded.
class CamFolderTest : public ProgramFolderTest
{
protected:
    void SetUp() override;

    // Writes a file below the program folder; its folders are made.
    QString writeFile(const QString &relative, const QByteArray &bytes);
    QString machinePath(const QString &fileName) const;
};

// A generator text with the given [Standards] lines, parameter lines and layer-parameter
// lines, and orders enough for a program.
QByteArray generatorText(const QByteArray &standards, const QByteArray &parameters,
                         const QByteArray &layerParameters);

#endif // CAMTESTSUPPORT_H
