#include "files/vfilebase.h"

#include "core/vsavefile.h"

#include <QFileInfo>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Maps the pages of a fresh buffer in one go before it is filled. The kernel would fault
// them in one at a time during the read, which costs more than the copy itself on a large
// file; a large buffer also asks for huge pages, which cuts that cost to almost nothing.
// Only hints: where the kernel cannot follow them, the read faults the pages in as before.
void prefault(char *data, qint64 size)
{
#ifdef MADV_POPULATE_WRITE
    static const long pageSize = sysconf(_SC_PAGESIZE);
    // Below a few pages there is nothing to gain.
    if (pageSize <= 0 || size < 16 * pageSize)
        return;
    // Only whole pages inside the buffer: the allocator owns the bytes around it.
    const auto inside
        = [data, size](std::uintptr_t unit, std::uintptr_t &first, std::uintptr_t &last) {
              const auto begin = reinterpret_cast<std::uintptr_t>(data);
              first = (begin + unit - 1) & ~(unit - 1);
              last = (begin + std::uintptr_t(size)) & ~(unit - 1);
              return last > first;
          };
    std::uintptr_t first = 0;
    std::uintptr_t last = 0;
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t HugePage = 2 * 1024 * 1024;
    if (size >= qint64(4 * HugePage) && inside(HugePage, first, last))
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#endif
    if (inside(std::uintptr_t(pageSize), first, last))
        madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

} // namespace

VFileBase::VFileBase(const QString &fileName)
    : QFile(fileName)
{
}

VFileBase::~VFileBase() = default;

bool VFileBase::load(const QString &fileName, qint64 maxLength)
{
    setFileName(fileName);
    return loadFile(maxLength);
}

bool VFileBase::loadFile(qint64 maxLength)
{
    // Devices, pipes and folders are refused: their size says nothing and a read may never end.
    const QFileInfo info(fileName());
    if (fileName().isEmpty() || !info.isFile())
        return false;
    if (isOpen())
        close();
    // Unbuffered: the file goes straight into the text, with no staging copy in between.
    if (!open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const qint64 fileSize = size();
    if (fileSize < 0 || fileSize > MaxFileSize) {
        close();
        return false;
    }
    const qint64 wanted = (maxLength >= 0 && maxLength < fileSize) ? maxLength : fileSize;
    QByteArray text(wanted, Qt::Uninitialized);
    prefault(text.data(), wanted);
    // Read in slices and look for carriage returns in each while it is still in the cache:
    // a file without any (the usual case) then needs no second pass.
    constexpr qint64 Slice = 256 * 1024;
    bool hasCR = false;
    qint64 got = 0;
    while (got < wanted) {
        const qint64 n = read(text.data() + got, qMin(Slice, wanted - got));
        if (n < 0) {
            close();
            return false;
        }
        if (n == 0)
            break;
        hasCR = hasCR || std::memchr(text.constData() + got, '\r', size_t(n));
        got += n;
    }
    close();
    text.truncate(got);
    takeText(std::move(text), hasCR);
    return true;
}

void VFileBase::setFileText(const QByteArray &bytes)
{
    takeText(QByteArray(bytes), true);
}

void VFileBase::takeText(QByteArray &&bytes, bool mayHaveCR)
{
    // An empty file is still a (non-null) buffer: it was read, it holds no line.
    m_buffer = bytes.isEmpty() ? QByteArray("") : std::move(bytes);
    m_length = m_buffer.size();
    m_position = 0;
    skipByteOrderMark();
    if (mayHaveCR)
        removeCR();
}

bool VFileBase::save(const QString &fileName)
{
    setFileName(fileName);
    return saveFile();
}

bool VFileBase::saveFile()
{
    m_length = m_buffer.isNull() ? 0 : qint64(qstrnlen(m_buffer.constData(), m_buffer.size()));
    QString reason;
    if (VSaveFile::write(fileName(), QByteArrayView(m_buffer.constData(), m_length), &reason))
        return true;
    setErrorString(reason);
    return false;
}

void VFileBase::setBuffer(const char *text)
{
    if (!text)
        return;
    setBuffer(QByteArray(text));
}

void VFileBase::setBuffer(const QByteArray &text)
{
    m_buffer = text.isNull() ? QByteArray("") : text;
    m_length = m_buffer.size();
    if (m_position > m_length)
        m_position = m_length;
}

void VFileBase::freeBuffer()
{
    m_buffer = QByteArray();
}

void VFileBase::discard()
{
    if (isOpen())
        close();
    freeBuffer();
    m_position = 0;
    m_length = 0;
}

void VFileBase::setPosition(qint64 position)
{
    if (position >= 0 && position < m_length)
        m_position = position;
}

char *VFileBase::data()
{
    return m_buffer.data();
}

void VFileBase::skipByteOrderMark()
{
    if (m_length >= 3 && m_buffer.startsWith("\xEF\xBB\xBF")) {
        m_buffer.remove(0, 3);
        m_length -= 3;
    }
}

void VFileBase::removeCR()
{
    if (m_buffer.isNull() || !std::memchr(m_buffer.constData(), '\r', size_t(m_length)))
        return;
    char *p = data();
    const qint64 n = m_length;
    qint64 w = 0;
    for (qint64 r = 0; r < n; ++r) {
        const char c = p[r];
        if (c == '\r') {
            // CR LF, or a lone CR: one line end.
            if (r + 1 < n && p[r + 1] == '\n')
                ++r;
            p[w++] = '\n';
        } else if (c == '\n') {
            // LF CR is one line end too, unless that CR starts a CR LF of its own.
            if (r + 1 < n && p[r + 1] == '\r' && !(r + 2 < n && p[r + 2] == '\n'))
                ++r;
            p[w++] = '\n';
        } else {
            p[w++] = c;
        }
    }
    m_buffer.truncate(w);
    m_length = w;
    if (m_position > m_length)
        m_position = m_length;
}

void VFileBase::splitLines(char c1, char c2, char c3, char c4)
{
    if (m_buffer.isNull() || m_length == 0)
        return;
    char *p = data();
    for (qint64 i = 0; i < m_length; ++i) {
        const char c = p[i];
        if (c == c1 || c == c2 || c == c3 || c == c4)
            p[i] = 0;
    }
}

void VFileBase::clearBetween(char start, char end)
{
    if (m_buffer.isNull() || m_length == 0)
        return;
    char *p = data();
    bool inside = false;
    for (qint64 i = 0; i < m_length; ++i) {
        if (p[i] == start)
            inside = true;
        if (p[i] == end) {
            inside = false;
            p[i] = 0;
        } else if (inside) {
            p[i] = 0;
        }
    }
}

void VFileBase::replaceControlChars(char replacement)
{
    if (m_buffer.isNull() || m_length == 0)
        return;
    char *p = data();
    for (qint64 i = 0; i < m_length; ++i) {
        if (uchar(p[i]) < 32)
            p[i] = replacement;
    }
}

const char *VFileBase::getNextLine()
{
    if (m_buffer.isNull() || m_position >= m_length)
        return nullptr;
    const char *text = m_buffer.constData();
    const char *line = text + m_position;
    // The line ends at its own null: an empty line (a file that starts with a line end) is
    // one line, not the end of the next.
    const void *nul = std::memchr(line, 0, size_t(m_length - m_position));
    qint64 p = nul ? static_cast<const char *>(nul) - text + 1 : m_length;
    // Only control bytes are skipped: Latin-1 letters from 0x80 up may start a line.
    while (p < m_length && uchar(text[p]) < 32)
        ++p;
    m_position = qMin(p, m_length);
    return line;
}

bool VFileBase::findLine(const char *text)
{
    if (!text)
        return false;
    while (const char *line = getNextLine()) {
        if (std::strcmp(line, text) == 0)
            return true;
    }
    return false;
}
