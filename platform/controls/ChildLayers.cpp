#include "platform/controls/ChildLayers.h"

#include "platform/controls/LayerWidget.h"

#include <QEvent>
#include <QWidget>

#include <iterator>

ChildLayers::ChildLayers(QWidget* peer) : peer_(peer), pending_(peer)
{
    peer_->installEventFilter(this);
}

LayerWidget* ChildLayers::MakeLayer(QWidget* parent) const
{
    auto* layer = new LayerWidget(parent);
    layer->setGeometry(peer_->rect());
    return layer;
}

QWidget* ChildLayers::PlaceForNewChild()
{
    if (groups_.empty() && direct_ < DirectChildren && !peer_->isVisible()) {
        ++direct_;
        return peer_;
    }
    Layer& layer = OpenLayer();
    ++layer.children;
    return layer.widget;
}

ChildLayers::Layer& ChildLayers::OpenLayer()
{
    if (!groups_.empty()) {
        Layer& top = groups_.back().layers.back();
        if (top.children < LayerSize && pending_.TakesChildren(top.widget))
            return top;
    }
    // The full layer is shown now, held back or not: what its children cost to appear is spent
    // while they are made, not all at the end of long work.
    pending_.ShowHidden();
    if (groups_.empty() || static_cast<int>(groups_.back().layers.size()) == LayersPerGroup) {
        LayerWidget* group = MakeLayer(peer_);
        pending_.Show(group);
        groups_.push_back({group, {}});
    }
    Group& group = groups_.back();
    group.layers.push_back({MakeLayer(group.widget)});
    pending_.AddHidden(group.layers.back().widget);
    return group.layers.back();
}

void ChildLayers::ChildGone(QWidget* place)
{
    if (place == peer_) {
        --direct_;
        return;
    }
    // Children mostly go from the top, so search from there.
    for (auto group = groups_.rbegin(); group != groups_.rend(); ++group) {
        if (group->widget != place->parentWidget())
            continue;
        auto& layers = group->layers;
        for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
            if (layer->widget != place)
                continue;
            if (--layer->children > 0)
                return;
            // Copied out first: where the element's first member was passed by reference to an
            // inlined std::erase, GCC 14 took that 8-byte member for the object that the erase
            // below writes to, and warned of an overflow.
            LayerWidget* const gone = layer->widget;
            pending_.Forget(gone);
            delete gone;
            layers.erase(std::next(layer).base());
            break;
        }
        if (layers.empty()) {
            delete group->widget;
            groups_.erase(std::next(group).base());
        }
        return;
    }
}

bool ChildLayers::RepaintedWithLayer(const QWidget* child)
{
    return LayerWidget::RepaintsChild(child);
}

bool ChildLayers::IsLayer(const QObject* object)
{
    return LayerWidget::Is(object);
}

bool ChildLayers::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == peer_ && event->type() == QEvent::Resize) {
        for (const Group& group : groups_) {
            group.widget->setGeometry(peer_->rect());
            for (const Layer& layer : group.layers)
                layer.widget->setGeometry(peer_->rect());
        }
    }
    return false;
}
