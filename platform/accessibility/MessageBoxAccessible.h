#pragma once
// A message box, the failure display's: an alert, named by its caption, that says its text; and
// the label that shows the text, told as the alert's label.

#include <QAccessibleWidget>

class QLabel;

class AlertAccessible final : public QAccessibleWidget {
public:
    explicit AlertAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text t) const override;
};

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
