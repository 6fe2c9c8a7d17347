#include "platform/accessibility/MessageBoxAccessible.h"

#include <QLabel>
#include <QMessageBox>

QString AlertAccessible::text(QAccessible::Text t) const
{
    // Qt 6.11 names a window by its title only once it is shown.
    if (t == QAccessible::Name)
        return widget()->windowTitle();
    if (t == QAccessible::Description)
        return static_cast<const QMessageBox*>(widget())->text();
    return QAccessibleWidget::text(t);
}

QAccessible::Role AlertAccessible::role() const
{
    // Relies on Qt: its AT-SPI bridge tells a change of the active state as a window's
    // activation or deactivation only for an object of the Window role, and asks the role and
    // the state as it does; checked on 6.4, 6.8, 6.11. Pinned by
    // AccessibleMessageBox.TellsItIsNoActiveWindowAheadOfItsAlert and EndToEnd.Orca.
    return tellingNotActive_ ? QAccessible::Window : QAccessible::AlertMessage;
}

void AlertAccessible::TellNotActive(void (*handOn)(QAccessibleEvent*))
{
    QAccessible::State changed;
    changed.active = true;
    QAccessibleStateChangeEvent event(widget(), changed);
    tellingNotActive_ = true;
    handOn(&event);
    tellingNotActive_ = false;
}

void TellMessageBoxNotYetActive(QAccessibleEvent& event, void (*handOn)(QAccessibleEvent*))
{
    auto* box = qobject_cast<QMessageBox*>(event.object());
    if (event.type() != QAccessible::Alert || !box || box->isActiveWindow())
        return;
    if (auto* alert = dynamic_cast<AlertAccessible*>(QAccessible::queryAccessibleInterface(box)))
        alert->TellNotActive(handOn);
}

MessageLabelAccessible::MessageLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

QString MessageLabelAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return static_cast<const QLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
}

QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> MessageLabelAccessible::relations(
    QAccessible::Relation match) const
{
    auto relations = QAccessibleWidget::relations(match);
    if (match & QAccessible::Labelled)
        if (QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(widget()->window()))
            relations.append({alert, QAccessible::Labelled});
    return relations;
}

bool IsMessageText(QWidget* widget)
{
    const auto* label = qobject_cast<QLabel*>(widget);
    const auto* box = label ? qobject_cast<QMessageBox*>(label->window()) : nullptr;
    return box && label->text() == box->text();
}
