/*
 * Helpers for the CAM tests. CamFolderTest adds a machines folder with a copy of the shipped
 * iso.vmg and the shipped language to the program-folder fixture. generatorText builds a minimal
 * generator file from the given sections.
 */
#include "camtestsupport.h"

#include "core/vini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void CamFolderTest::SetUp()
{
    ProgramFolderTest::SetUp();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("machines")));
    ASSERT_TRUE(QFile::copy(sourceDataPath(QStringLiteral("machines/iso.vmg")),
                            machinePath(QStringLiteral("iso.vmg"))));
    useShippedLanguage();
}

QString CamFolderTest::writeFile(const QString &relative, const QByteArray &bytes)
{
    const QString path = dir.filePath(relative);
    // The parent folders are made first, so a relative path such as machines/Mill.vmg works in a
    // fresh folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncate empties a file of the same name, so tests that rewrite one name in a loop start
    // each case fresh.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

QString CamFolderTest::machinePath(const QString &fileName) const
{
    return dir.filePath(QStringLiteral("machines/") + fileName);
}

QByteArray generatorText(const QByteArray &standards, const QByteArray &parameters,
                         const QByteArray &layerParameters)
{
    return "[Description]\n{test}\n\n[Standards]\n" + standards
        + "\n[Pointing]\n"
          "Pointing             =   0\n\n[Parameter]\n"
        + parameters + "\n[LayerParameter]\n" + layerParameters
        + "\n[Code]\nOrderLine\n  {G1 X<X2Abs> Y<Y2Abs><NewLine>}\n\n//EOF\n";
}
