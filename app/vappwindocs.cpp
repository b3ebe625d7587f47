#include "app/vappwin.h"

#include "app/vaction.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "widgets/vcadwidget.h"
#include "widgets/vinputpanel.h"
#include "widgets/vsimulationpanel.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPalette>

// The table of open documents and the output document.

namespace {

// Text 2: prefix of a new document's name; text 3: the message after it was made.
constexpr int TextDocumentName = 2;
constexpr int TextCreated = 3;
constexpr int MessageMilliseconds = 2000;

// The frame mark of the active graphic: a plain blue frame instead of the sunken one.
void markActive(VGraphic *graphic, bool active)
{
    if (!graphic)
        return;
    if (active) {
        QPalette pal = graphic->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
        graphic->setPalette(pal);
        graphic->setFrameStyle(QFrame::Box | QFrame::Plain);
    } else {
        graphic->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    }
    graphic->setLineWidth(2);
    graphic->update();
}

} // namespace

int VAppWin::freeDocumentIndex() const
{
    for (int i = 0; i < MaxDocuments; ++i) {
        if (!documents[i])
            return i;
    }
    return -1;
}

int VAppWin::newDocument()
{
    const int index = freeDocumentIndex();
    if (index < 0 || !cadWidget1)
        return -1;
    documents[index] = new VGraphic(cadWidget1);
    currentDocument = index;
    return index;
}

bool VAppWin::isDocumentValid(int index) const
{
    return index >= 0 && index < MaxDocuments && documents[index];
}

VGraphic *VAppWin::document(int index) const
{
    return isDocumentValid(index) ? documents[index] : nullptr;
}

int VAppWin::documentCount() const
{
    int count = 0;
    for (const VGraphic *document : documents) {
        if (document)
            ++count;
    }
    return count;
}

bool VAppWin::simulationRunning() const
{
    if (output && output->simulating)
        return true;
    for (const VGraphic *document : documents) {
        if (document && document->simulating)
            return true;
    }
    return false;
}

VGraphic *VAppWin::currentGraphic() const
{
    return document(currentDocument);
}

VGraphic *VAppWin::outputGraphic() const
{
    return output;
}

void VAppWin::hideDocuments(int except)
{
    for (int i = 0; i < MaxDocuments; ++i) {
        if (!documents[i] || i == except)
            continue;
        disconnect(documents[i], nullptr, this, nullptr);
        documents[i]->hide();
    }
}

void VAppWin::showDocument(int menuId)
{
    for (int i = 0; i < MaxDocuments; ++i) {
        if (documents[i] && documents[i]->menuId == menuId) {
            currentDocument = i;
            hideDocuments(i);
            showCurrentDocument();
            return;
        }
    }
}

void VAppWin::showCurrentDocument()
{
    VGraphic *graphic = currentGraphic();
    if (graphic && cadWidget1) {
        cadWidget1->setGraphic(graphic);
        // In simulation mode the strip stays on the NC view, the only one shown.
        if (simPanel && mode != SimulationMode)
            simPanel->setGraphic(graphic);
        cadWidget1->resizeChildren();
        graphic->show();
        connect(graphic, &VGraphic::zoomChanged, this, qOverload<>(&VAppWin::synchronizeZoom),
                Qt::UniqueConnection);
        connect(graphic, &VGraphic::modifiedChanged, this, &VAppWin::updateCaption,
                Qt::UniqueConnection);
        synchronizeZoom(false);
        // A command half done in this drawing goes on when it is shown again: its hints
        // come back with it.
        VAction::showHintsOf(graphic);
    }
    showInputPanel();
    updateCaption();
}

void VAppWin::showInputPanel()
{
    if (!inputPanel)
        return;
    // The rows typed for the drawing shown come back with it; those of the drawing left stay
    // with that one.
    inputPanel->setGraphic(currentGraphic());
    inputPanel->setVisible(!inputPanel->isEmpty() && mode != SimulationMode);
}

void VAppWin::clearInputPanel()
{
    if (!inputPanel)
        return;
    inputPanel->reset();
    inputPanel->hide();
}

void VAppWin::activateShownView()
{
    // The panels work on the view the user sees: in simulation mode the NC view alone, in
    // construction mode the drawing alone; comparison shows both and keeps the choice.
    if (mode == SimulationMode && output)
        setActiveGraphic(output);
    else if (mode == ConstructionMode && currentGraphic())
        setActiveGraphic(currentGraphic());
}

QString VAppWin::documentName(const VGraphic *graphic) const
{
    if (!graphic)
        return QString();
    // Of the drawings that share a name (another one was saved over the file this one held),
    // the one that holds the file comes first and keeps the bare name; the others follow in
    // the order their entries were made and are numbered from 2.
    const auto comesFirst = [](const VGraphic *a, const VGraphic *b) {
        if (a->fileStamp.isNull() != b->fileStamp.isNull())
            return !a->fileStamp.isNull();
        return a->menuId < b->menuId;
    };
    int before = 0;
    for (const VGraphic *other : documents) {
        if (other && other != graphic && other->menuId != VGraphic::NoMenuId
            && other->fileName == graphic->fileName && comesFirst(other, graphic))
            ++before;
    }
    if (before == 0)
        return graphic->fileName;
    return QStringLiteral("%1 (%2)").arg(graphic->fileName).arg(before + 1);
}

void VAppWin::updateCaption()
{
    const VGraphic *graphic = currentGraphic();
    // A trailing '*' tells that the drawing changed since it was created, read or saved.
    if (graphic)
        setWindowTitle(QStringLiteral("Vantrel - %1%2")
                           .arg(documentName(graphic),
                                graphic->isModified() ? QStringLiteral("*") : QString()));
    else
        setWindowTitle(QStringLiteral("Vantrel"));
    // What tells a drawing apart (its file held or not) changes with saves and reads.
    updateWindowEntries();
}

void VAppWin::clearAllDocuments()
{
    if (cadWidget1)
        cadWidget1->setGraphic(nullptr);
    for (VGraphic *&document : documents) {
        if (!document)
            continue;
        removeWindowEntry(document);
        delete document;
        document = nullptr;
    }
    currentDocument = -1;
    // The caption would otherwise name a document that is gone, the panel show its rows.
    showInputPanel();
    updateCaption();
}

void VAppWin::setActiveGraphic(VGraphic *graphic)
{
    if (!graphic)
        return;
    auto deactivate = [graphic](VGraphic *other) {
        if (other && other != graphic && other->active) {
            other->active = false;
            markActive(other, false);
        }
    };
    deactivate(output);
    for (VGraphic *document : documents)
        deactivate(document);
    graphic->active = true;
    emit graphic->activated();
    // The input panel stays with the shown drawing, whose command it serves.
    if (simPanel)
        simPanel->setGraphic(graphic);
    markActive(graphic, true);
}

void VAppWin::addWindowEntry(VGraphic *graphic)
{
    if (!windowMenu || !graphic)
        return;
    QAction *entry = windowMenu->addAction(QIcon(QStringLiteral(":/resources/document.xpm")),
                                           graphic->fileName);
    graphic->menuId = nextMenuId++;
    entry->setData(graphic->menuId);
    updateWindowEntries();
}

void VAppWin::renameWindowEntry(VGraphic *graphic)
{
    Q_UNUSED(graphic);
    updateWindowEntries();
}

void VAppWin::updateWindowEntries()
{
    if (!windowMenu)
        return;
    for (QAction *entry : windowMenu->actions()) {
        if (!entry->data().isValid())
            continue;
        for (const VGraphic *document : documents) {
            if (document && document->menuId == entry->data().toInt())
                entry->setText(documentName(document));
        }
    }
}

void VAppWin::removeWindowEntry(VGraphic *graphic)
{
    if (!windowMenu || !graphic)
        return;
    for (QAction *entry : windowMenu->actions()) {
        if (entry->data().toInt() == graphic->menuId) {
            windowMenu->removeAction(entry);
            delete entry;
        }
    }
    graphic->menuId = VGraphic::NoMenuId;
    updateWindowEntries();
}

int VAppWin::fileNew(bool silent)
{
    const int index = newDocument();
    if (!isDocumentValid(index))
        return -1;
    hideDocuments(index);
    currentDocument = index;
    setMode(ConstructionMode);
    VGraphic *graphic = documents[index];
    if (!silent) {
        const VIni *ini = VIni::instance();
        graphic->fileName
            = QStringLiteral("%1 %2").arg(ini->getText(TextDocumentName)).arg(documentCounter++);
        addWindowEntry(graphic);
        graphic->zoomAuto();
        // Through the shell, so that the graphic that was active loses its mark.
        setActiveGraphic(graphic);
        updateCaption();
        showMessage(QStringLiteral("%1 %2").arg(ini->getText(TextCreated), graphic->fileName),
                    MessageMilliseconds);
    }
    showCurrentDocument();
    changeMenu(0, false);
    return index;
}
