#include "platform/controls/LayerWidget.h"

#include <QEvent>

LayerWidget::LayerWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void LayerWidget::RepaintChildren()
{
    repaint = Repaint::None;
    update(childrenRegion());
}

bool LayerWidget::RepaintsChild(const QWidget* child)
{
    const auto* layer = dynamic_cast<const LayerWidget*>(child->parentWidget());
    return layer && layer->repaint != Repaint::None;
}

bool LayerWidget::Is(const QObject* object)
{
    return dynamic_cast<const LayerWidget*>(object) != nullptr;
}

bool LayerWidget::event(QEvent* e)
{
    // Relies on Qt: a widget that appears asks for its whole repaint by a posted UpdateLater event,
    // which may be answered by a smaller repaint, or later; checked on 6.4, 6.8, 6.11. Pinned by
    // ChildLayersTest.ARowThatAppearsRepaintsNoChildBesideIt.
    if (e->type() == QEvent::UpdateLater && repaint != Repaint::None) {
        if (repaint == Repaint::OnRequest)
            RepaintChildren();
        else
            repaint = Repaint::RequestHeld;
        return true;
    }
    return QWidget::event(e);
}
