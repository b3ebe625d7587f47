#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

#include "core/vshell.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class VDrawing;
class VGeneratorFile;
class VIni;

// A shell double: records what the code under test asked and answers questions with a
// preset reply. Installed for its lifetime.
class TestShell : public VShell
{
public:
    TestShell();
    ~TestShell() override;

    void iniProgress(int total, const QString &message) override;
    void setProgress(int step, int interval) override;
    void delProgress() override;
    bool askYesNo(const QString &question, const QString &yesText, const QString &noText,
                  QWidget *parent, bool yesIsDefault = true) override;
    void showMessage(const QString &text, int milliseconds) override;
    // Noted as a warning, and as a message like the silent shell does.
    void showWarning(const QString &text) override;
    void setActiveGraphic(VGraphic *graphic) override;
    VGraphic *currentGraphic() const override;
    void backMenu() override;
    void enableAll(bool enable) override;
    bool askText(const QString &prompt, int maxLength, const QString &initial, QWidget *parent,
                 const QString &name, QString *text) override;
    void showInfoPanels(bool on) override { infoPanelCalls.append(on); }
    void showLayerPanels(bool on) override { layerPanelCalls.append(on); }
    bool simulationRunning() const override { return simulationBusy; }

    bool answer = false; // reply to every question
    QStringList questions; // every question asked, in order
    QList<bool> yesDefaults; // whether Return answered yes, for each question
    QStringList messages; // every status message
    QStringList warnings; // every warning, each also among the messages
    int progressStarts = 0;
    int progressCalls = 0;
    int progressEnds = 0;
    int lastProgressTotal = 0;
    int lastProgressStep = 0;
    int backMenuCalls = 0;
    bool enabled = true;
    VGraphic *active = nullptr;
    // Replies to askText in order; cancelled once they run out.
    QStringList textAnswers;
    QStringList prompts; // every prompt askText showed, in order
    QStringList presets; // the initial text of each
    QList<bool> infoPanelCalls; // what the panel toggles asked for, in order
    QList<bool> layerPanelCalls;
    bool simulationBusy = false; // what simulationRunning answers

private:
    VShell *previous;
};

// Points the settings at a fresh temporary program folder with every setting at its default,
// and restores the previous folder afterwards.
class ProgramFolderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The shipped language file in the program folder, loaded: widgets show their real texts.
    void useShippedLanguage();

    QTemporaryDir dir;
    VIni *ini = nullptr;
    QString previousFolder;
};

// A small file system (256 KiB) mounted on a fresh folder, unmounted again at the end. Only
// root may mount: mounted() is false elsewhere, and why() says why.
class SmallDisk
{
public:
    explicit SmallDisk(const QString &folder);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    // Takes every free byte: no new file can get a block any more.
    bool fill() const;

private:
    QString m_folder;
    QString m_why;
    bool m_mounted = false;
};

// Files may grow to the given size only while it lives: a write past it fails as on a full
// disk (the tests ignore the limit's signal, as the program does).
class FileSizeLimited
{
public:
    explicit FileSizeLimited(qint64 bytes = 64);
    ~FileSizeLimited();
    FileSizeLimited(const FileSizeLimited &) = delete;
    FileSizeLimited &operator=(const FileSizeLimited &) = delete;
    // Whether the limit is in force.
    bool set() const { return m_set; }

private:
    qint64 m_previous = -1;
    bool m_set = false;
};

// Sets the drawing's parameters to the generator's standard values, as the CAM dialog does:
// the layer parameters for every layer, at layerValue instead when one is given.
void setStandardParameters(VDrawing &drawing, const VGeneratorFile &generator,
                           const QString &layerValue = QString());

// A number as golden files hold it: three decimals at most, no trailing zeros, no "-0".
QString goldenNumber(double v);

// Path of a file below tests/data.
QString testDataPath(const QString &relative);
// Path of a file below the shipped data folder.
QString sourceDataPath(const QString &relative);

// A test whose input is missing (a tool, a package's files, a fixture) skips and names it
// the same way everywhere: "missing: <what>". test.sh fails a CI run on any skipped test,
// since setup.sh installs everything the tests need.
#define VANTREL_SKIP_MISSING(what) GTEST_SKIP() << "missing: " << (what)

#endif // TESTSUPPORT_H
