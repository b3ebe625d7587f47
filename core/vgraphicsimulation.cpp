#include "core/vgraphic.h"

#include "core/vcanvaspainter.h"
#include "core/velement.h"
#include "core/veventcode.h"
#include "core/vshell.h"

// The tool-path simulation replays the drawing element by element in its view, pausing
// after each one; the way sums measure the path.

void VGraphic::simulate()
{
    // Not inside a repaint, a simulation, or any drawing that has the canvas open.
    if (painting || simulating || m_canvasPainter)
        return;
    painting = true;
    simulating = true;
    simulationStopped = false;
    VShell::instance()->enableAll(false);

    if (m_canvas.size() != size())
        resizeCanvas();
    const QSize drawnSize = m_canvas.size();
    if (!m_canvas.isNull()) {
        // The picture starts white; the drawing comes back piece by piece.
        m_canvas.fill(Qt::white);
        update();
        VCanvasPainter canvasPainter(this, Qt::black);
        canvasPainter.touchAll();
        drawElements(canvasPainter.painter(), true, false, 1);
    }

    painting = false;
    simulating = false;
    // A resize during the run left a blank canvas of the new size, a stopped run a part of
    // the drawing: draw it whole.
    if (m_canvas.size() != drawnSize || simulationStopped)
        renderCanvas();
    finishFullDrawing();
    // The running command draws its preview again.
    distributeEvent(VEventCode::MouseMoved);
    VShell::instance()->enableAll(true);
}

void VGraphic::stopSimulation()
{
    if (simulating)
        simulationStopped = true;
}

void VGraphic::simulateSmooth()
{
    if (painting || simulating)
        return;
    smooth = true;
    simulate();
    smooth = false;
}
