#include "widgets/vmultilineedit.h"

#include "core/vini.h"
#include "core/vsavefile.h"
#include "core/vshell.h"
#include "widgets/vprogramfont.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringDecoder>
#include <QTextBlock>

#include <algorithm>

namespace {

constexpr int TextFile = 327;
constexpr int TextYes = 168;
constexpr int TextNo = 169;
constexpr int TextAlreadyExists = 176;
constexpr int TextOverwrite = 177;
constexpr int TextLineTooLong = 472;
constexpr int TextFileTooLarge = 474;
constexpr int TextNotRead = 475;
constexpr int TextNotSaved = 476;

QString text(int n)
{
    return VIni::instance()->getText(n);
}

} // namespace

VMultiLineEdit::VMultiLineEdit(QWidget *parent, const QString &name)
    : QPlainTextEdit(parent)
{
    setObjectName(name);
    applyProgramFont(this);
}

VMultiLineEdit::~VMultiLineEdit() = default;

void VMultiLineEdit::setContent(const QString &text)
{
    m_given = text;
    setPlainText(text);
}

QString VMultiLineEdit::content() const
{
    // The blocks' own texts keep every character; only the line ends are the editor's.
    QString shown;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin())
            shown += QLatin1Char('\n');
        shown += block.text();
    }
    // The given text as the editor shows it: a carriage return and a paragraph separator
    // start a new line, one character for one.
    QString given = m_given;
    for (QChar &c : given) {
        if (c == QLatin1Char('\r') || c == QChar::ParagraphSeparator)
            c = QLatin1Char('\n');
    }
    // What lies before and after the user's edit is taken from the given text.
    const qsizetype most = std::min(shown.size(), given.size());
    qsizetype front = 0;
    while (front < most && shown.at(front) == given.at(front))
        ++front;
    qsizetype back = 0;
    while (back < most - front
           && shown.at(shown.size() - 1 - back) == given.at(given.size() - 1 - back))
        ++back;
    return m_given.left(front) + shown.mid(front, shown.size() - front - back)
        + m_given.right(back);
}

QString VMultiLineEdit::decodeText(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString result = utf8.decode(view);
    if (utf8.hasError())
        result = QString::fromLatin1(view);
    // A carriage return before or after a line feed goes; a lone one is an old-style line end.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

int VMultiLineEdit::overlongLine(const QString &text)
{
    int line = 1;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        if (end - start > MaxLineLength)
            return line;
        start = end + 1;
        ++line;
    }
    return 0;
}

void VMultiLineEdit::refuse(const QString &message)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorrel"), message, QMessageBox::Ok,
                    this);
    box.setObjectName(QStringLiteral("refusal"));
    box.exec();
}

void VMultiLineEdit::loadText()
{
    const QString name = QFileDialog::getOpenFileName(this);
    if (name.isEmpty())
        return;
    QString reason;
    if (!loadFile(name, &reason))
        refuse(reason);
}

bool VMultiLineEdit::loadFile(const QString &name, QString *reason)
{
    const auto fail = [&](int message, const QString &detail) {
        if (reason)
            *reason = text(message) + QStringLiteral("\n'") + name + QStringLiteral("'")
                + (detail.isEmpty() ? QString() : QStringLiteral("\n") + detail);
        return false;
    };
    // Only regular files: a device or a pipe might never end.
    const QFileInfo info(name);
    if (!info.isFile())
        return fail(TextNotRead, QString());
    if (info.size() > MaxFileSize)
        return fail(TextFileTooLarge, QString());
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return fail(TextNotRead, file.errorString());
    // The file may have grown since it was looked at: read one byte more than allowed.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(TextNotRead, file.errorString());
    if (bytes.size() > MaxFileSize)
        return fail(TextFileTooLarge, QString());
    const QString loaded = decodeText(bytes);
    if (overlongLine(loaded) > 0)
        return fail(TextLineTooLong, QString());
    setContent(loaded);
    return true;
}

void VMultiLineEdit::saveText()
{
    // The program asks its own question before it overwrites a file.
    const QString name = QFileDialog::getSaveFileName(this, QString(), QString(), QString(),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (!name.isEmpty())
        saveFile(name);
}

bool VMultiLineEdit::saveFile(const QString &chosen)
{
    if (chosen.isEmpty())
        return false;
    QString name = chosen;
    // Only the file's own name counts: folders often hold points.
    if (!QFileInfo(name).fileName().contains(QLatin1Char('.')))
        name += QLatin1String(".txt");
    if (QFileInfo::exists(name)) {
        const QString question = QStringLiteral("%1\n'%2'\n%3\n%4\n")
                                     .arg(text(TextFile), name, text(TextAlreadyExists),
                                          text(TextOverwrite));
        if (!VShell::instance()->askYesNo(question, text(TextYes), text(TextNo), this))
            return false;
    }
    QString reason;
    if (!VSaveFile::write(name, content().toUtf8(), &reason)) {
        refuse(text(TextNotSaved) + QStringLiteral("\n'") + name + QStringLiteral("'\n")
               + reason);
        return false;
    }
    return true;
}
