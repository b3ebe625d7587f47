/*
 * Turns the mouse position over the current document into the point a command takes.
 * recalculateSnapRange first converts the pixel capture radius into drawing units. snapPoint then
 * picks a search by mode, stores the result in m_x and m_y, and draws the mark. Manual
 * intersection runs over several calls: a pick stores m_firstElement, and a later call looks for
 * the second element and intersects the two. stop and the forget methods clear that stored
 * element, so it never outlives a stop or a removed element.
 */
#include "app/vsnap.h"

#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "core/vpointbehavior.h"
#include "core/vsnapsearch.h"
#include "widgets/vstatuspanel.h"

#include <cmath>

namespace {

// A snapped point counts only strictly inside this on both axes.
constexpr double PointLimit = 32767.999;

// The no-value coordinate 32768 fails this test, so an unset point is never accepted.
bool isValidPoint(float x, float y)
{
    return -PointLimit < x && x < PointLimit && -PointLimit < y && y < PointLimit;
}

} // namespace

VSnap::VSnap() = default;

VSnap::~VSnap() = default;

void VSnap::serveEvent(int, int)
{
}

void VSnap::recalculateSnapRange()
{
    const VGraphic *graphic = currentGraphic();
    // A zero, negative or NaN zoom keeps the previous radius.
    if (!graphic || !(graphic->zoom > 0))
        return;
    // Example: a snap range of 10 pixels at zoom 2 gives 5 drawing units.
    m_snapRange = float(double(VIni::instance()->snapRange) / double(graphic->zoom));
}

VElement *VSnap::shownElement(VElement *element, const VGraphic *graphic)
{
    // An element that was hidden or belongs to another document no longer counts.
    if (!element || element->graphic != graphic || !element->hasFlags(VElement::VISIBLE))
        return nullptr;
    return element;
}

bool VSnap::snapPoint(float *x, float *y, bool pick)
{
    VGraphic *graphic = currentGraphic();
    if (!graphic)
        return false;
    // Recomputed on each call so that a zoom change takes effect at once.
    recalculateSnapRange();

    const double mouseX = graphic->screenToRealX(graphic->mouseX);
    const double mouseY = graphic->screenToRealY(graphic->mouseY);
    const VSnapSearch search(graphic, mouseX, mouseY, m_snapRange);
    bool found = false;
    // NoSnap leaves the flag as it was; manual intersection sets it itself, according to its
    // stage.
    if (m_mode >= Free && m_mode != ManualIntersection)
        graphic->snapPointValid = true;
    switch (m_mode) {
    case Free:
        m_x = float(mouseX);
        m_y = float(mouseY);
        found = true;
        break;
    case Grid: {
        // The points of the grid the view shows.
        const double step = graphic->shownGridStep();
        m_x = float(VSnapSearch::gridPoint(mouseX, step));
        m_y = float(VSnapSearch::gridPoint(mouseY, step));
        found = true;
        break;
    }
    case Endpoints:
        found = search.endpoint(&m_x, &m_y);
        break;
    case Centers:
        found = search.centre(&m_x, &m_y);
        break;
    case Middles:
        found = search.middle(&m_x, &m_y);
        break;
    case AutoIntersection:
        found = search.intersection(&m_x, &m_y);
        break;
    case ManualIntersection:
        found = manualIntersection(graphic, mouseX, mouseY, pick);
        break;
    case Distance:
        found = search.alongElement(double(m_distance), &m_x, &m_y);
        break;
    case OnElement:
        found = search.onElement(&m_x, &m_y);
        break;
    default:
        // No snap: every snap fails and the point stays.
        break;
    }
    // The stored point is written even when the search failed, so callers must use the return
    // value.
    if (x)
        *x = m_x;
    if (y)
        *y = m_y;

    // A search that found a point outside the coordinate limit still fails here.
    const bool valid = found && isValidPoint(m_x, m_y);
    if (valid) {
        graphic->drawSnapMarkAt(m_x, m_y, true);
        if (VStatusPanel *panel = statusPanel())
            panel->setPosition(QString::asprintf("X: %.4f / Y: %.4f", double(m_x), double(m_y)));
    } else {
        graphic->drawSnapMark(0, 0, false, false);
    }
    return valid;
}

bool VSnap::manualIntersection(VGraphic *graphic, double mouseX, double mouseY, bool pick)
{
    // Cleared first, so the waiting stage reports no point.
    m_x = VNoValue;
    m_y = VNoValue;
    // The document highlights the line, arc or circle under the moving mouse and keeps it as
    // the found element.
    graphic->behavior = VPointBehavior::SnapNextElement;
    if (!graphic->hasElements())
        return false;

    // Checked again on each call, because the first element may have been hidden or removed since
    // it was picked.
    VElement *first = shownElement(m_firstElement, graphic);
    if (!first) {
        // Waiting for the first element.
        m_firstElement = nullptr;
        graphic->setSnapFilter(VElement::GROUP_LINE_ARC_CIRCLE, nullptr);
        graphic->snapPointValid = false;
        if (pick) {
            // The element taken is the one highlighted under the mouse, and only on the release.
            if (VElement *picked = shownElement(foundElement(), graphic))
                m_firstElement = picked;
        }
        return false;
    }

    // Waiting for the second: the highlight moves on to another element.
    graphic->setSnapFilter(VElement::GROUP_LINE_ARC_CIRCLE, first);
    VElement *second = shownElement(foundElement(), graphic);
    bool found = false;
    if (second && second != first) {
        bool valid1 = false;
        bool valid2 = false;
        bool tangent = false;
        float x1 = VNoValue, y1 = VNoValue, x2 = VNoValue, y2 = VNoValue;
        first->getIntersection(second, &valid1, &x1, &y1, &valid2, &x2, &y2, &tangent, false);
        if (valid1 && valid2) {
            // The one nearer to the mouse; the first on a tie.
            const double d1 = square(double(x1) - mouseX) + square(double(y1) - mouseY);
            const double d2 = square(double(x2) - mouseX) + square(double(y2) - mouseY);
            if (d2 < d1) {
                x1 = x2;
                y1 = y2;
            }
            found = true;
        } else if (valid1 || valid2) {
            if (!valid1) {
                x1 = x2;
                y1 = y2;
            }
            found = true;
        }
        if (found) {
            m_x = x1;
            m_y = y1;
        }
    }
    if (!found) {
        // Without an intersection the point follows the mouse, but it is marked invalid and the
        // call fails.
        m_x = float(mouseX);
        m_y = float(mouseY);
    }
    graphic->snapPointValid = found;
    // A pick ends the attempt, with a point or without.
    if (pick)
        m_firstElement = nullptr;
    return found;
}

bool VSnap::snapToElement(bool highlight, int typeGroup, VElement *exclude)
{
    recalculateSnapRange();
    // Cleared first, so a failed or empty search leaves no found element behind.
    setFoundElement(nullptr);
    VGraphic *graphic = currentGraphic();
    if (!graphic || !graphic->hasElements())
        return false;
    const double mouseX = graphic->screenToRealX(graphic->mouseX);
    const double mouseY = graphic->screenToRealY(graphic->mouseY);
    VElement *found = VSnapSearch(graphic, mouseX, mouseY, m_snapRange)
                          .nearestElement(typeGroup, exclude);
    setFoundElement(found);
    if (highlight) {
        if (found)
            graphic->setHighlight(found);
        else
            graphic->resetHighlight();
        // Without a hit the highlight is reset and redrawn, so an earlier highlight disappears.
        graphic->drawHighlighted(true);
    }
    return found != nullptr;
}

void VSnap::stop()
{
    VGraphic *graphic = currentGraphic();
    if (!graphic)
        return;
    graphic->drawSnapMark(0, 0, false, false);
    // The point is set to no value, so x() and y() report none until the next snap.
    m_x = VNoValue;
    m_y = VNoValue;
    graphic->drawPreviewElement(false, false);
    graphic->drawPreviewAt(0, 0, false, false);
    graphic->resetPreviewElement();
    graphic->resetHighlight();
    graphic->drawHighlighted(false);
    // A manual intersection starts again with its first element.
    m_firstElement = nullptr;
}

void VSnap::forgetElement(const VElement *element)
{
    // The base class drops its own references first; the first element is also cleared here, so it
    // cannot point to a removed element.
    VSnapper::forgetElement(element);
    if (m_firstElement == element)
        m_firstElement = nullptr;
}

void VSnap::forgetAllElements()
{
    VSnapper::forgetAllElements();
    m_firstElement = nullptr;
}
