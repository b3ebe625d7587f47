#ifndef VMACHINEFOLDER_H
#define VMACHINEFOLDER_H

#include <QString>
#include <QStringList>

// The machine generators of the program's machines folder. File names are matched without
// regard to case, so a generator copied in as "ISO.VMG" is the generator "iso".
class VMachineFolder
{
public:
    // Generator names: the plain "*.vmg" files, sorted by file name (character codes, upper
    // case first), each as its base name (before the first '.') in lower case. A name may
    // occur twice when two files differ only in case. False when the folder cannot be read.
    static bool generatorNames(QStringList *names);
    // The file of the generator: the "*.vmg" file of the folder whose name equals name plus
    // ".vmg" in any case; the plain path of that name when no file matches. Empty for an
    // empty name.
    static QString generatorPath(const QString &name);
    // The base name of a generator name or path: the text after the last '/' up to the first
    // '.', in lower case.
    static QString generatorKey(const QString &nameOrPath);
    // Whether a generator file may be written or removed at path: a plain file (no link,
    // which would lead elsewhere) or none yet, directly in the machines folder.
    static bool isPlainInFolder(const QString &path);
};

#endif // VMACHINEFOLDER_H
