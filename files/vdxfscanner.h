#ifndef VDXFSCANNER_H
#define VDXFSCANNER_H

#include <QtGlobal>

#include <string_view>

// Walks a DXF text as group code / value pairs: a code line, then a value line. Lines end
// with LF (carriage returns were removed when the file was read); empty lines are kept,
// so an empty value stays a value and the pairing never slips. Works on the bytes in place:
// nothing is copied or allocated per line.
class VDxfScanner
{
public:
    VDxfScanner(const char *text, qint64 length);

    // Reads the next pair. False at the end: no code line, or a code line without its value
    // line. A code line that is not a whole number reads as code 0.
    bool next();
    // Whether the last next() gave a pair.
    bool valid() const { return m_valid; }
    // Whether the value of the last pair runs to the end of the text without its line end: the
    // text may have been cut inside it.
    bool valueCut() const { return m_valid && m_value.data() + m_value.size() == m_end; }

    int code() const { return m_code; }
    // Whether the code line of the last pair was a whole number (a DXF's always is).
    bool numericCode() const { return m_numeric; }
    // The value line as it stands.
    std::string_view rawValue() const { return m_value; }
    // The value without blanks at its ends.
    std::string_view value() const;
    // The value as a decimal number; 0 when it is none.
    double number() const;
    // The value as a whole number; 0 when it is none.
    int integer() const;

    // Offset of the next unread line.
    qint64 position() const { return m_pos - m_begin; }
    // Offset of the code line of the last pair read.
    qint64 pairPosition() const { return m_pairStart; }

private:
    bool nextLine(std::string_view &line);
    // Reads a code line; false at the end of the text. numeric: whether it was a whole number.
    bool readCode(int &code, bool &numeric);

    const char *m_begin;
    const char *m_pos;
    const char *m_end;
    qint64 m_pairStart = 0;
    int m_code = -1;
    std::string_view m_value;
    bool m_valid = false;
    bool m_numeric = false;
};

#endif // VDXFSCANNER_H
