/*
 * Blocks its caller while events, and thus other slots, still run.
 */
#include "common/wait_events.h"

#include <QEventLoop>
#include <QTimer>

void wait_events(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
