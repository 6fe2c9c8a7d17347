#pragma once
// Where the Qt peers of a windowed control's children stand.
//
// Qt paints overlapping sibling widgets by a recursion one call deep per sibling, and for each
// widget that appears it walks that widget's siblings (the widget under the pointer for the
// synthetic enter and leave, the opaque siblings above it). A window of tens of thousands of
// child widgets would overflow the stack when painted and slow down with every child. So only
// the first children made while the peer is hidden (a form's design) stand on the peer itself;
// the others go into layers: widgets of the peer's size that draw nothing and are transparent
// to the mouse (the form's router decides every delivery anyway), each holding at most
// LayerSize children, gathered into groups of at most GroupSize layers, all in the children's
// stacking order. A child made later still lies above every child made before it.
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

#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;

class ChildLayers final : public QObject {
public:
    // Children on the peer itself, made while it was hidden, before layers begin.
    static constexpr int DirectChildren = 64;
    static constexpr int LayerSize = 256;
    static constexpr int GroupSize = 256;

    explicit ChildLayers(QWidget* peer);
    ~ChildLayers() override;
    ChildLayers(const ChildLayers&) = delete;
    ChildLayers& operator=(const ChildLayers&) = delete;

    // The widget in which to make the peer of a new child: one that lies above every child
    // placed before.
    QWidget* PlaceForNewChild();
    // A child's peer that stood in this place (its parent widget) has been destroyed.
    void ChildGone(QWidget* place);

    // Shows every layer that is still hidden, of every control, and makes the repaints held back.
    static void ShowPending();
    // The same, and what is to be repainted is repainted before it returns: at the end of long
    // work, while its progress box still stands, so that nothing of it is left for afterwards.
    static void ShowPendingNow();

    // Whether the child's peer appeared with its layer, which has yet to be repainted whole: the
    // repaint that Qt asks for the child as it appears is then part of the layer's. Asked for
    // each child, Qt would weigh each against every layer above it.
    static bool RepaintedWithLayer(const QWidget* child);

    // Whether the object is a layer or a group of them: a widget of no control's, which
    // assistive technology has nothing to read of.
    static bool IsLayer(const QObject* object);

    // Holds the layers that are not full back, and the repaints of those shown, while it lives.
    class HoldBack {
    public:
        HoldBack();
        ~HoldBack();
        HoldBack(const HoldBack&) = delete;
        HoldBack& operator=(const HoldBack&) = delete;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Layer {
        QWidget* widget;
        int children = 0;
    };
    struct Group {
        QWidget* widget;
        std::vector<Layer> layers;
    };

    // Shows the hidden layers of every control; now, their repaint is made before it returns.
    static void ShowAllPending(bool repaintNow);
    Layer& OpenLayer();
    // Shows the hidden layers; with their repaint held, it waits for the next ShowPending.
    void ShowHidden(bool holdRepaint);
    void Show(QWidget* cover, bool holdRepaint);
    void RepaintHeld();
    void RepaintHeldNow();
    void Wait();
    void StopWaitingIfDone();
    void StopWaiting();
    QWidget* MakeCover(QWidget* parent) const;

    QWidget* peer_;
    int direct_ = 0;
    std::vector<Group> groups_;
    // The layers still hidden, lowest first; the last of them is the top layer, which takes
    // children until it is full.
    std::vector<QPointer<QWidget>> hidden_;
    // The layers shown while repaints were held back, whose repaint has yet to be made.
    std::vector<QPointer<QWidget>> held_;
    // Whether this control is among those with layers hidden or repaints held.
    bool waiting_ = false;
};
