/*
 * Implements the test helpers declared in testsupport.h. TestShell installs itself as the VShell
 * instance for its lifetime and records each call the code under test makes. ProgramFolderTest
 * points the settings at a temporary program folder and puts the old one back afterwards.
 * SmallDisk and FileSizeLimited make writes fail: the first by filling a tiny tmpfs, the second
 * through the file-size resource limit. The rest builds paths, golden numbers and standard CAM
 * parameters.
 */
#include "testsupport.h"

#include "cam/vgeneratorfile.h"
#include "core/vdrawing.h"
#include "core/vini.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

TestShell::TestShell()
    : previous(VShell::instance())
{
    // The replaced instance is kept and restored by the destructor, so shells nest correctly only
    // when destroyed in reverse order of construction.
    VShell::setInstance(this);
}

TestShell::~TestShell()
{
    VShell::setInstance(previous);
}

void TestShell::iniProgress(int total, const QString &)
{
    ++progressStarts;
    lastProgressTotal = total;
}

void TestShell::setProgress(int step, int)
{
    ++progressCalls;
    lastProgressStep = step;
}

void TestShell::delProgress()
{
    ++progressEnds;
}

bool TestShell::askYesNo(const QString &question, const QString &, const QString &, QWidget *,
                         bool yesIsDefault)
{
    questions << question;
    yesDefaults << yesIsDefault;
    return answer;
}

bool TestShell::askText(const QString &prompt, int, const QString &initial, QWidget *,
                        const QString &, QString *text)
{
    prompts << prompt;
    presets << initial;
    // Once the queued replies run out, askText answers as a cancel and leaves *text untouched.
    if (textAnswers.isEmpty())
        return false;
    *text = textAnswers.takeFirst();
    return true;
}

void TestShell::showMessage(const QString &text, int)
{
    messages << text;
}

void TestShell::showWarning(const QString &text)
{
    warnings << text;
    // The base shell gets the warning as well, so it also reaches the base shell's message
    // handling.
    VShell::showWarning(text);
}

void TestShell::setActiveGraphic(VGraphic *graphic)
{
    active = graphic;
}

VGraphic *TestShell::currentGraphic() const
{
    return active;
}

void TestShell::backMenu()
{
    ++backMenuCalls;
}

void TestShell::enableAll(bool enable)
{
    enabled = enable;
}

QString testDataPath(const QString &relative)
{
    return QStringLiteral(VANTREL_TEST_DATA_DIR "/") + relative;
}

QString sourceDataPath(const QString &relative)
{
    return QStringLiteral(VANTREL_SOURCE_DATA_DIR "/") + relative;
}

void ProgramFolderTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    ini = VIni::instance();
    previousFolder = ini->programFolder;
    ini->setProgramFolder(dir.path());
    // The reset comes after the folder switch, so every setting starts from its default in the
    // fresh folder.
    ini->reset();
}

void ProgramFolderTest::useShippedLanguage()
{
    ASSERT_TRUE(QFile::copy(sourceDataPath(QStringLiteral("language.vlg")),
                            dir.filePath(QStringLiteral("language.vlg"))));
    ASSERT_TRUE(ini->loadLanguage());
    // A non-empty text shows that the language file was actually read, not merely copied.
    ASSERT_FALSE(ini->getText(46).isEmpty());
}

void ProgramFolderTest::TearDown()
{
    // An assertion in SetUp may fail before ini is set, and then there is nothing to restore.
    if (!ini)
        return;
    ini->setProgramFolder(previousFolder);
    ini->reset();
}

QString goldenNumber(double v)
{
    QString s = QString::number(v, 'f', 3);
    // Example traces: 1.500 becomes "1.5"; 2.000 becomes "2." and then "2"; -0.0004 becomes
    // "-0.000", then "-0", then "0".
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0'))))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

SmallDisk::SmallDisk(const QString &folder)
    : m_folder(folder)
{
    // Without root the mount is not tried, and m_why records the reason.
    if (::geteuid() != 0) {
        m_why = QStringLiteral("mounting needs root");
        return;
    }
    if (!QDir().mkpath(folder)
        || ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                   "size=256k,mode=0700")
            != 0) {
        m_why = QStringLiteral("tmpfs cannot be mounted here: ") + qt_error_string(errno);
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool SmallDisk::fill() const
{
    const int fd = ::open(QFile::encodeName(m_folder + QStringLiteral("/filler")).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    static const char block[4096] = {};
    while (::write(fd, block, sizeof block) > 0) { }
    // Only ENOSPC counts as full; a write that fails for another reason reports false.
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

FileSizeLimited::FileSizeLimited(qint64 bytes)
{
    rlimit limit {};
    // If the limit cannot be read, m_set stays false and the destructor changes nothing.
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_previous = qint64(limit.rlim_cur);
    // Only the soft limit is lowered, which leaves the hard limit free for the destructor to raise
    // it again.
    limit.rlim_cur = rlim_t(bytes);
    m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimited::~FileSizeLimited()
{
    if (!m_set)
        return;
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_previous);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

void setStandardParameters(VDrawing &drawing, const VGeneratorFile &generator,
                           const QString &layerValue)
{
    drawing.clearParameters();
    drawing.clearLayerParameters();
    for (const VGeneratorParameter &p : generator.parameters) {
        if (!p.layerParameter) {
            drawing.setParameter(QLatin1Char(p.code), p.standardValue);
            continue;
        }
        // Each layer row gets the layer parameters; a null layerValue means the generator's
        // standard value, while an empty one is written as it is.
        for (int row = 0; row < drawing.layers.size(); ++row)
            drawing.setLayerParameter(row, QLatin1Char(p.code),
                                      layerValue.isNull() ? p.standardValue : layerValue);
    }
}
