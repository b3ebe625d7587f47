#include "core/vgraphic.h"

#include "core/vini.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>

// The simulation pauses in rounds of event processing, so that the window stays responsive;
// the setting DelayFactor (measured at start) turns one unit of the delay scale into rounds.

void VGraphic::setDelay(int value)
{
    delayValue = std::clamp(value, 0, 1000);
    const double rounds = (std::sqrt(1000.0) - std::sqrt(double(delayValue)))
        * double(VIni::instance()->delayFactor);
    delayCount = int(std::clamp(rounds, 0.0, double(std::numeric_limits<int>::max())));
}

void VGraphic::simulationDelay()
{
    // A stopped run lets no more events through: one of them may start another run.
    if (simulationStopped)
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const int rounds = smooth ? delayCount / 16 : delayCount;
    // A stop during the pause ends it: its rounds may take minutes.
    for (int i = 0; i < rounds && !simulationStopped; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}
