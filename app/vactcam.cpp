#include "app/vactcam.h"

#include "app/vappwin.h"
#include "cam/vcamdialog.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "core/velement.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "core/vshell.h"
#include "files/vfilenc.h"
#include "files/vfileutil.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

QString text(int number)
{
    return VIni::instance()->getText(number);
}

void postMessage(const QString &message)
{
    VShell::instance()->showMessage(message, VActCam::MessageTime);
}

// Something the user must see to: no program, or one that leaves something out.
void postWarning(const QString &message)
{
    VShell::instance()->showWarning(message);
}

// The run's own text for the failed step, and the reason the writer gave when it gave one.
void postFailure(int number, const QString &reason)
{
    postWarning(reason.isEmpty() ? text(number)
                                 : QStringLiteral("%1: %2").arg(text(number), reason));
}

// The end of every run, whatever way it leaves: the command is over, the drawing takes its
// events again, and both views are drawn anew.
class RunEnd
{
public:
    RunEnd(VGraphic *drawing, VGraphic *output)
        : m_drawing(drawing)
        , m_output(output)
    {
    }
    ~RunEnd()
    {
        m_drawing->actionStep = -1;
        m_drawing->action = -1;
        m_drawing->eventsBlocked = false;
        m_drawing->renderCanvas();
        m_output->renderCanvas();
    }
    RunEnd(const RunEnd &) = delete;
    RunEnd &operator=(const RunEnd &) = delete;

private:
    VGraphic *m_drawing;
    VGraphic *m_output;
};

// Names of the hidden layers that hold something to cut, in the order of the layer list: the
// copy for the run leaves their elements out.
QStringList hiddenLayersWithElements(const VGraphic *drawing)
{
    QSet<int> numbers;
    for (const VElement *e : drawing->elements) {
        if (e->hasFlags(VElement::ACTIVE) && !e->hasAnyFlag(VElement::DELETED)
            && e->type != VElement::RAPID && !drawing->isLayerVisible(e->layer))
            numbers.insert(e->layer);
    }
    QStringList names;
    for (const VLayer *layer : drawing->layers) {
        if (numbers.contains(layer->number))
            names << layer->name;
    }
    return names;
}

} // namespace

VActCam::VActCam(VGraphic *graphic)
    : m_graphic(graphic)
{
}

VActCam::~VActCam() = default;

VGraphic *VActCam::document() const
{
    return m_graphic ? m_graphic : VShell::instance()->currentGraphic();
}

void VActCam::serveEvent(int behavior, int code)
{
    if (behavior == BehaviorAuto)
        camAuto(code);
    else if (behavior == BehaviorManual)
        camManual(code);
}

void VActCam::camManual(int) { }

bool VActCam::isPlainExtension(const QString &extension)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,16}$"));
    return plain.match(extension).hasMatch();
}

QString VActCam::completeFileName(const QString &name, const QString &extension)
{
    // Only the file name counts: folders with a point in their name are common.
    if (QFileInfo(name).fileName().contains(QLatin1Char('.')))
        return name;
    return name + QLatin1Char('.') + extension;
}

bool VActCam::sortProgram(VFileNc &program)
{
    return program.sort();
}

QString VActCam::askFileName(VGraphic *drawing)
{
    const QString extension = drawing->getExtension();
    const QString filter = QStringLiteral("*.") + extension;
    for (;;) {
        QString name = QFileDialog::getSaveFileName(drawing, QString(), QString(), filter, nullptr,
                                                    QFileDialog::DontConfirmOverwrite
                                                        | QFileDialog::DontUseNativeDialog);
        if (name.isNull())
            return QString();
        if (name.isEmpty())
            continue;
        name = completeFileName(name, extension);
        if (QFileInfo::exists(name)
            && !showFileMessage(name, QStringLiteral("File"), drawing->window()))
            continue;
        return name;
    }
}

void VActCam::camAuto(int code)
{
    if (code != VEventCode::Begin)
        return;
    VGraphic *drawing = document();
    VGraphic *output = VShell::instance()->outputGraphic();
    if (!drawing || !output || drawing == output || drawing->countElements() <= 0)
        return;
    // The run empties the output: not while a simulation draws from it.
    if (output->simulating || drawing->simulating)
        return;

    m_cancelled = false;
    RunEnd end(drawing, output);
    drawing->actionStep = 1;
    drawing->setCursor(Qt::ArrowCursor);
    drawing->eventsBlocked = true;

    {
        VCamDialog dialog(drawing, drawing->window());
        if (dialog.exec() != QDialog::Accepted) {
            m_cancelled = true;
            return;
        }
    }
    drawing->actionStep = 2;
    const QString extension = drawing->getExtension();
    if (!isPlainExtension(extension)) {
        postWarning(QStringLiteral("%1 '%2'").arg(text(TextBadExtension), extension));
        return;
    }
    const QString name = askFileName(drawing);
    if (name.isNull()) {
        m_cancelled = true;
        return;
    }
    writeProgram(drawing, output, name);
}

void VActCam::writeProgram(VGraphic *drawing, VGraphic *output, const QString &name)
{
    const QStringList hidden = hiddenLayersWithElements(drawing);
    output->deleteElements();
    output->clearLayers();
    if (!output->copyFrom(drawing))
        return;

    VFileNc program(name, output);
    if (!sortProgram(program)) {
        postFailure(TextSortFailed, program.errorString());
        return;
    }
    if (!program.save()) {
        // The writer's own reason, or the system's for the file.
        postFailure(TextWriteFailed, program.errorString());
        return;
    }
    VShell *shell = VShell::instance();
    shell->setViewMode(VAppWin::ComparisonMode);

    // The NC reader reads the program back whatever extension the generator gave it.
    output->deleteElements();
    bool loaded = false;
    {
        VQuietChanges quiet(output, true);
        loaded = VFileNc(name, output).load();
        if (loaded)
            output->fileName = name;
    }

    // One message says where the program went, what the writer had to leave out although
    // the program was written, which layers it left out, and whether it could be shown.
    // A plain success is a status line; anything left out or not shown is a warning.
    QString message = QStringLiteral("%1 %2").arg(text(TextWritten), name);
    bool warn = false;
    if (!program.noteString().isEmpty()) {
        message += QStringLiteral(". ") + program.noteString();
        warn = true;
    }
    if (!hidden.isEmpty()) {
        message += QStringLiteral(". %1 %2").arg(text(TextHiddenLayers),
                                                 hidden.join(QStringLiteral(", ")));
        warn = true;
    }
    if (loaded) {
        shell->zoomAuto(false);
    } else {
        message = QStringLiteral("%1. %2").arg(message, text(TextReadFailed));
        warn = true;
    }
    if (warn)
        postWarning(message);
    else
        postMessage(message);
}
