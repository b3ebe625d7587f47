#ifndef VMULTILINEEDIT_H
#define VMULTILINEEDIT_H

#include <QPlainTextEdit>
#include <QString>

// The multi-line editor of the text dialog, in the program font, that loads its text from a
// plain-text file and saves it to one.
class VMultiLineEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    // What a text element can hold: the drawing file reader keeps lines of at most this many
    // characters, and no text file anywhere near a mebibyte is meant as a text.
    static constexpr int MaxLineLength = 32758;
    static constexpr qint64 MaxFileSize = qint64(1) << 20;

    explicit VMultiLineEdit(QWidget *parent = nullptr, const QString &name = QString());
    ~VMultiLineEdit() override;

    // The text to edit, every character as given: the editor's own plain text would give a
    // non-breaking space back as a blank and a line separator (U+2028) as a line end.
    void setContent(const QString &text);
    // The edited text: the characters the user did not touch as they were given, the
    // rest as typed, lines ended by "\n".
    QString content() const;

    // Asks for a file in the open dialog and loads it; a refusal is shown in a message box.
    void loadText();
    // Puts the file's text into the editor: UTF-8 when the bytes are valid UTF-8 (a
    // byte-order mark skipped), else Latin-1, with carriage returns taken out. False, with the
    // reason and the editor unchanged, for a file that cannot be read, is larger than
    // MaxFileSize or has a line longer than MaxLineLength.
    bool loadFile(const QString &name, QString *reason = nullptr);
    // Asks for a file name in the save dialog and saves to it.
    void saveText();
    // Saves the text as UTF-8 with "\n" line ends. A name without a point in its file name
    // gets ".txt"; an existing file is replaced only when the user agrees, and only by a
    // complete new one. False when nothing was written; a failed write is shown in a message
    // box.
    bool saveFile(const QString &name);

    // The text of the file's bytes as loadFile takes it (encoding, byte-order mark, carriage
    // returns).
    static QString decodeText(const QByteArray &bytes);
    // The number of the first line (from 1) that is longer than MaxLineLength; 0 when none is.
    static int overlongLine(const QString &text);

private:
    void refuse(const QString &message);

    // The text last given to setContent (or loaded).
    QString m_given;
};

#endif // VMULTILINEEDIT_H
