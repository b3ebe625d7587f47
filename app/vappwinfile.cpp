#include "app/vappwin.h"

#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vpainter.h"
#include "files/vfileutil.h"
#include "files/vreadnote.h"
#include "widgets/vcadwidget.h"
#include "widgets/vinputpanel.h"
#include "widgets/vstatuspanel.h"
#include "widgets/vsimulationpanel.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>

// The file commands: new, open, save, print, close, and the recent part of the File popup.

namespace {

constexpr int TextOpenCancelled = 1;
constexpr int TextOpened = 5;
constexpr int TextSaveCancelled = 6;
constexpr int TextSaved = 7;
constexpr int TextPrinting = 8;
constexpr int TextPrinted = 9;
constexpr int TextNothingPrinted = 10;
constexpr int TextYes = 168;
constexpr int TextNo = 169;
constexpr int TextSaveFailed = 441;
constexpr int TextReadBackFailed = 442;
constexpr int TextShownOpen = 711;
// "<700>\n'<name>'\n<701>\n<872>": an open file changed since its drawing read it.
constexpr int TextReadAgain = 872;
// "<583> <name>: <why>": the file changed on disk did not read whole, the drawing stays.
constexpr int TextNotReadAgain = 583;
// The question before a changed drawing closes: "<466>\n'<name>'\n<467>".
constexpr int TextNotSaved = 466;
constexpr int TextCloseAnyway = 467;
// Names of the open dialog's filters.
constexpr int TextDrawings = 454;
constexpr int TextNcPrograms = 455;
constexpr int TextPlots = 456;
constexpr int TextAllFiles = 457;
constexpr int MessageMilliseconds = 2000;

// Qt's own dialogs, never a platform's: they behave the same on every desktop, and the
// program asks its own question before overwriting.
constexpr QFileDialog::Options OpenOptions = QFileDialog::DontUseNativeDialog;
constexpr QFileDialog::Options SaveOptions
    = QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite;

QString text(int number)
{
    return VIni::instance()->getText(number);
}

// "Drawings (*.dxf *.DXF);;NC programs (...);;Plots (...);;All files (*)": every kind the
// program reads, its suffixes in both cases (the dialog matches them exactly).
QString openFilters()
{
    const struct
    {
        int name;
        VGraphic::FileKind kind;
    } kinds[] = { { TextDrawings, VGraphic::DrawingFile },
                  { TextNcPrograms, VGraphic::NcFile },
                  { TextPlots, VGraphic::PlotFile } };
    QStringList filters;
    for (const auto &kind : kinds) {
        QStringList patterns;
        const QStringList suffixes = VGraphic::fileSuffixes(kind.kind);
        for (const QString &suffix : suffixes)
            patterns << QLatin1String("*.") + suffix.toLower();
        for (const QString &suffix : suffixes)
            patterns << QLatin1String("*.") + suffix;
        filters << QStringLiteral("%1 (%2)").arg(text(kind.name), patterns.join(QLatin1Char(' ')));
    }
    filters << QStringLiteral("%1 (*)").arg(text(TextAllFiles));
    return filters.join(QLatin1String(";;"));
}

} // namespace

void VAppWin::fileMessage(int number, const QString &name)
{
    showMessage(QStringLiteral("%1 %2").arg(text(number), name), MessageMilliseconds);
}

void VAppWin::fileFailed(int number, const QString &name, int reason)
{
    fileFailed(number, name, reason == 0 ? QString() : text(reason));
}

void VAppWin::fileFailed(int number, const QString &name, const QString &reason)
{
    // showMessage also writes the status panel, which the user sees.
    if (reason.isEmpty())
        fileMessage(number, name);
    else
        showMessage(QStringLiteral("%1 %2: %3").arg(text(number), name, reason),
                    MessageMilliseconds);
}

void VAppWin::closeDocument(int index, int next)
{
    VGraphic *graphic = document(index);
    if (!graphic)
        return;
    removeWindowEntry(graphic);
    currentDocument = isDocumentValid(next) ? next : -1;
    if (currentDocument < 0 && cadWidget1) {
        cadWidget1->setGraphic(nullptr);
        if (inputPanel)
            inputPanel->setGraphic(nullptr);
        if (simPanel)
            simPanel->setGraphic(nullptr);
    }
    if (inputPanel && inputPanel->graphic() == graphic)
        inputPanel->setGraphic(currentGraphic());
    if (simPanel && simPanel->graphic() == graphic)
        simPanel->setGraphic(currentGraphic());
    hideDocuments(currentDocument);
    showCurrentDocument();
    delete graphic;
    documents[index] = nullptr;
}

QString VAppWin::closeQuestion(const VGraphic *graphic)
{
    return QStringLiteral("%1\n'%2'\n%3")
        .arg(text(TextNotSaved), graphic->fileName, text(TextCloseAnyway));
}

bool VAppWin::mayClose(int index)
{
    VGraphic *graphic = document(index);
    if (!graphic || !graphic->isModified())
        return true;
    // The drawing asked about is the one on the screen.
    if (index != currentDocument) {
        currentDocument = index;
        hideDocuments(index);
        showCurrentDocument();
        setActiveGraphic(graphic);
    }
    // Return keeps the drawing: yes throws the changes away.
    return askYesNo(closeQuestion(graphic), text(TextYes), text(TextNo), this, false);
}

bool VAppWin::mayCloseAll()
{
    for (int i = 0; i < MaxDocuments; ++i) {
        if (!mayClose(i))
            return false;
    }
    return true;
}

int VAppWin::fileClose()
{
    if (!isDocumentValid(currentDocument) || simulationRunning())
        return -1;
    if (!mayClose(currentDocument))
        return currentDocument;
    int next = -1;
    for (int i = MaxDocuments - 1; i >= 0; --i) {
        if (documents[i] && i != currentDocument) {
            next = i;
            break;
        }
    }
    closeDocument(currentDocument, next);
    changeMenu(0, false);
    return currentDocument;
}

int VAppWin::fileCloseOutput()
{
    if (!output || simulationRunning())
        return -1;
    output->deleteElements();
    output->renderCanvas();
    return 1;
}

bool VAppWin::fileOpen()
{
    const QString name = QFileDialog::getOpenFileName(this, QString(), QString(), openFilters(),
                                                      nullptr, OpenOptions);
    if (name.isEmpty()) {
        showMessage(text(TextOpenCancelled), MessageMilliseconds);
        return false;
    }
    if (!fileOpen(name))
        return false;
    addRecentEntry(name);
    return true;
}

void VAppWin::finishOpen(const QString &name, int remark)
{
    VGraphic *graphic = currentGraphic();
    graphic->zoomAuto();
    graphic->renderCanvas();
    graphic->rubberRectShown = false;
    addWindowEntry(graphic);
    setActiveGraphic(graphic);
    updateCaption();
    openedMessage(name, remark != 0 ? remark : TextOpened, graphic->passedOver);
    changeMenu(0, false);
}

bool VAppWin::fileOpen(const QString &name)
{
    // A second copy of an open drawing would let one save throw away what the other saved:
    // the drawing open already is shown instead.
    if (VGraphic *open = documentOfFile(name)) {
        for (int i = 0; i < MaxDocuments; ++i) {
            if (documents[i] == open)
                currentDocument = i;
        }
        hideDocuments(currentDocument);
        showCurrentDocument();
        setActiveGraphic(open);
        // What is shown (and cut) must be what the file holds: a file written since the
        // drawing read or saved it is offered to be read again.
        if (QFileInfo::exists(name) && VFileStamp::of(name) != open->fileStamp)
            return readAgain(currentDocument, name);
        fileMessage(TextShownOpen, name);
        return true;
    }
    int note = 0;
    if (!openDocument(name, &note)) {
        openFailed(name, note);
        return false;
    }
    finishOpen(name, note);
    return true;
}

bool VAppWin::readAgain(int index, const QString &name)
{
    // A simulation draws from the drawings' lists: none goes while it runs.
    if (simulationRunning()) {
        showWarning(changedQuestion(name, 0));
        return true;
    }
    // Reading it again closes the drawing: its unsaved changes are asked about first, and
    // Return keeps them.
    if (!askYesNo(changedQuestion(name, TextReadAgain), text(TextYes), text(TextNo), this)
        || !mayClose(index)) {
        fileMessage(TextShownOpen, name);
        return true;
    }
    // Read into a new document first: when the file cannot be read whole (another program
    // may still be writing it), the old drawing stays, with its changes and undo steps.
    int note = 0;
    const bool loaded = openDocument(name, &note);
    // Not loaded, the current drawing is the old one: the fault is the reader's reason.
    const int fault = VReadNote::readFault(*currentGraphic(), loaded, note);
    if (fault != VReadNote::None) {
        // The new document goes; the drawing read before is shown again.
        if (loaded) {
            closeDocument(currentDocument, index);
            changeMenu(0, false);
        }
        showWarning(QStringLiteral("%1 %2: %3").arg(text(TextNotReadAgain), name, text(fault)));
        return false;
    }
    closeDocument(index, currentDocument);
    finishOpen(name, note);
    return true;
}

bool VAppWin::openDocument(const QString &name, int *note)
{
    *note = 0;
    const int previous = currentDocument;
    const int index = fileNew(true);
    if (index < 0)
        return false;
    VGraphic *graphic = currentGraphic();
    if (!graphic || !graphic->loadFile(name, note)) {
        // The half-made document goes; the drawing that was current before stays current.
        int next = previous;
        if (!isDocumentValid(next)) {
            for (int i = MaxDocuments - 1; i >= 0 && next < 0; --i) {
                if (documents[i] && i != index)
                    next = i;
            }
        }
        closeDocument(index, next);
        changeMenu(0, false);
        return false;
    }
    return true;
}

bool VAppWin::fileSave()
{
    // Not while a simulation draws from the list that the writer walks.
    if (simulationRunning())
        return false;
    QString name
        = QFileDialog::getSaveFileName(this, QString(), QString(), QString(), nullptr, SaveOptions);
    if (name.isEmpty()) {
        showMessage(text(TextSaveCancelled), MessageMilliseconds);
        return false;
    }
    // Only the file's own name counts: folders often hold points.
    if (!QFileInfo(name).fileName().contains(QLatin1Char('.')))
        name += QLatin1String(".DXF");
    if (QFileInfo::exists(name) && !askOverwrite(name))
        return false;
    if (!fileSave(name))
        return false;
    addRecentEntry(name);
    return true;
}

bool VAppWin::fileSave(const QString &name)
{
    VGraphic *graphic = currentGraphic();
    if (simulationRunning())
        return false;
    if (!graphic) {
        fileFailed(TextSaveFailed, name);
        return false;
    }
    return saveDocument(graphic, name);
}

bool VAppWin::saveDocument(VGraphic *graphic, const QString &name)
{
    // The file is read back before it takes the old one's place; the drawing on the screen
    // stays as it is, with its hidden layers, text settings and undo history.
    QString reason;
    QList<const VElement *> notKept;
    VDrawing::SaveCheck result = graphic->saveFileChecked(name, &reason, false, &notKept);
    if (result == VDrawing::NotKept) {
        if (!askSaveWithout(name, notKept)) {
            showMessage(text(TextSaveCancelled), MessageMilliseconds);
            return false;
        }
        result = graphic->saveFileChecked(name, &reason, true);
    }
    switch (result) {
    case VDrawing::NotWritten:
        fileFailed(TextSaveFailed, name, reason);
        return false;
    case VDrawing::NotKept:
    case VDrawing::NotReadBack:
        fileFailed(TextReadBackFailed, name, reason);
        showSaveRefused(name, reason);
        return false;
    case VDrawing::Saved:
        break;
    }
    // Another drawing that held this file holds it no more: its own save asks for a name or
    // says the file changed. What it shows is in no file now, so it counts as changed.
    while (VGraphic *other = documentOfFile(name, graphic)) {
        other->fileStamp = {};
        other->setModified(true);
    }
    renameWindowEntry(graphic);
    showFileInfo(graphic);
    updateCaption();
    // "Saved <name>: <what the file holds nothing of>" when the save named something.
    fileFailed(TextSaved, name, reason);
    return true;
}

bool VAppWin::fileRecent(QAction *entry)
{
    if (!entry || !entry->property("recent").toBool())
        return false;
    const QString name = entry->text();
    if (name.isEmpty() || !fileOpen(name))
        return false;
    addRecentEntry(name);
    return true;
}

void VAppWin::updatePaperSize()
{
    if (!printer)
        return;
    paperWidth = printer->width();
    paperHeight = printer->height();
    paperWidthMM = printer->widthMM();
    paperHeightMM = printer->heightMM();
}

void VAppWin::filePrintSetup()
{
    if (!cadWidget1 || !currentGraphic())
        return;
    QPrintDialog dialog(printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printerReady = true;
    updatePaperSize();
}

void VAppWin::filePrintPreview()
{
    // The tool button toggles itself when clicked; it shows the preview as it is whichever
    // way this ends (menu entry, cancelled printer dialog, no document).
    const auto showState = qScopeGuard([this] {
        if (auto *button = findChild<QAbstractButton *>(QStringLiteral("printpreview")))
            button->setChecked(cadWidget1 && cadWidget1->printPreview);
    });
    VGraphic *graphic = currentGraphic();
    if (!cadWidget1 || !graphic)
        return;
    if (!cadWidget1->printPreview) {
        if (!printerReady) {
            QPrintDialog dialog(printer, this);
            if (dialog.exec() != QDialog::Accepted)
                return;
            printerReady = true;
            updatePaperSize();
        }
        cadWidget1->printPreview = true;
        graphic->setFrameStyle(QFrame::Box | QFrame::Plain);
    } else {
        cadWidget1->printPreview = false;
        graphic->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    }
    cadWidget1->resizeChildren();
    graphic->zoomAuto();
    graphic->renderCanvas();
}

void VAppWin::filePrint()
{
    if (!currentGraphic()) {
        statusPanel->setMessage(text(TextNothingPrinted));
        return;
    }
    QPrintDialog dialog(printer, this);
    if (dialog.exec() != QDialog::Accepted) {
        statusPanel->setMessage(text(TextNothingPrinted));
        return;
    }
    printDocument();
}

bool VAppWin::printDocument()
{
    VGraphic *graphic = currentGraphic();
    if (!graphic || !printer) {
        statusPanel->setMessage(text(TextNothingPrinted));
        return false;
    }
    printerReady = true;
    updatePaperSize();
    statusPanel->setMessage(text(TextPrinting));
    const float zoom = graphic->zoom;
    const int offsetX = graphic->offsetX;
    const int offsetY = graphic->offsetY;

    VPainter painter;
    if (!painter.begin(printer)) {
        statusPanel->setMessage(text(TextNothingPrinted));
        return false;
    }
    painter.setWindow(0, 0, paperWidth, paperHeight);
    if (paperWidthMM > 0.1 && paperHeightMM > 0.1) {
        // Device pixels per millimetre: marks keep their size on paper.
        graphic->printFactorX = float(paperWidth / paperWidthMM);
        graphic->printFactorY = float(paperHeight / paperHeightMM);
    }
    // The page shows what the screen shows.
    const QRect page(0, 0, paperWidth - 1, paperHeight - 1);
    graphic->zoomWindow(graphic->screenToRealX(0), graphic->screenToRealY(0),
                        graphic->screenToRealX(graphic->width()),
                        graphic->screenToRealY(graphic->height()), 0, &page);
    // A screen pixel is a hair on paper: lines are printed a quarter millimetre wide.
    const double pixelsPerMM = paperWidthMM > 0 ? paperWidth / double(paperWidthMM) : 0.0;
    painter.setPen(QPen(Qt::black, std::max(1.0, pixelsPerMM * 0.25)));
    graphic->drawElements(&painter, false, true, 1);
    painter.end();

    graphic->zoom = zoom;
    graphic->offsetX = offsetX;
    graphic->offsetY = offsetY;
    statusPanel->setMessage(text(TextPrinted));
    return true;
}
