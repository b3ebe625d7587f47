#ifndef PLTSUPPORT_H
#define PLTSUPPORT_H

#include "core/vgraphic.h"
#include "core/vini.h"
#include "drawingdescription.h"
#include "files/vfileplt.h"
#include "testsupport.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The fixture of the plotter reader's tests: the language loaded, plots read into new
// documents from a folder of the test's own.
class VFilePltTest : public ::testing::Test
{
protected:
    // The open message names what was passed over, some with language texts.
    static void SetUpTestSuite()
    {
        VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
        ASSERT_TRUE(VIni::instance()->loadLanguage());
    }

    // Loads the file into a new document; the result of VFilePlt::load in ok.
    static std::unique_ptr<VGraphic> load(const QString &path, bool *ok = nullptr)
    {
        return DrawingDescription::readInto<VFilePlt, VGraphic>(path, ok);
    }

    std::unique_ptr<VGraphic> loadBytes(const QByteArray &bytes, bool *ok = nullptr)
    {
        const QString path = dir.filePath(QStringLiteral("in.plt"));
        return load(DrawingDescription::writeFile(path, bytes), ok);
    }

    QTemporaryDir dir;
};

#endif // PLTSUPPORT_H
