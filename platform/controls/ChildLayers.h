#pragma once
// Where the Qt peers of a windowed control's children stand.
//
// Qt paints overlapping sibling widgets by a recursion one call deep per sibling, and for each
// widget that appears it walks that widget's siblings (the widget under the pointer for the
// synthetic enter and leave, the opaque siblings above it). A window of tens of thousands of
// child widgets would overflow the stack when painted and slow down with every child. So only
// the first children made while the peer is hidden (a form's design) stand on the peer itself;
// the others go into layers (LayerWidget.h), each holding at most LayerSize children, gathered
// into groups of at most LayersPerGroup layers, all in the children's stacking order. A child
// made later still lies above every child made before it. When the layers appear and are
// repainted is PendingLayers' job; its entry points are named here too, for the rooms above.

#include "platform/controls/PendingLayers.h"

#include <QObject>

#include <vector>

class LayerWidget;
class QWidget;

class ChildLayers final : public QObject {
public:
    // Children on the peer itself, made while it was hidden, before layers begin.
    static constexpr int DirectChildren = 64;
    // Children in one layer.
    static constexpr int LayerSize = 256;
    // Layers in one group.
    static constexpr int LayersPerGroup = 256;

    explicit ChildLayers(QWidget* peer);
    ChildLayers(const ChildLayers&) = delete;
    ChildLayers& operator=(const ChildLayers&) = delete;

    // The widget in which to make the peer of a new child: one that lies above every child
    // placed before.
    QWidget* PlaceForNewChild();
    // A child's peer that stood in this place (its parent widget) has been destroyed.
    void ChildGone(QWidget* place);

    // Shows every layer that is still hidden, of every control, and makes the repaints held back.
    static void ShowPending() { PendingLayers::ShowPending(); }
    // The same, and what is to be repainted is repainted before it returns: at the end of long
    // work, while its progress box still stands, so that nothing of it is left for afterwards.
    static void ShowPendingNow() { PendingLayers::ShowPendingNow(); }
    // Holds the layers that are not full back, and the repaints of those shown, while it lives.
    using HoldBack = PendingLayers::HoldBack;

    // Whether the child's peer appeared with its layer, which has yet to be repainted whole: the
    // repaint that Qt asks for the child as it appears is then part of the layer's. Asked for
    // each child, Qt would weigh each against every layer above it.
    static bool RepaintedWithLayer(const QWidget* child);

    // Whether the object is a layer or a group of them: a widget of no control's, which
    // assistive technology has nothing to read of.
    static bool IsLayer(const QObject* object);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Layer {
        LayerWidget* widget;
        int children = 0;
    };
    struct Group {
        LayerWidget* widget;
        std::vector<Layer> layers;
    };

    Layer& OpenLayer();
    LayerWidget* MakeLayer(QWidget* parent) const;

    QWidget* peer_;
    int direct_ = 0;
    std::vector<Group> groups_;
    PendingLayers pending_;
};
