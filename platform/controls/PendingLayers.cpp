#include "platform/controls/PendingLayers.h"

#include "platform/controls/LayerWidget.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

int holds = 0;

// The controls with layers still hidden or repaints held back. Never destroyed, so that a control
// destroyed while the program ends through exit() does not reach a list that is already gone.
std::vector<PendingLayers*>& Pending()
{
    static auto* pending = new std::vector<PendingLayers*>;
    return *pending;
}

void ShowPendingWhenTheEventLoopRuns()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            if (holds == 0)
                PendingLayers::ShowPending();
        },
        Qt::QueuedConnection);
}

} // namespace

PendingLayers::PendingLayers(QWidget* peer) : peer_(peer) {}

PendingLayers::~PendingLayers()
{
    StopWaiting();
}

void PendingLayers::AddHidden(LayerWidget* layer)
{
    hidden_.emplace_back(layer);
    Wait();
}

bool PendingLayers::TakesChildren(const QWidget* layer) const
{
    return !hidden_.empty() && hidden_.back() == layer;
}

void PendingLayers::ShowHidden()
{
    ShowHidden(holds > 0);
}

void PendingLayers::Show(LayerWidget* layer)
{
    Show(layer, holds > 0);
}

void PendingLayers::Forget(const QWidget* layer)
{
    std::erase(hidden_, layer);
    std::erase(held_, layer);
    StopWaitingIfDone();
}

void PendingLayers::ShowHidden(bool holdRepaint)
{
    for (const QPointer<LayerWidget>& layer : std::exchange(hidden_, {}))
        if (layer)
            Show(layer, holdRepaint);
    StopWaitingIfDone();
}

void PendingLayers::Show(LayerWidget* layer, bool holdRepaint)
{
    layer->repaint = holdRepaint ? LayerWidget::Repaint::HoldRequest : LayerWidget::Repaint::OnRequest;
    layer->show();
    if (holdRepaint) {
        held_.emplace_back(layer);
        Wait();
    }
}

void PendingLayers::RepaintHeld()
{
    for (const QPointer<LayerWidget>& layer : std::exchange(held_, {})) {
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

void PendingLayers::RepaintHeldNow()
{
    bool any = false;
    for (const QPointer<LayerWidget>& layer : std::exchange(held_, {})) {
        // A request still to come asks for nothing more: the repaint below is its.
        if (layer) {
            layer->repaint = LayerWidget::Repaint::HoldRequest;
            any = true;
        }
    }
    // The layers are as large as the peer and draw nothing: one repaint of the peer is theirs.
    if (any)
        peer_->repaint();
    StopWaitingIfDone();
}

void PendingLayers::Wait()
{
    if (waiting_)
        return;
    auto& pending = Pending();
    if (pending.empty())
        ShowPendingWhenTheEventLoopRuns();
    pending.push_back(this);
    waiting_ = true;
}

void PendingLayers::StopWaitingIfDone()
{
    if (hidden_.empty() && held_.empty())
        StopWaiting();
}

void PendingLayers::StopWaiting()
{
    hidden_.clear();
    held_.clear();
    if (!waiting_)
        return;
    std::erase(Pending(), this);
    waiting_ = false;
}

void PendingLayers::ShowPending()
{
    ShowAllPending(false);
}

void PendingLayers::ShowPendingNow()
{
    ShowAllPending(true);
}

void PendingLayers::ShowAllPending(bool repaintNow)
{
    while (!Pending().empty()) {
        PendingLayers* control = Pending().back();
        control->ShowHidden(repaintNow);
        if (repaintNow)
            control->RepaintHeldNow();
        else
            control->RepaintHeld();
    }
}

PendingLayers::HoldBack::HoldBack()
{
    ++holds;
}

PendingLayers::HoldBack::~HoldBack()
{
    if (--holds == 0 && !Pending().empty())
        ShowPendingWhenTheEventLoopRuns();
}
