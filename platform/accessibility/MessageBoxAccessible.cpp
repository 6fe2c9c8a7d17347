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
