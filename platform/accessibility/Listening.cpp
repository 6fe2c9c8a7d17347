/*
 * Combines the observer's flag with Qt's own answer; either one suffices.
 */
#include "platform/accessibility/Listening.h"

ListeningObserver& Listener()
{
    static ListeningObserver observer;
    return observer;
}

bool Listening()
{
    return Listener().listening || QAccessible::isActive();
}
