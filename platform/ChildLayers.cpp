#include "platform/ChildLayers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>

namespace {

// The controls whose top layer is hidden, waiting to be shown.
std::vector<ChildLayers*>& Pending()
{
    static std::vector<ChildLayers*> pending;
    return pending;
}

} // namespace

ChildLayers::ChildLayers(QWidget* peer) : peer_(peer)
{
    peer_->installEventFilter(this);
}

ChildLayers::~ChildLayers()
{
    StopWaiting();
}

QWidget* ChildLayers::MakeCover(QWidget* parent) const
{
    auto* cover = new QWidget(parent);
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    cover->setAttribute(Qt::WA_NoSystemBackground);
    cover->setGeometry(peer_->rect());
    return cover;
}

QWidget* ChildLayers::PlaceForNewChild()
{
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
    if (open_ && !groups_.empty()) {
        Layer& top = groups_.back().layers.back();
        if (top.widget == open_ && top.children < LayerSize)
            return top;
    }
    ShowOpenLayer();
    if (groups_.empty() || static_cast<int>(groups_.back().layers.size()) == GroupSize) {
        QWidget* group = MakeCover(peer_);
        group->show();
        groups_.push_back({group, {}});
    }
    Group& group = groups_.back();
    group.layers.push_back({MakeCover(group.widget)});
    open_ = group.layers.back().widget;
    auto& pending = Pending();
    if (pending.empty())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &ChildLayers::ShowPending, Qt::QueuedConnection);
    pending.push_back(this);
    return group.layers.back();
}

void ChildLayers::ShowOpenLayer()
{
    if (QWidget* layer = open_) {
        StopWaiting();
        layer->show();
    }
}

void ChildLayers::StopWaiting()
{
    open_ = nullptr;
    auto& pending = Pending();
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
}

void ChildLayers::ShowPending()
{
    while (!Pending().empty())
        Pending().back()->ShowOpenLayer();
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
            if (layer->widget == open_)
                StopWaiting();
            delete layer->widget;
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
