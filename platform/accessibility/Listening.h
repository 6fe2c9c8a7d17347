#pragma once
// Whether assistive technology listens: Qt's platform says so at start, and tells each change
// to the activation observers, as when a screen reader comes or goes while the program runs.

#include <QAccessible>

class ListeningObserver final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override { listening = active; }
    bool listening = false;
};

// The one observer, which installation hands to Qt.
ListeningObserver& Listener();
bool Listening();
