#ifndef VIEWTEST_H
#define VIEWTEST_H

// Helpers of the view tests: a document view of known size and mapping, canvas comparisons,
// and doubles of the command objects and the snapper that record what reaches them.

#include "app/vactdraw.h"
#include "app/vsnap.h"
#include "core/velement.h"
#include "core/vgraphic.h"

#include <QImage>
#include <QStringList>

#include <cstring>
#include <functional>

namespace viewtest {

constexpr QRgb White = 0xffffff;
constexpr QRgb Black = 0x000000;
constexpr QRgb Red = 0xff0000;
constexpr QRgb Magenta = 0xff00ff;
constexpr QRgb HighlightGray = 0xc0c0c0;

inline QRgb pixelAt(const VGraphic &g, int x, int y)
{
    return g.canvas().pixel(x, y) & 0xffffff;
}

inline int countNotWhite(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) != White;
    }
    return count;
}

inline bool sameBits(const QImage &a, const QImage &b)
{
    return a.size() == b.size() && a.format() == b.format()
        && std::memcmp(a.constBits(), b.constBits(), size_t(a.sizeInBytes())) == 0;
}

// A width x height view with the given zoom and origin pixel, drawing only the elements
// (no grid, no origin mark) unless marks is set.
inline void setUpView(VGraphic &g, int width, int height, float zoom, int originX, int originY,
                      bool marks = false)
{
    if (!marks)
        g.clearFlags(VGraphic::ShowGrid | VGraphic::ShowGridLabel | VGraphic::ShowZeroPoint);
    g.resize(width, height);
    g.zoom = zoom;
    g.offsetX = originX;
    g.offsetY = originY;
    g.renderCanvas();
}

// The draw commands' object, recording every call with the state of the view at that moment.
class RecordingDraw : public VActDraw
{
public:
    explicit RecordingDraw(VGraphic *graphic)
        : m_graphic(graphic)
    {
    }
    void serveEvent(int behavior, int code) override
    {
        calls.append(QStringLiteral("%1:%2").arg(behavior).arg(code));
        codes.append(code);
        rubberShownAtCall.append(m_graphic->rubberRectShown);
        if (log)
            log->append(QStringLiteral("command %1").arg(code));
        if (onEvent)
            onEvent(code);
    }

    QStringList calls;
    QList<int> codes;
    QList<bool> rubberShownAtCall;
    QStringList *log = nullptr;
    std::function<void(int)> onEvent;

private:
    VGraphic *m_graphic;
};

// A snapper that "finds" the element the test chooses.
class ChosenSnap : public VSnap
{
public:
    bool snapToElement(bool highlight, int typeGroup, VElement *exclude) override
    {
        Q_UNUSED(highlight);
        lastGroup = typeGroup;
        lastExclude = exclude;
        ++searches;
        if (log)
            log->append(QStringLiteral("snapper"));
        setFoundElement(next);
        return next != nullptr;
    }
    void stop() override { ++stops; }

    VElement *next = nullptr;
    int searches = 0;
    int stops = 0;
    int lastGroup = -1;
    VElement *lastExclude = nullptr;
    QStringList *log = nullptr;
};

// Installs a double in the document in place of its own object.
inline RecordingDraw *installRecorder(VGraphic &g)
{
    auto *recorder = new RecordingDraw(&g);
    g.setCommand(VGraphic::DrawCommand, recorder);
    g.actDraw = recorder;
    return recorder;
}

inline ChosenSnap *installSnapper(VGraphic &g)
{
    auto *snapper = new ChosenSnap;
    g.setSnapper(snapper);
    g.snapper = snapper;
    return snapper;
}

} // namespace viewtest

#endif // VIEWTEST_H
