#ifndef VSTARTUP_H
#define VSTARTUP_H

#include <QString>
#include <QStringList>

class VIni;

// The program folder and the files kept there: where the program lives, reading the settings
// and language texts at start and writing the settings back at the end, and what the user is
// told when one of these files cannot be used.
class VStartup
{
public:
    // The folder of the program file: absolute, with symbolic links resolved, so that a start
    // through a link, through PATH or from any working directory finds the same folder.
    static QString programFolder(const QString &applicationFilePath);

    // Reads quorrl.ini and language.vlg from the settings' program folder. A missing settings
    // file is the first start and leaves the defaults; a settings file that is there but
    // cannot be read keeps its place: it is not written over at the end.
    void readFiles(VIni *ini);
    // Writes quorrl.ini unless it was there but could not be read. False, with a problem
    // added, when it was not written; the previous file is then left as it was.
    bool writeSettings(VIni *ini);
    // Tells that the fonts folder gave no stroke font (texts can then not be drawn).
    void checkFonts(VIni *ini, int fontCount);

    bool settingsRead() const { return m_settingsRead; }
    bool languageRead() const { return m_languageRead; }
    bool keepSettingsFile() const { return m_keepSettingsFile; }
    // Messages for the user, one per problem, in English: the language texts may be missing.
    const QStringList &problems() const { return m_problems; }

private:
    bool m_settingsRead = false;
    bool m_languageRead = false;
    bool m_keepSettingsFile = false;
    QStringList m_problems;
};

#endif // VSTARTUP_H
