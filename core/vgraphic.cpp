/*
 * Builds and tears down the document widget, owns its command objects and snapper, and drops
 * remembered element pointers when elements go. It also holds the view-switch setters that repaint
 * the canvas, and turns the drawing's change reports into signals. Every new document's
 * constructor calls one process-wide factory, installed through setCommandFactory, for its
 * commands. setCommand and setSnapper delete the object they replace.
 */
#include "core/vgraphic.h"

#include "core/velement.h"
#include "core/vlayer.h"
#include "core/vsnapper.h"

#include <QCursor>
#include <QMessageBox>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace {

// The factory every new document calls for its commands; none until one is installed.
VCommandFactory &commandFactory()
{
    // A function-local static is shared by all documents and exists before the first one is made;
    // it stays null until setCommandFactory runs.
    static VCommandFactory factory = nullptr;
    return factory;
}

} // namespace

VGraphic::VGraphic(QWidget *parent, const QString &name, Qt::WindowFlags flags)
    : QFrame(parent, flags)
    , VFlags(ShowGrid | ShowGridLabel | ShowZeroPoint)
{
    setObjectName(name);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 255));
    setPalette(pal);
    setAutoFillBackground(true);
    // The canvas covers the whole widget: no background fill before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(2);
    setMouseTracking(true);

    // The three owned scratch elements are made before the factory is called, so they exist
    // whenever it runs.
    tempElement = new VElement(this);
    previewElement = new VElement(this);
    lastSnapElement = new VElement(this);
    // A document made before any factory is installed gets no commands from it.
    if (commandFactory())
        commandFactory()(this);
}

VGraphic::~VGraphic()
{
    // No signals from a document that is going away; the drawing deletes its elements.
    emitGraphicChanged = false;
    emitUpdateLayers = false;
    // This must run before the commands and snapper below are deleted, since it calls into them
    // and resets lastSnapElement.
    forgetAllElements();
    qDeleteAll(previewList);
    previewList.clear();
    delete tempElement;
    delete previewElement;
    delete lastSnapElement;
    for (VCommand *&command : commands) {
        delete command;
        command = nullptr;
    }
    // These are only cleared, not deleted: the header gives them as the same objects that commands
    // and snapService own.
    actZoom = nullptr;
    actDraw = nullptr;
    actEdit = nullptr;
    actTag = nullptr;
    actCam = nullptr;
    delete snapService;
    snapService = nullptr;
    snapper = nullptr;
    delete savedCursor;
}

void VGraphic::setCommandFactory(VCommandFactory factory)
{
    commandFactory() = factory;
}

void VGraphic::setCommand(CommandSlot slot, VCommand *command)
{
    // An out-of-range slot is ignored. Giving the installed object again returns early, so it is
    // not deleted while still in use.
    if (slot < 0 || slot >= CommandSlots || commands[slot] == command)
        return;
    delete commands[slot];
    commands[slot] = command;
}

void VGraphic::setSnapper(VSnapper *newSnapper)
{
    // The same early return as setCommand keeps a re-given snapper from deleting itself.
    if (snapService == newSnapper)
        return;
    delete snapService;
    snapService = newSnapper;
}

void VGraphic::forgetElement(const VElement *element)
{
    if (!element)
        return;
    // A match on either highlight pointer clears both, along with the shown flag, so nothing later
    // draws through the gone pointer.
    if (highlighted == element || lastHighlighted == element) {
        highlighted = nullptr;
        lastHighlighted = nullptr;
        highlightShown = false;
        // An equal element that comes back must be found and highlighted again.
        lastSnapElement->reset();
    }
    if (snapFilterElement == element)
        snapFilterElement = nullptr;
    if (snapService)
        snapService->forgetElement(element);
    // Each installed command drops its own references to the element; empty slots are skipped.
    for (VCommand *command : commands) {
        if (command)
            command->forgetElement(this, element);
    }
}

void VGraphic::forgetAllElements()
{
    // This is the same clearing as forgetElement, for all elements at once; commands get
    // forgetDrawing instead of forgetElement.
    highlighted = nullptr;
    lastHighlighted = nullptr;
    highlightShown = false;
    if (lastSnapElement)
        lastSnapElement->reset();
    snapFilterElement = nullptr;
    if (snapService)
        snapService->forgetAllElements();
    for (VCommand *command : commands) {
        if (command)
            command->forgetDrawing(this);
    }
}

// --- view switches and change notification ---

void VGraphic::applyDisplayFlag(quint32 flag, bool on)
{
    setFlags(flag, on);
    // The flag is set either way. The canvas is rendered at once only when no paint is running and
    // auto repaint is on.
    if (!painting && autoRepaint)
        renderCanvas();
}

void VGraphic::setRapid(bool on)
{
    applyDisplayFlag(ShowRapid, on);
}

void VGraphic::setDetails(bool on)
{
    applyDisplayFlag(ShowDetails, on);
}

void VGraphic::setBroken(bool on)
{
    applyDisplayFlag(ShowBroken, on);
}

void VGraphic::setGrid(bool on)
{
    applyDisplayFlag(ShowGrid, on);
}

void VGraphic::drawingChanged(Change change)
{
    // Change is a bit set, so one report can emit both signals.
    if (change & LayersChanged)
        emit updateLayers();
    if (change & ElementsChanged)
        emit graphicChanged();
}

bool VGraphic::copyParametersFrom(VDrawing *source)
{
    if (!VDrawing::copyParametersFrom(source))
        return false;
    // menuId returns to NoMenuId even when the source has no view. Only a source with a view
    // passes on its zoom and offsets.
    menuId = NoMenuId;
    if (const VGraphic *other = source->view()) {
        zoom = other->zoom;
        offsetX = other->offsetX;
        offsetY = other->offsetY;
    }
    return true;
}

bool VGraphic::isListBusy() const
{
    return simulating || painting;
}

void VGraphic::resetHighlighting()
{
    // Only VISIBLE elements lose the BROKEN mark; hidden ones keep it, and nothing is repainted
    // here.
    for (VElement *element : std::as_const(elements)) {
        if (element->hasFlags(VElement::VISIBLE))
            element->clearFlags(VElement::BROKEN);
    }
}
void VGraphic::selectLayer(const QString &name)
{
    currentLayer = getLayerNumber(name);
}

void VGraphic::switchLayer(const QString &name)
{
    const int number = getLayerNumber(name);
    // The layer's current visibility is flipped.
    setLayerVisible(number, !isLayerVisible(number));
}

void VGraphic::reportLayerShown(const QString &name)
{
    VDrawing::reportLayerShown(name);
    // The layer's other elements come back into view.
    renderCanvas();
}

void VGraphic::reportOutOfMemory()
{
    // The warning box is modal over this document.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorrel"),
                    QStringLiteral("Too few memory!\nSave your work and exit the program please!"),
                    QMessageBox::Ok, this);
    box.exec();
}
