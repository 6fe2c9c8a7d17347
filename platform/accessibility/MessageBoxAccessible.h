#pragma once
// A message box, the failure display's: an alert, named by its caption, that says its text; and
// the label that shows the text, told as the alert's label.

#include <QAccessibleWidget>

class QLabel;

class AlertAccessible final : public QAccessibleWidget {
public:
    explicit AlertAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    // Hands on, through the handler given, an event that says the box is no active window.
    void TellNotActive(void (*handOn)(QAccessibleEvent*));

private:
    bool tellingNotActive_ = false;
};

// A message box sends its alert as it is shown, before it is made the active window. Ahead of
// that alert this hands on the box's deactivation, through the handler given; of any other
// event it does nothing.
//
// A reader may take the box for its active window before it has read anything of it, and then
// not read it as it becomes active: Orca 43 asks which window is active as it comes to a mouse
// press, and when the press's click has shown the box by then (Orca a second behind, as on a
// busy machine), it takes the box without a word and reads only its button. The deactivation
// comes to it first, so that it lets the box go again and reads it as it is activated; a reader
// that has not taken the box passes over the deactivation of a window that is not its own.
void TellMessageBoxNotYetActive(QAccessibleEvent& event, void (*handOn)(QAccessibleEvent*));

// The label that shows a message box's text, which the box's alert says as its description. It
// is told as the label for the alert, so that a screen reader that says the labels of a window
// that label nothing (Orca does) does not say the text a second time.
class MessageLabelAccessible final : public QAccessibleWidget {
public:
    explicit MessageLabelAccessible(QLabel* label);

    QString text(QAccessible::Text t) const override;
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override;
};

// Whether the widget is the label that shows its message box's text.
bool IsMessageText(QWidget* widget);
