#include "core/vini.h"

#include <QCoreApplication>

VIni *VIni::instance()
{
    // Created on first use and kept to the end of the program.
    static VIni *ini = new VIni;
    return ini;
}

VIni::VIni()
{
    if (QCoreApplication::instance())
        setProgramFolder(QCoreApplication::applicationDirPath());
    // Every field has a value from the start, even before the settings file is read.
    setDefaults();
    clearRecentFiles();
}

void VIni::reset()
{
    setDefaults();
    for (QString &text : texts)
        text = QString();
    clearRecentFiles();
}

void VIni::setProgramFolder(const QString &folder)
{
    QString path = folder;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    programFolder = path;
}

QString VIni::iniFilePath() const
{
    return programFolder + QLatin1String("/quorrl.ini");
}

QString VIni::languageFilePath() const
{
    return programFolder + QLatin1String("/language.vlg");
}

QString VIni::machinesFolder() const
{
    return programFolder + QLatin1String("/machines");
}

QString VIni::fontsFolder() const
{
    return programFolder + QLatin1String("/fonts");
}

QString VIni::getMachineGeneratorPath(const QString &name) const
{
    if (name.isNull())
        return QString();
    return machinesFolder() + QLatin1Char('/') + name + QLatin1String(".vmg");
}

void VIni::clearRecentFiles()
{
    for (QString &entry : recentFiles)
        entry = QStringLiteral("");
}

void VIni::addRecentFile(const QString &name)
{
    if (name.isNull())
        return;
    QString list[RecentCount];
    list[0] = name;
    int next = 1;
    for (int i = 0; i < RecentCount && next < RecentCount; ++i) {
        // An absent entry differs from every name.
        if (recentFiles[i].isNull() || recentFiles[i] != name)
            list[next++] = recentFiles[i];
    }
    // Older copies of the name left room at the end: those places become empty.
    for (; next < RecentCount; ++next)
        list[next] = QStringLiteral("");
    for (int i = 0; i < RecentCount; ++i)
        recentFiles[i] = list[i];
}

QString VIni::getRecentFile(int i) const
{
    if (i < 0 || i >= RecentCount)
        return QString();
    return recentFiles[i];
}
