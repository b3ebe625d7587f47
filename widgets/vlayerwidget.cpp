/*
 * Lists the attached drawing's used, named layers in name order, each with a visible or hidden
 * picture, beside a strip of tool buttons. The strip holds show all and hide all, plus add,
 * remove, rename and remove empty when layers are editable. Activating a row emits layerSwitched,
 * and a change of current row emits layerSelected. setGraphic() wires both signals to the drawing,
 * and the drawing's updateLayers signal back to updateLayerList(). Edits go through the drawing's
 * own step methods and are refused while it simulates, and LayerList lets switchLayer() tell a
 * double click from other activations.
 */
#include "widgets/vlayerwidget.h"

#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "core/vshell.h"
#include "widgets/vlistboxitem.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {

// Language texts.
constexpr int TextYes = 168;
constexpr int TextNo = 169;
constexpr int TextShowAll = 191;
constexpr int TextHideAll = 192;
constexpr int TextAdd = 193;
constexpr int TextRemove = 194;
constexpr int TextRename = 195;
constexpr int TextRemoveEmpty = 196;
constexpr int TextList = 197;
constexpr int TextNewName = 198;
constexpr int TextOneElementBefore = 199;
constexpr int TextOneElementAfter = 200;
constexpr int TextElementsBefore = 201;
constexpr int TextElementsMiddle = 202;
constexpr int TextElementsAfter = 203;
constexpr int TextRenamePrompt = 204;
// The two refusals that acceptsName() can show.
constexpr int TextNameEmpty = 470;
constexpr int TextNameTaken = 471;

// Layer names are kept to this many characters.
constexpr int MaxNameLength = 255;
// How long a refusal stays in the status panel.
constexpr int MessageTime = 5000;

QString text(int number)
{
    return VIni::instance()->getText(number);
}

} // namespace

// The list remembers which row was current before the last press, and whether a double
// click is being handled: the double click's first press has made its row current already.
class VLayerWidget::LayerList : public QListWidget
{
public:
    using QListWidget::QListWidget;

    bool isDoubleClicking() const { return m_doubleClicking; }
    // The current row's text before the last press; null when no row was current.
    const QString &nameBeforePress() const { return m_nameBeforePress; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Read before the base handler, which makes the pressed row current.
        const QListWidgetItem *item = currentItem();
        m_nameBeforePress = item ? item->text() : QString();
        QListWidget::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // The flag is set only while the base handler runs, which is when itemActivated reaches
        // switchLayer() for a double click.
        m_doubleClicking = true;
        QListWidget::mouseDoubleClickEvent(event);
        m_doubleClicking = false;
    }

private:
    QString m_nameBeforePress;
    bool m_doubleClicking = false;
};

VLayerWidget::VLayerWidget(bool layersEditable, QWidget *parent, const QString &name,
                           Qt::WindowFlags flags)
    : VWidget(parent, name, flags, false)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);

    // Buttons are stacked in the order they are made; resizeEvent() places them from the top.
    connect(makeButton("showlayers", ":/resources/layershow.xpm", TextShowAll),
            &QToolButton::clicked, this, &VLayerWidget::showLayers);
    connect(makeButton("hidelayers", ":/resources/layerhide.xpm", TextHideAll),
            &QToolButton::clicked, this, &VLayerWidget::hideLayers);
    // Without editable layers, only the show and hide buttons exist.
    if (layersEditable) {
        connect(makeButton("addlayer", ":/resources/layeradd.xpm", TextAdd),
                &QToolButton::clicked, this, &VLayerWidget::addLayer);
        connect(makeButton("removelayer", ":/resources/layerremove.xpm", TextRemove),
                &QToolButton::clicked, this, &VLayerWidget::removeLayer);
        connect(makeButton("renamelayer", ":/resources/layerrename.xpm", TextRename),
                &QToolButton::clicked, this, &VLayerWidget::renameLayer);
        connect(makeButton("removeemptylayers", ":/resources/layerremoveempty.xpm",
                           TextRemoveEmpty),
                &QToolButton::clicked, this, &VLayerWidget::removeEmptyLayers);
    }
    auto *separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("sep1"));
    separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    m_separator = separator;

    m_list = new LayerList(this);
    m_list->setObjectName(QStringLiteral("layerlist"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setToolTip(text(TextList));
    m_visiblePicture = QPixmap(QStringLiteral(":/resources/layershow.xpm"));
    m_hiddenPicture = QPixmap(QStringLiteral(":/resources/layerhide.xpm"));
    // Activation shows or hides the row's layer; a change of current row makes that layer the
    // drawing's current one.
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { switchLayer(m_list->row(item)); });
    connect(m_list, &QListWidget::currentRowChanged, this,
            qOverload<int>(&VLayerWidget::selectLayer));
}

VLayerWidget::~VLayerWidget() = default;

QListWidget *VLayerWidget::list() const
{
    return m_list;
}

QToolButton *VLayerWidget::makeButton(const char *name, const char *picture, int tipText)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QLatin1String(picture)));
    button->setToolTip(text(tipText));
    m_buttons.append(button);
    return button;
}

void VLayerWidget::setGraphic(VGraphic *newGraphic)
{
    if (m_graphic) {
        // Drops every connection between the panel and the old drawing, in both directions, so the
        // old drawing no longer rebuilds this list.
        disconnect(m_graphic, nullptr, this, nullptr);
        disconnect(this, nullptr, m_graphic, nullptr);
    }
    m_graphic = newGraphic;
    if (m_graphic) {
        connect(m_graphic, &VGraphic::updateLayers, this, &VLayerWidget::updateLayerList);
        connect(this, &VLayerWidget::layerSwitched, m_graphic.data(), &VGraphic::switchLayer);
        connect(this, &VLayerWidget::layerSelected, m_graphic.data(), &VGraphic::selectLayer);
    }
    // With no drawing, the list is left empty.
    updateLayerList();
}

void VLayerWidget::updateLayerList()
{
    if (!m_list)
        return;
    // The rebuild tells the drawing nothing: its current layer stays current.
    const QSignalBlocker block(m_list);
    m_list->clear();
    if (!m_graphic)
        return;
    QList<const VLayer *> listed;
    for (int i = 0; i < m_graphic->countLayers(); ++i) {
        const VLayer *layer = m_graphic->getLayerAt(i);
        // Unused layers and layers without a name are not listed.
        if (layer && layer->hasFlags(VLayer::USED) && !layer->name.isNull())
            listed.append(layer);
    }
    // In name order, compared as the drawing sorts its layers.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const VLayer *a, const VLayer *b) { return a->name < b->name; });
    // Stays -1 when the current layer is not listed, so that no row is current.
    int current = -1;
    for (const VLayer *layer : std::as_const(listed)) {
        if (layer->number == m_graphic->currentLayer)
            current = m_list->count();
        m_list->addItem(new VListBoxItem(layer->name, layer->hasFlags(VLayer::VISIBLE)
                                                          ? m_visiblePicture
                                                          : m_hiddenPicture));
    }
    m_list->setCurrentRow(current);
    // The document panel makes room for the longest name.
    updateGeometry();
}

void VLayerWidget::switchLayer(int row)
{
    if (row < 0 || row >= m_list->count() || !m_graphic)
        return;
    const QString name = m_list->item(row)->text();
    // The drawing switches the layer first; its visibility is read back afterwards for the row's
    // picture.
    emit layerSwitched(name);
    // A double click only shows or hides: the layer current before it stays current, so that
    // the next elements are not drawn onto a layer just hidden.
    if (m_list->isDoubleClicking()) {
        const QString before = m_list->nameBeforePress();
        emit layerSelected(before);
        // The list's own current row is restored with signals blocked, so layerSelected is not
        // sent again; no row is current if the earlier name is not found.
        const QSignalBlocker block(m_list);
        const QList<QListWidgetItem *> found
            = before.isNull() ? QList<QListWidgetItem *>()
                              : m_list->findItems(before, Qt::MatchExactly | Qt::MatchCaseSensitive);
        m_list->setCurrentRow(found.isEmpty() ? -1 : m_list->row(found.first()));
    }
    // Refreshes only the switched row's picture.
    showRowState(row, m_graphic->isLayerVisible(m_graphic->getLayerNumber(name)));
    repaintDrawing();
}

void VLayerWidget::selectLayer(int row)
{
    if (row < 0 || row >= m_list->count() || !m_graphic)
        return;
    // Row -1, as after clearing the list, sends nothing.
    emit layerSelected(m_list->item(row)->text());
}

void VLayerWidget::selectLayer(const QString &name)
{
    if (name.isNull() || !m_graphic || m_list->count() == 0)
        return;
    // Falls back to the first row when no row has the name. setCurrentRow() is not blocked, so a
    // changed row also reaches the drawing through selectLayer(int).
    int row = 0;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->text() == name) {
            row = i;
            break;
        }
    }
    m_list->setCurrentRow(row);
}

bool VLayerWidget::mayEdit() const
{
    // The callers check again after each dialog, since the drawing may be gone or simulating by
    // the time the dialog closes.
    return m_graphic && !m_graphic->simulating;
}

QString VLayerWidget::currentName() const
{
    if (!m_graphic || m_list->currentRow() < 0)
        return QString();
    return m_list->currentItem()->text();
}

void VLayerWidget::addLayer()
{
    if (!mayEdit())
        return;
    QString name;
    for (;;) {
        // The entered text comes back in name and is offered again when refused; cancelling, an
        // empty name, or a drawing that may no longer be edited ends without adding a layer.
        if (!VShell::instance()->askText(text(TextNewName), MaxNameLength, name, this,
                                         QStringLiteral("idlg"), &name)
            || name.isEmpty() || !mayEdit())
            return;
        name = name.left(MaxNameLength);
        // A refused name has already shown its message, and the loop asks again.
        if (acceptsName(name, QString()))
            break;
    }
    // The new layer is listed in its place; the drawing's current layer stays current.
    m_graphic->addLayer(name);
}

void VLayerWidget::removeLayer()
{
    const QString name = currentName();
    if (name.isEmpty() || !mayEdit())
        return;
    // Confirmation is asked only for a layer that holds elements, with one wording for a single
    // element and another for several.
    const int count = m_graphic->countLayerElements(name);
    if (count > 0) {
        const QString question = count == 1
            ? QStringLiteral("%1 %2 %3").arg(text(TextOneElementBefore), name,
                                             text(TextOneElementAfter))
            : QStringLiteral("%1 %2 %3%4%5")
                  .arg(text(TextElementsBefore), QString::number(count),
                       text(TextElementsMiddle), name, text(TextElementsAfter));
        if (!VShell::instance()->askYesNo(question, text(TextYes), text(TextNo), this)
            || !mayEdit())
            return;
    }
    // Removed as a step of the drawing, which is then repainted.
    m_graphic->removeLayerAsStep(name);
    repaintDrawing();
}

void VLayerWidget::renameLayer()
{
    const QString name = currentName();
    if (name.isEmpty() || !mayEdit())
        return;
    const QString prompt = QStringLiteral("%1 '%2':").arg(text(TextRenamePrompt), name);
    QString newName = name;
    for (;;) {
        if (!VShell::instance()->askText(prompt, MaxNameLength, newName, this,
                                         QStringLiteral("idlg"), &newName)
            || !mayEdit())
            return;
        newName = newName.left(MaxNameLength);
        // An unchanged name needs no step.
        if (newName == name)
            return;
        // The layer's own name is passed so that it does not count as taken: renaming abc to ABC
        // is accepted, while a name another layer has in any case is refused.
        if (acceptsName(newName, name))
            break;
    }
    m_graphic->renameLayerAsStep(name, newName);
}

bool VLayerWidget::acceptsName(const QString &newName, const QString &ownName) const
{
    // A name is refused when it is empty or another layer carries it, in any letter case:
    // two layers whose names differ only in case could not be told apart in a file.
    int refusal = 0;
    // The layer that has the name already: the message names it as it is written.
    QString takenBy;
    // Whitespace-only names count as empty, but an accepted name is kept as typed, surrounding
    // spaces included.
    if (newName.trimmed().isEmpty()) {
        refusal = TextNameEmpty;
    } else {
        // Stops at the first layer that already carries the name.
        for (int i = 0; i < m_graphic->layers.size() && refusal == 0; ++i) {
            const VLayer *layer = m_graphic->getLayerAt(i);
            if (layer && layer->hasFlags(VLayer::USED) && layer->name != ownName
                && layer->name.compare(newName, Qt::CaseInsensitive) == 0) {
                refusal = TextNameTaken;
                takenBy = layer->name;
            }
        }
    }
    if (refusal == 0)
        return true;
    // An empty name shows the bare text; a taken one adds the existing layer's name in quotes.
    VShell::instance()->showMessage(refusal == TextNameEmpty
                                        ? text(refusal)
                                        : QStringLiteral("%1 '%2'").arg(text(refusal), takenBy),
                                    MessageTime);
    return false;
}

void VLayerWidget::showLayers()
{
    showHideAllLayers(true);
}

void VLayerWidget::hideLayers()
{
    showHideAllLayers(false);
}

void VLayerWidget::showHideAllLayers(bool show)
{
    if (!m_graphic)
        return;
    // Only rows whose layer is not already in the wanted state are switched, and the drawing is
    // repainted once at the end, only if any row was.
    bool switched = false;
    for (int row = 0; row < m_list->count(); ++row) {
        const QString name = m_list->item(row)->text();
        if (m_graphic->isLayerVisible(m_graphic->getLayerNumber(name)) == show)
            continue;
        emit layerSwitched(name);
        showRowState(row, show);
        switched = true;
    }
    if (switched)
        repaintDrawing();
}

void VLayerWidget::removeEmptyLayers()
{
    if (mayEdit())
        m_graphic->removeEmptyLayersAsStep();
}

void VLayerWidget::showRowState(int row, bool visible)
{
    // Blocked so that replacing the item sends no layerSelected; the current row is put back
    // afterwards.
    const QSignalBlocker block(m_list);
    const int current = m_list->currentRow();
    const QString name = m_list->item(row)->text();
    // The item is replaced because its picture is given only when it is made.
    delete m_list->takeItem(row);
    m_list->insertItem(row, new VListBoxItem(name, visible ? m_visiblePicture : m_hiddenPicture));
    m_list->setCurrentRow(current);
}

void VLayerWidget::repaintDrawing()
{
    if (m_graphic)
        m_graphic->renderCanvas();
}

QSize VLayerWidget::sizeHint() const
{
    // Wide enough for the longest row as the list lays it out (picture, name, margins) and
    // its frame, with a scroll bar when the rows overflow: never narrower than usual, nor
    // wider than a quarter of the document panel.
    int rowWidth = m_list->count() > 0 ? m_list->sizeHintForColumn(0) : 0;
    rowWidth += 2 * m_list->frameWidth();
    // A scroll bar is counted when the rows, each taken at the first row's height, are taller than
    // the viewport.
    if (m_list->count() > 0
        && m_list->count() * m_list->sizeHintForRow(0) > m_list->viewport()->height())
        rowWidth += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    // The upper bound is a quarter of the parent's width, never below MinWidth, or MaxWidth
    // without a parent; a parent 800 wide allows up to max(MinWidth, 200).
    const int most = parentWidget() ? std::max(MinWidth, parentWidget()->width() / 4) : MaxWidth;
    return QSize(std::clamp(rowWidth + ButtonStrip, MinWidth, most),
                 m_list->sizeHint().height() + 6);
}

void VLayerWidget::resizeEvent(QResizeEvent *event)
{
    VWidget::resizeEvent(event);
    const int w = width();
    // The list fills the full height and the width to the left of the button strip.
    m_list->setGeometry(0, 0, w - ButtonStrip, height());
    int y = 2;
    for (QToolButton *button : std::as_const(m_buttons)) {
        // Buttons stand one under another from y = 2, and the separator goes under the last one.
        button->setGeometry(w - 24, y, ButtonSize, ButtonSize);
        y += ButtonSize;
    }
    m_separator->setGeometry(w - 24, y, ButtonSize, 6);
}
