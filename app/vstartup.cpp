/*
 * Reads the settings and language files at start and writes the settings back at the end. Each
 * problem becomes an English message in m_problems. readFiles must run first: it sets
 * m_keepSettingsFile when a settings file exists but cannot be read, and writeSettings then
 * refuses to overwrite that file.
 */
#include "app/vstartup.h"

#include "core/vini.h"

#include <QDir>
#include <QFileInfo>

QString VStartup::programFolder(const QString &applicationFilePath)
{
    const QFileInfo file(applicationFilePath);
    const QString canonical = file.canonicalPath();
    // canonicalPath is empty for a file that does not exist, so the absolute path is used instead.
    return canonical.isEmpty() ? file.absolutePath() : canonical;
}

void VStartup::readFiles(VIni *ini)
{
    // Messages from an earlier read are dropped; each read starts a new list.
    m_problems.clear();
    const QString settingsPath = ini->iniFilePath();
    m_settingsRead = ini->readIniFile();
    m_keepSettingsFile = false;
    const QFileInfo settings(settingsPath);
    // A settings file that is missing is not a problem, but writability is still checked for the
    // save at the end.
    if (!m_settingsRead && settings.exists()) {
        m_keepSettingsFile = true;
        m_problems << QStringLiteral("The settings file %1 cannot be read; the program starts "
                                     "with its defaults and leaves that file as it is.")
                          .arg(QDir::toNativeSeparators(settingsPath));
    } else {
        // Saving replaces the file by a new one beside it, which needs a writable folder.
        const QFileInfo folder(ini->programFolder);
        // The folder must be writable, and so must the file when it already exists.
        if (!folder.isDir() || !folder.isWritable()
            || (settings.exists() && !settings.isWritable())) {
            m_problems << QStringLiteral("The settings cannot be saved in %1: the folder or the "
                                         "file is not writable.")
                              .arg(QDir::toNativeSeparators(ini->programFolder));
        }
    }

    // The language file is read whether or not the settings were read.
    m_languageRead = ini->loadLanguage();
    if (!m_languageRead) {
        m_problems << QStringLiteral("The language file %1 cannot be read; menus and messages "
                                     "have no texts.")
                          .arg(QDir::toNativeSeparators(ini->languageFilePath()));
    }
}

bool VStartup::writeSettings(VIni *ini)
{
    const QString settingsPath = QDir::toNativeSeparators(ini->iniFilePath());
    // Protects a file that could not be read at start from being replaced by defaults.
    if (m_keepSettingsFile) {
        m_problems << QStringLiteral("The settings were not saved: %1 could not be read at "
                                     "start and is left as it is.")
                          .arg(settingsPath);
        return false;
    }
    QString reason;
    // writeIniFile supplies the reason shown in the message.
    if (!ini->writeIniFile(&reason)) {
        m_problems << QStringLiteral("The settings could not be saved to %1 (%2); the previous "
                                     "file is left as it was.")
                          .arg(settingsPath, reason);
        return false;
    }
    return true;
}

void VStartup::checkFonts(VIni *ini, int fontCount)
{
    // Any positive count means texts can be drawn, and nothing is reported.
    if (fontCount > 0)
        return;
    m_problems << QStringLiteral("No stroke font was found in %1; texts cannot be drawn.")
                      .arg(QDir::toNativeSeparators(ini->fontsFolder()));
}
