#include "files/vcontoursort.h"

#include "files/vcontourcopier.h"
#include "core/vcamoptions.h"
#include "core/velement.h"
#include "core/vdrawing.h"
#include "core/vlayer.h"

#include <array>
#include <new>

namespace {

// Language texts of the progress display.
constexpr int TextLayerPass = 295;

} // namespace

VContourSort::VContourSort(VDrawing *graphic)
    : m_graphic(graphic)
{
}

void VContourSort::setGraphic(VDrawing *graphic)
{
    m_graphic = graphic;
    m_centerIndex.clear();
}

void VContourSort::indexElements(QHash<const VElement *, int> *index) const
{
    const QList<VElement *> &elements = m_graphic->elements;
    index->clear();
    index->reserve(elements.size());
    for (int i = 0; i < int(elements.size()); ++i)
        index->insert(elements.at(i), i);
}

bool VContourSort::canChange() const
{
    // While the drawing is simulated its list is walked and must stay as it is: a pass would
    // turn elements in place although the new order could not be put in.
    return m_graphic && !m_graphic->simulating;
}

template<typename Pass> bool VContourSort::guarded(Pass pass)
{
    try {
        return pass();
    } catch (const std::bad_alloc &) {
        cont.clear();
        m_graphic->resetConvFlags();
        // Only noted: the caller of the sort reports the failure, once.
        m_graphic->outOfMemoryFlag = true;
        return false;
    }
}

void VContourSort::clearMarks(quint32 flags)
{
    const QList<VElement *> &elements = m_graphic->elements;
    for (int i = 0; i < int(elements.size()); ++i) {
        vPrefetchAhead(elements, i);
        elements.at(i)->clearFlags(flags);
    }
    for (VLayer *layer : std::as_const(m_graphic->layers))
        layer->clearFlags(VLayer::TAKEN);
}

std::vector<std::pair<int, int>> VContourSort::locateRecords() const
{
    // A record's ends carry its number, so one walk finds them; a hash only for records
    // whose ends do not.
    const QList<VElement *> &elements = m_graphic->elements;
    std::vector<std::pair<int, int>> ends(cont.size(), { -1, -1 });
    for (int i = 0; i < int(elements.size()); ++i) {
        vPrefetchAhead(elements, i);
        const VElement *e = elements.at(i);
        if (e->contour < 0 || size_t(e->contour) >= cont.size())
            continue;
        const contStruct &record = cont[size_t(e->contour)];
        if (record.first == e)
            ends[size_t(e->contour)].first = i;
        if (record.last == e)
            ends[size_t(e->contour)].second = i;
    }
    QHash<const VElement *, int> index;
    for (size_t r = 0; r < cont.size(); ++r) {
        if ((ends[r].first < 0 && cont[r].first) || (ends[r].second < 0 && cont[r].last)) {
            if (index.isEmpty())
                indexElements(&index);
            ends[r] = { index.value(cont[r].first, -1), index.value(cont[r].last, -1) };
        }
    }
    return ends;
}

bool VContourSort::sort()
{
    VDrawing *g = m_graphic;
    if (!g || g->camMode != VCamOptions::CamAutomatic)
        return true;
    if (g->simulating)
        return false; // the simulation walks the list; the passes would change it beneath
    const char sorting = g->sorting;
    const char direction = g->direction;
    const bool optimization = g->optimization;
    // "None" without the shortest way keeps the drawing's order of contours and the sense in
    // which each was drawn, but still joins the pieces of one contour, so that a closed
    // outline drawn in pieces is cut with one plunge.
    const bool keepOrder = sorting == VCamOptions::SortNone && !optimization;
    // Direction "None" keeps the sense in which each contour was drawn, as far as a save keeps
    // it (runsAgainstDrawing): the way its lines were drawn, else counter-clockwise; and no
    // contour is entered at the end of an element, which would run it backwards.
    const bool keepSense = direction == VCamOptions::DirectionNone;
    const bool build = optimization || keepOrder || sorting == VCamOptions::SortContour
        || direction != VCamOptions::DirectionNone;
    const bool layers = !optimization && sorting == VCamOptions::SortLayer;
    if (!build && !layers)
        return true; // nothing to do, not even contour marks

    VQuietChanges hold(g, true, VDrawing::ElementsChanged);
    return guarded([&] {
        const char mode = sorting == VCamOptions::SortAlpha ? VCamOptions::LayersByName
            : sorting == VCamOptions::SortLayer             ? VCamOptions::LayersOneByOne
                                                            : VCamOptions::LayersAny;
        if (build && !buildContours(mode, keepOrder || keepSense, keepSense))
            return false;
        if (sorting == VCamOptions::SortContour) {
            if (!orderBySize(keepSense))
                return false;
        } else if (optimization) {
            if (!orderByWay(mode, keepSense))
                return false;
        } else if (sorting == VCamOptions::SortLayer) {
            orderByLayers();
        }
        if (direction != VCamOptions::DirectionNone)
            orderByDirection(direction);
        return true;
    });
}

bool VContourSort::sortByContours(char mode)
{
    if (!canChange())
        return false;
    VQuietChanges hold(m_graphic, true, VDrawing::ElementsChanged);
    return guarded([&] { return buildContours(mode); });
}

bool VContourSort::sortByWay(char mode)
{
    if (!canChange())
        return false;
    VQuietChanges hold(m_graphic, true, VDrawing::ElementsChanged);
    return guarded([&] { return orderByWay(mode); });
}

bool VContourSort::sortBySize()
{
    if (!canChange())
        return false;
    VQuietChanges hold(m_graphic, true, VDrawing::ElementsChanged);
    return guarded([&] { return orderBySize(); });
}

bool VContourSort::sortByLayers()
{
    if (!canChange())
        return false;
    VQuietChanges hold(m_graphic, true, VDrawing::ElementsChanged);
    return guarded([&] { return orderByLayers(); });
}

bool VContourSort::sortByDirection(char direction)
{
    if (!canChange())
        return false;
    VQuietChanges hold(m_graphic, true, VDrawing::ElementsChanged);
    return guarded([&] { return orderByDirection(direction); });
}

bool VContourSort::orderByLayers()
{
    VDrawing *g = m_graphic;
    g->resetContourFlags();
    g->resetConvFlags();
    g->sortLayers();
    const QList<VElement *> &elements = g->elements;

    // Where each record's ends stand now, to move the record to their copies.
    const std::vector<std::pair<int, int>> ends = locateRecords();

    VContourCopier copier(g, TextLayerPass, VContourCopier::TrackCopies);
    std::array<std::vector<int>, 256> byLayer;
    for (int i = 0; i < int(elements.size()); ++i) {
        if (elements.at(i)->hasFlags(VElement::VISIBLE))
            byLayer[elements.at(i)->layer].push_back(i);
    }
    for (const VLayer *layer : std::as_const(g->layers)) {
        if (layer->number < 0 || layer->number > 255)
            continue;
        for (int i : byLayer[size_t(layer->number)]) {
            if (!copier.wasTaken(i))
                copier.take(i, false);
        }
    }
    // Elements on layers missing from the list follow in list order (finish).
    copier.finish();
    for (size_t r = 0; r < cont.size(); ++r) {
        cont[r].first = copier.copyOf(ends[r].first);
        cont[r].last = copier.copyOf(ends[r].second);
    }
    g->resetConvFlags();
    return true;
}

bool VContourSort::getCenterLine(const VElement *element, VElement *line)
{
    if (!element || !line || !m_graphic)
        return false;
    if (element->type == VElement::CIRCLE) {
        line->setLine(element->cx, element->cy, element->x1, element->y1, element->layer);
        return true;
    }
    if (element->type != VElement::LINE && element->type != VElement::ARC)
        return false;
    const int number = element->contour;
    if (number < 0 || size_t(number) >= cont.size())
        return false;
    const contStruct &record = cont[size_t(number)];
    if (!record.first || !record.last)
        return false;

    // The writer asks once per element while it walks the list; positions are looked up,
    // and looked up anew when the list has changed since.
    const QList<VElement *> &elements = m_graphic->elements;
    auto positionOf = [&](const VElement *e) {
        const int i = m_centerIndex.value(e, -1);
        return i >= 0 && i < int(elements.size()) && elements.at(i) == e ? i : -1;
    };
    int from = positionOf(element);
    int to = positionOf(record.last);
    if (from < 0 || to < 0) {
        indexElements(&m_centerIndex);
        from = positionOf(element);
        to = positionOf(record.last);
    }
    if (from < 0 || to < from)
        return false;
    double sumX = 0;
    double sumY = 0;
    for (int i = from; i <= to; ++i) {
        sumX += elements.at(i)->x1;
        sumY += elements.at(i)->y1;
    }
    const double count = double(to - from + 1);
    const float tolerance = m_graphic->getTolerance();
    const VElement *first = record.first;
    const VElement *last = record.last;
    if (!samePoint(first->x1, first->y1, vEndX(last), vEndY(last), tolerance))
        return false;
    line->setLine(float(sumX / count), float(sumY / count), element->x1, element->y1,
                  element->layer);
    return true;
}
