#ifndef VGENERATORFORMAT_H
#define VGENERATORFORMAT_H

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>

// The lexing of a machine-generator file (".vmg"), shared by every reader of it: bounded lines
// (LF, CR LF or a lone CR), "[Section]" lines, and the orders of [Code], each gathered from its
// first line up to the line that holds a '}'. In [Code] empty lines and lines starting "//"
// between orders are passed over; in the other sections every line is handed on, trimmed, so
// what a key means, and whether a line is a comment there, is the caller's business.
//
//     VGeneratorFormat format(bytes, VGeneratorFormat::JoinLines);
//     while (format.next())
//         format.isOrder() ? takeOrder(format.line(), format.text())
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

    // How lines are trimmed and an order's lines are put together.
    enum Mode {
        // The text as the editor keeps it: read as Latin-1, so that NEL (0x85) and no-break
        // space (0xA0) are blanks too; an order's text is its first line as read and the
        // following lines, each after a line break. No line is added once the text is longer
        // than MaxOrderText.
        KeepLines,
        // The text as the NC writer takes it: ASCII blanks; an order's text is its first line
        // trimmed and the following lines appended as they stand. A name and a template may
        // each reach MaxOrderText, so no line is added once the text is longer than twice that.
        JoinLines,
    };

    // Reads a generator file: at most MaxFileSize bytes into bytes, and whether there was more
    // into tooLarge (a device without end is read no further). False, with the reason in
    // error, when the file cannot be opened.
    static bool readFile(const QString &path, QByteArray *bytes, bool *tooLarge = nullptr,
                         QString *error = nullptr);

    // A blank at the ends of a line or between the words of an order's first line.
    static bool isBlank(char c, Mode mode);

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

    VGeneratorFormat(const QByteArray &text, Mode mode);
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
    // The order's text as the mode puts it together, up to the end of the line that holds its
    // first '}' (or of the file); empty for a line.
    const QByteArray &text() const { return m_text; }

private:
    QByteArray trimmed(const QByteArray &line) const;
    // Reads the rest of the order whose first line was just read into text(); keep false
    // passes it over.
    void gather(bool keep);

    QBuffer m_buffer;
    Mode m_mode;
    int m_orders = 0;
    bool m_isOrder = false;
    QByteArray m_raw;
    QByteArray m_section;
    QByteArray m_line;
    QByteArray m_text;
};

#endif // VGENERATORFORMAT_H
