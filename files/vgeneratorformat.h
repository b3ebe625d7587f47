#ifndef VGENERATORFORMAT_H
#define VGENERATORFORMAT_H

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>

// The reading of a machine-generator file (".vmg"), shared by every reader of it, so that
// the NC writer and the generator editor cannot take a line differently: bounded lines (LF,
// CR LF or a lone CR), "[Section]" lines, the orders of [Code], each gathered from its first
// line up to the line that holds a '}' and split into name and template, the keys and values
// of the key lines, and the rules the writer applies to the values. In [Code] empty lines and
// lines starting "//" between orders are passed over; in the other sections every line is
// handed on, trimmed, so what a line means there is the caller's business.
//
//     VGeneratorFormat format(bytes);
//     while (format.next())
//         format.isOrder() ? takeOrder(format.order())
//                          : takeLine(format.section(), format.line());
class VGeneratorFormat
{
public:
    // Generator files are small; anything larger is no generator.
    static constexpr qint64 MaxFileSize = qint64(16) * 1024 * 1024;
    // Lines longer than this are cut when read.
    static constexpr qsizetype MaxLineLength = 65536;
    // Names and templates longer than this are cut.
    static constexpr qsizetype MaxOrderText = 32759;
    // Orders beyond this count are passed over: no real generator comes near it.
    static constexpr int MaxOrders = 4096;

    static constexpr const char *StandardsSection = "[Standards]";
    static constexpr const char *PointingSection = "[Pointing]";
    static constexpr const char *ParameterSection = "[Parameter]";
    static constexpr const char *LayerParameterSection = "[LayerParameter]";
    static constexpr const char *CodeSection = "[Code]";

    // Reads a generator file: at most MaxFileSize bytes into bytes, and whether there was more
    // into tooLarge (a device without end is read no further). False, with the reason in
    // error, when the file cannot be opened.
    static bool readFile(const QString &path, QByteArray *bytes, bool *tooLarge = nullptr,
                         QString *error = nullptr);

    // A blank at the ends of a line and between an order's name and what follows: the ASCII
    // blanks only, as the NC writer has always taken them.
    static bool isBlank(char c);

    // The keys of [Standards] and [Pointing] come in tables. A line of the section sets, of
    // each table, the first key in table order whose name it holds anywhere (in a comment
    // too), and no other key of that table. [Standards] has three tables: the NC writer's two
    // (the second only while the drawing has no CAM options of its own) and Extension, which
    // the CAM dialog and the editor read; [Pointing] has one. Every reader of key lines finds
    // its keys here, so that a line means the same to all of them.
    enum KeyTable { StandardsTable, CamOptionsTable, ExtensionTable, PointingTable };
    static const QList<QByteArray> &keyTable(KeyTable table);
    // The key a line of that section sets from the table; empty when it sets none.
    static QByteArray lineKey(KeyTable table, const QByteArray &section, const QByteArray &line);
    // The value text of a key line as the NC writer's getter for that key reads it: the text
    // after the first '=' up to the getter's width (getIntValue's for a switch, getCharValue's
    // for Sorting and Direction, getFloatValue's for a pointing number, getStringValue's for
    // the rest), trimmed; null without such '='. A value that long is written back without
    // the blank after '=' so that it is read whole again (keyLine).
    static qsizetype valueWidth(const QByteArray &key);
    static QString keyValue(const QByteArray &key, const QByteArray &line);
    // The key line of a written generator: the key in a field of KeyFieldWidth, '=' and the
    // value, which the writer reads back as it stands.
    static QByteArray keyLine(const QByteArray &key, const QByteArray &value);
    static constexpr int KeyFieldWidth = 21;

    // The NC writer's rules for the values of [Standards] it computes with, a parameter
    // reference already replaced by the parameter's value. An empty value writes no line and
    // is always usable.
    enum ValueCheck { ValueUsable, ValueNotWhole, ValueNotDecimal, ValueOutOfRange };
    // The keys the rules cover, in the order they are checked.
    static const QList<QByteArray> &checkedKeys();
    static ValueCheck checkValue(const QByteArray &key, const QString &value);
    // The largest Tolerance: more would join separate contours.
    static constexpr double MaxTolerance = 1.0;

    // One order as the NC writer takes it. Its lines are joined as they stand (the first one
    // trimmed); the name is the first word of that text, the code what follows the first run
    // of '{' (not at the very start) up to the next '}', each at most MaxOrderText long. The
    // editor gets the same text with its line breaks kept as "\n", so that it shows and
    // writes back exactly what the writer takes.
    struct Order
    {
        QByteArray name;
        QByteArray code; // the template as the writer takes it: no line breaks
        bool hasTemplate = false; // a '{' stands after the first character
        QByteArray prefix; // with line breaks: the text before the first '{'
        QByteArray codeLines; // with line breaks: the code
        QByteArray lines; // with line breaks: the whole text
    };

    explicit VGeneratorFormat(const QByteArray &text);
    VGeneratorFormat(const VGeneratorFormat &) = delete;
    VGeneratorFormat &operator=(const VGeneratorFormat &) = delete;

    // Steps to the next line outside [Code] or the next order of [Code]; false at the end.
    bool next();
    // The item is an order (else a line of another section, or of none before the first).
    bool isOrder() const { return m_isOrder; }
    // The last "[...]" line, trimmed; empty before the first.
    const QByteArray &section() const { return m_section; }
    // The line, trimmed; of an order its first line.
    const QByteArray &line() const { return m_line; }
    // The order's lines joined as the NC writer joins them, up to the end of the line that
    // holds its first '}' (or of the file); empty for a line. No line is added once the text
    // is longer than twice MaxOrderText (a name and a template may each reach it).
    const QByteArray &text() const { return m_text; }
    // The order read, split into its parts.
    Order order() const;

private:
    QByteArray trimmed(const QByteArray &line) const;
    // Reads the rest of the order whose first line was just read into text(); keep false
    // passes it over.
    void gather(bool keep);
    // The joined text from begin to end with a line break before each line that starts in
    // it (also at begin when from, at end when through).
    QByteArray withBreaks(qsizetype begin, qsizetype end, bool from, bool through) const;

    QBuffer m_buffer;
    int m_orders = 0;
    bool m_isOrder = false;
    QByteArray m_raw;
    QByteArray m_section;
    QByteArray m_line;
    QByteArray m_text;
    // Where in m_text each line after the first starts.
    QList<qsizetype> m_breaks;
};

#endif // VGENERATORFORMAT_H
