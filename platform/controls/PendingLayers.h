#pragma once
// When the layers of a control's children appear and are repainted (where the children stand is
// ChildLayers' job).
//
// A new layer stays hidden while children go into it, and is shown once: when it is full, when
// the handler that made them returns, or when the event loop next runs. Showing a widget under
// the pointer costs Qt a round trip to the X server; children shown with their layer cost none.
// So no child of a shown peer stands on the peer itself, where each would appear on its own: a
// command that makes twenty tiles waits for the server once, not twenty times.
// While long work holds them back, a full layer is still shown at once, so that what showing
// costs for each child is spent as the work goes rather than all at its end; but its repaint,
// which draws every child beneath it, waits until the work can spare it, and the event loop
// shows no layer that is not full.

#include <QPointer>

#include <vector>

class LayerWidget;
class QWidget;

class PendingLayers final {
public:
    // The layers of the given peer's children.
    explicit PendingLayers(QWidget* peer);
    ~PendingLayers();
    PendingLayers(const PendingLayers&) = delete;
    PendingLayers& operator=(const PendingLayers&) = delete;

    // A new layer, hidden until it is full or the work that fills it is done.
    void AddHidden(LayerWidget* layer);
    // Whether the layer is the last one added and still hidden: the one that takes new children.
    bool TakesChildren(const QWidget* layer) const;
    // Shows every hidden layer of this control at once (their repaint held while work holds it).
    void ShowHidden();
    // Shows a layer now, with its repaint held while work holds it.
    void Show(LayerWidget* layer);
    // The layer is about to be destroyed.
    void Forget(const QWidget* layer);

    // Shows every layer that is still hidden, of every control, and makes the repaints held back.
    static void ShowPending();
    // The same, and what is to be repainted is repainted before it returns.
    static void ShowPendingNow();

    // Holds the layers that are not full back, and the repaints of those shown, while it lives.
    class HoldBack {
    public:
        HoldBack();
        ~HoldBack();
        HoldBack(const HoldBack&) = delete;
        HoldBack& operator=(const HoldBack&) = delete;
    };

private:
    // Shows the hidden layers of every control; now, their repaint is made before it returns.
    static void ShowAllPending(bool repaintNow);
    // Shows the hidden layers; with their repaint held, it waits for the next ShowPending.
    void ShowHidden(bool holdRepaint);
    void Show(LayerWidget* layer, bool holdRepaint);
    void RepaintHeld();
    void RepaintHeldNow();
    void Wait();
    void StopWaitingIfDone();
    void StopWaiting();

    QWidget* peer_;
    // The layers still hidden, lowest first; the last of them is the top layer, which takes
    // children until it is full.
    std::vector<QPointer<LayerWidget>> hidden_;
    // The layers shown while repaints were held back, whose repaint has yet to be made.
    std::vector<QPointer<LayerWidget>> held_;
    // Whether this control is among those with layers hidden or repaints held.
    bool waiting_ = false;
};
