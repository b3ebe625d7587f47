#ifndef VGENERATORFILE_H
#define VGENERATORFILE_H

#include "files/vgeneratorformat.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One parameter line of a machine generator.
struct VGeneratorParameter
{
    bool layerParameter = false; // a value per layer ([LayerParameter])
    bool free = false; // "free"; any other mode reads as fixed
    char code = 0; // the letter after "$"
    QString description; // blanks, not the '_' of the file
    QString standardValue;
    QString list; // the values, separated by blanks
    bool layerWord = false; // the line holds "LayerParameter" (the CAM dialog asks for it)
};

// One order of [Code] as the NC writer reads it (VGeneratorFormat::order), with its line
// breaks: the text before its first '{' (normally the name and a line break) and the template
// between the braces.
struct VGeneratorOrder
{
    QString name;
    QString prefix;
    QString code;
    // Of an order read without a template: its text, written back as it stands while it gets
    // none, so that the writer reads the same name from it (empty when "name {}" does that).
    QString text {};
};

// A machine-generator file as the generator editor, the chooser and the CAM dialog see it:
// the option values of [Standards] and [Pointing], the parameters and the orders. Keys,
// values, orders and templates are read through the NC writer's own reader
// (VGeneratorFormat), so that a file saved unchanged means to the writer what it meant.
class VGeneratorFile
{
public:
    // Values, lines, orders and templates are cut where VGeneratorFormat cuts them.
    // At most this many parameter lines of each section are taken.
    static constexpr int MaxParameters = 64;

    // The keys of [Standards] and of [Pointing], in the order they are written.
    static const QStringList &standardKeys();
    static const QStringList &pointingKeys();
    // The sixteen orders of a new generator, in the order they are written.
    static const QStringList &defaultOrderNames();

    // The text of a new generator named name.
    static QByteArray defaultTemplate(const QString &name);
    // Writes the default template to path; true only when every byte was written (an
    // existing file is replaced only then).
    static bool writeDefaultTemplate(const QString &path, const QString &name);

    // A generator with the values of the default template and no parameters or orders.
    VGeneratorFile();

    // Reads every section. False, with the defaults in place, when the file cannot be read
    // (the system's reason in error) or is larger than VGeneratorFormat::MaxFileSize
    // (tooLarge).
    bool read(const QString &path, QString *error = nullptr, bool *tooLarge = nullptr);
    // Parses a file's bytes (for read and for tests).
    void parse(const QByteArray &bytes);
    // False when the bytes parsed held more than blanks but gave no line of a section the
    // editor reads: a generator saved as UTF-16 by another editor, say, or no generator at
    // all. The editor must not write its defaults over such a file.
    bool recognised() const { return m_recognised; }
    // The editor's whole file: the description, keys with a value (the pointing keys
    // always), parameters, orders, "//EOF". True only when every byte was written; the
    // system's reason otherwise.
    bool write(const QString &path, QString *reason = nullptr) const;
    QByteArray toText() const;

    // A key of [Standards] or [Pointing]; a null string for an unknown key.
    QString value(const QString &key) const;
    // Whether the file read gave the key a line (else value() is the default template's).
    bool contains(const QString &key) const { return m_read.contains(key); }
    // Sets a known key; an unknown key is ignored.
    void setValue(const QString &key, const QString &value);
    // The order of that exact name (its last definition, as the NC writer takes it), or null.
    const VGeneratorOrder *order(const QString &name) const;
    QStringList orderNames() const;

    // The lines of [Description] as read, trailing empty lines left out; the editor writes
    // them back ("{Selfmade}" when there are none).
    QStringList description;
    QList<VGeneratorParameter> parameters;
    QList<VGeneratorOrder> orders;

private:
    void setDefaults();
    void readParameterLine(const QString &line, bool layerSection);
    void readOrder(const VGeneratorFormat::Order &read);

    QStringList m_standards; // values at the positions of standardKeys()
    QStringList m_pointing; // values at the positions of pointingKeys()
    QStringList m_read; // the keys that had a line
    bool m_recognised = true;
};

#endif // VGENERATORFILE_H
