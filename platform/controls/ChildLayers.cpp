#include "platform/controls/ChildLayers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

int holds = 0;

// A layer: full size, transparent, drawing nothing. As it appears, Qt posts a request to repaint
// each child that appears with it, and then one to repaint the whole layer, which covers them.
// Since the layer itself draws nothing, only where its children stand is repainted: all of the
// window would draw again every child of every layer below, though only a row of new ones came.
// A layer shown while long work holds repaints back keeps its request until the work can spare
// the repaint; its children's requests are covered by it all the same.
class LayerWidget final : public QWidget {
public:
    explicit LayerWidget(QWidget* parent) : QWidget(parent) {}

    // What is owed of the repaint that Qt asks for as the layer appears.
    enum class Repaint {
        // Nothing: Qt's requests are handled as usual.
        None,
        // Shown; its request, when it comes, repaints where its children stand.
        OnRequest,
        // Shown while long work holds repaints back; its request, when it comes, is to wait.
        HoldRequest,
        // Its request has come and waits.
        RequestHeld,
    };
    Repaint repaint = Repaint::None;

    // Repaints where its children stand.
    void RepaintChildren()
    {
        repaint = Repaint::None;
        update(childrenRegion());
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::UpdateLater && repaint != Repaint::None) {
            if (repaint == Repaint::OnRequest)
                RepaintChildren();
            else
                repaint = Repaint::RequestHeld;
            return true;
        }
        return QWidget::event(e);
    }
};

// The controls with layers still hidden or repaints held back. Never destroyed, so that a control
// destroyed while the program ends through exit() does not reach a list that is already gone.
std::vector<ChildLayers*>& Pending()
{
    static auto* pending = new std::vector<ChildLayers*>;
    return *pending;
}

void ShowPendingWhenTheEventLoopRuns()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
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
    StopWaiting();
}

QWidget* ChildLayers::MakeCover(QWidget* parent) const
{
    auto* cover = new LayerWidget(parent);
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    cover->setAttribute(Qt::WA_NoSystemBackground);
    cover->setGeometry(peer_->rect());
    return cover;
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
    if (!hidden_.empty() && !groups_.empty()) {
        Layer& top = groups_.back().layers.back();
        if (top.widget == hidden_.back() && top.children < LayerSize)
            return top;
    }
    // The full layer is shown now, held back or not: what its children cost to appear is spent
    // while they are made, not all at the end of long work.
    const bool holdRepaint = holds > 0;
    ShowHidden(holdRepaint);
    if (groups_.empty() || static_cast<int>(groups_.back().layers.size()) == GroupSize) {
        QWidget* group = MakeCover(peer_);
        Show(group, holdRepaint);
        groups_.push_back({group, {}});
    }
    Group& group = groups_.back();
    group.layers.push_back({MakeCover(group.widget)});
    hidden_.push_back(group.layers.back().widget);
    Wait();
    return group.layers.back();
}

void ChildLayers::ShowHidden(bool holdRepaint)
{
    for (const QPointer<QWidget>& layer : std::exchange(hidden_, {}))
        if (layer)
            Show(layer, holdRepaint);
    StopWaitingIfDone();
}

void ChildLayers::Show(QWidget* cover, bool holdRepaint)
{
    auto* layer = static_cast<LayerWidget*>(cover);
    layer->repaint = holdRepaint ? LayerWidget::Repaint::HoldRequest : LayerWidget::Repaint::OnRequest;
    layer->show();
    if (holdRepaint) {
        held_.push_back(layer);
        Wait();
    }
}

void ChildLayers::RepaintHeld()
{
    for (const QPointer<QWidget>& cover : std::exchange(held_, {})) {
        auto* layer = static_cast<LayerWidget*>(cover.data());
        if (!layer)
            continue;
        // A request still to come repaints its layer when it comes.
        if (layer->repaint == LayerWidget::Repaint::RequestHeld)
            layer->RepaintChildren();
        else if (layer->repaint == LayerWidget::Repaint::HoldRequest)
            layer->repaint = LayerWidget::Repaint::OnRequest;
    }
    StopWaitingIfDone();
}

void ChildLayers::RepaintHeldNow()
{
    bool any = false;
    for (const QPointer<QWidget>& cover : std::exchange(held_, {})) {
        // A request still to come asks for nothing more: the repaint below is its.
        if (auto* layer = static_cast<LayerWidget*>(cover.data())) {
            layer->repaint = LayerWidget::Repaint::HoldRequest;
            any = true;
        }
    }
    // The layers are as large as the peer and draw nothing: one repaint of the peer is theirs.
    if (any)
        peer_->repaint();
    StopWaitingIfDone();
}

void ChildLayers::Wait()
{
    if (waiting_)
        return;
    auto& pending = Pending();
    if (pending.empty())
        ShowPendingWhenTheEventLoopRuns();
    pending.push_back(this);
    waiting_ = true;
}

void ChildLayers::StopWaitingIfDone()
{
    if (hidden_.empty() && held_.empty())
        StopWaiting();
}

void ChildLayers::StopWaiting()
{
    hidden_.clear();
    held_.clear();
    if (!waiting_)
        return;
    auto& pending = Pending();
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
    waiting_ = false;
}

void ChildLayers::ShowPending()
{
    ShowAllPending(false);
}

void ChildLayers::ShowPendingNow()
{
    ShowAllPending(true);
}

void ChildLayers::ShowAllPending(bool repaintNow)
{
    while (!Pending().empty()) {
        ChildLayers* control = Pending().back();
        control->ShowHidden(repaintNow);
        if (repaintNow)
            control->RepaintHeldNow();
        else
            control->RepaintHeld();
    }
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

bool ChildLayers::RepaintedWithLayer(const QWidget* child)
{
    const auto* layer = dynamic_cast<const LayerWidget*>(child->parentWidget());
    return layer && layer->repaint != LayerWidget::Repaint::None;
}

bool ChildLayers::IsLayer(const QObject* object)
{
    return dynamic_cast<const LayerWidget*>(object) != nullptr;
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
            std::erase(hidden_, layer->widget);
            std::erase(held_, layer->widget);
            StopWaitingIfDone();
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
