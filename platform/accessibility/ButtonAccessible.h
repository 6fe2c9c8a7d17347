#pragma once
// A push button of ours (so every tile): a push button named by its caption, focusable while it
// can take the focus, focused exactly while its form has it focused, described by the program's
// describer. Its peer takes no focus and no input, so focus and the click come from the control.

#include "platform/accessibility/ControlAccessible.h"

class TButton;

class ButtonAccessible final : public ControlAccessible {
public:
    explicit ButtonAccessible(QWidget* widget) : ControlAccessible(widget, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    // Clicks the button as a click by mouse or key does, through the failure boundary.
    void doAction(const QString& action) override;

private:
    const TButton* Button() const;
};
