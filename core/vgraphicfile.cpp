// Loading and saving a drawing: the reader or writer is chosen by the file's extension.
#include "core/vgraphic.h"

#include "files/vfiledxf.h"
#include "files/vfilenc.h"
#include "files/vfileplt.h"

#include <QFileInfo>

namespace {

// The file type: the last suffix of the name, upper-cased, so that "part.v2.dxf" is a DXF
// drawing and a folder with a point in its name decides nothing.
QString fileType(const QString &fileName)
{
    return QFileInfo(fileName).suffix().toUpper();
}

} // namespace

bool VGraphic::loadFile(const QString &name)
{
    // The readers add thousands of elements; the views hear of them once, at the end.
    emitUpdateLayers = false;
    emitGraphicChanged = false;
    const QString type = fileType(name);
    bool loaded = false;
    if (type == QLatin1String("DXF"))
        loaded = VFileDxf(name, this).load();
    else if (type == QLatin1String("NC") || type == QLatin1String("CNC")
             || type == QLatin1String("D"))
        loaded = VFileNc(name, this).load();
    else if (type == QLatin1String("PLT") || type == QLatin1String("HP"))
        loaded = VFilePlt(name, this).load();
    if (loaded)
        fileName = name;
    emitUpdateLayers = true;
    emitGraphicChanged = true;
    emit updateLayers();
    graphicHasChanged();
    return loaded;
}

bool VGraphic::saveFile(const QString &name)
{
    // Only DXF is written; the program's own drawing tag and every other type write nothing.
    if (fileType(name) != QLatin1String("DXF"))
        return false;
    if (!VFileDxf(name, this).save())
        return false;
    fileName = name;
    return true;
}
