/*
 * Spreads the child widgets of one control over transparent layers, which are bundled into groups
 * on the control's own widget, the peer. PlaceForNewChild names the parent for a new child, and
 * the caller hands that same widget to ChildGone when the child goes. New layers start hidden and
 * collect children; they are shown when the next layer is needed or when the event loop runs,
 * unless a HoldBack delays it. The list of waiting controls and the count of holds are shared by
 * all ChildLayers objects.
 */
#include "platform/ChildLayers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>

namespace {

// A layer: full size, transparent, drawing nothing. As it appears, Qt posts a request to repaint
// each child that appears with it, and then one to repaint the whole layer, which covers them.
class LayerWidget final : public QWidget {
public:
    explicit LayerWidget(QWidget* parent) : QWidget(parent) {}

    // Shown, and its own request to be repainted whole not yet handled.
    bool awaitingRepaint = false;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::UpdateLater)
            awaitingRepaint = false;
        return QWidget::event(e);
    }
};

// The controls with layers still hidden, waiting to be shown.
std::vector<ChildLayers*>& Pending()
{
    // A control is in here once at most, and just while its hidden_ has entries: OpenLayer adds it
    // with the first, StopWaiting takes it out.
    static std::vector<ChildLayers*> pending;
    return pending;
}

int holds = 0;

void ShowPendingWhenTheEventLoopRuns()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            // With a hold in force the request lapses; the last HoldBack to go posts a new one.
            if (holds == 0)
                ChildLayers::ShowPending();
        },
        Qt::QueuedConnection);
}

} // namespace

ChildLayers::ChildLayers(QWidget* peer) : peer_(peer)
{
    peer_->installEventFilter(this);
}

ChildLayers::~ChildLayers()
{
    // Leaves the shared list, or ShowPending would call an object that is gone. The covers belong
    // to the peer as their Qt parent.
    StopWaiting();
}

QWidget* ChildLayers::MakeCover(QWidget* parent) const
{
    auto* cover = new LayerWidget(parent);
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    cover->setAttribute(Qt::WA_NoSystemBackground);
    // Covers lie exactly over the peer, so a child has the same coordinates in a layer as directly
    // on it. eventFilter keeps this true when the peer is resized.
    cover->setGeometry(peer_->rect());
    return cover;
}

QWidget* ChildLayers::PlaceForNewChild()
{
    // Once there is a group, nothing more goes directly on the peer, even if direct children have
    // gone since. Such a child would lie above the groups, and later ones put into a layer would
    // end up beneath it.
    if (groups_.empty() && direct_ < DirectChildren) {
        ++direct_;
        return peer_;
    }
    Layer& layer = OpenLayer();
    ++layer.children;
    return layer.widget;
}

ChildLayers::Layer& ChildLayers::OpenLayer()
{
    if (!hidden_.empty() && !groups_.empty()) {
        Layer& top = groups_.back().layers.back();
        // Only the topmost layer takes children, and only while hidden. Room in lower layers stays
        // unused, which keeps newer children above older ones.
        if (top.widget == hidden_.back() && top.children < LayerSize)
            return top;
    }
    // Under a hold, full layers stay in hidden_ and are shown together later.
    if (holds == 0)
        ShowHidden();
    if (groups_.empty() || static_cast<int>(groups_.back().layers.size()) == GroupSize) {
        QWidget* group = MakeCover(peer_);
        // The group can be visible at once, as it is empty; a layer shown inside a hidden group
        // would not appear.
        group->show();
        groups_.push_back({group, {}});
    }
    Group& group = groups_.back();
    group.layers.push_back({MakeCover(group.widget)});
    if (hidden_.empty()) {
        auto& pending = Pending();
        if (pending.empty())
            ShowPendingWhenTheEventLoopRuns();
        pending.push_back(this);
    }
    hidden_.push_back(group.layers.back().widget);
    return group.layers.back();
}

void ChildLayers::ShowHidden()
{
    // Emptied before anything is shown, so that a layer opened meanwhile starts a new list instead
    // of changing the one being walked.
    const auto layers = std::move(hidden_);
    StopWaiting();
    for (QWidget* layer : layers) {
        if (layer) {
            static_cast<LayerWidget*>(layer)->awaitingRepaint = true;
            layer->show();
        }
    }
}

void ChildLayers::StopWaiting()
{
    hidden_.clear();
    auto& pending = Pending();
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
}

void ChildLayers::ShowPending()
{
    // Ends because ShowHidden takes its control out of the list.
    while (!Pending().empty())
        Pending().back()->ShowHidden();
}

ChildLayers::HoldBack::HoldBack()
{
    ++holds;
}

ChildLayers::HoldBack::~HoldBack()
{
    if (--holds == 0 && !Pending().empty())
        ShowPendingWhenTheEventLoopRuns();
}

// True from the moment ShowHidden shows the layer until the layer's own repaint request arrives;
// during that time a separate repaint of the child is covered. Always false for a direct child of
// the peer.
bool ChildLayers::RepaintedWithLayer(const QWidget* child)
{
    const auto* layer = dynamic_cast<const LayerWidget*>(child->parentWidget());
    return layer && layer->awaitingRepaint;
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
            if (auto it = std::find(hidden_.begin(), hidden_.end(), layer->widget); it != hidden_.end()) {
                hidden_.erase(it);
                if (hidden_.empty())
                    StopWaiting();
            }
            // The last child must have left by now, as deleting a widget deletes its children.
            delete layer->widget;
            layers.erase(std::next(layer).base());
            break;
        }
        // OpenLayer reads the last layer of the last group unasked, so no group may stay without
        // layers.
        if (layers.empty()) {
            delete group->widget;
            groups_.erase(std::next(group).base());
        }
        return;
    }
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
