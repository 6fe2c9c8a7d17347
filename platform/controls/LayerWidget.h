#pragma once
// A layer: a widget of its parent's size that draws nothing and is transparent to the mouse, in
// which the peers of many of a control's children stand (see ChildLayers.h).
//
// As a layer appears, Qt posts a request to repaint each child that appears with it, and then
// one to repaint the whole layer, which covers them. Since the layer itself draws nothing, only
// where its children stand is repainted: all of the window would draw again every child of every
// layer below, though only a row of new ones came. A layer shown while long work holds repaints
// back keeps its request until the work can spare the repaint; its children's requests are
// covered by it all the same.

#include <QWidget>

class LayerWidget final : public QWidget {
public:
    explicit LayerWidget(QWidget* parent);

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
    void RepaintChildren();

    // Whether the child's peer appeared with its layer, which has yet to be repainted whole.
    static bool RepaintsChild(const QWidget* child);
    static bool Is(const QObject* object);

protected:
    bool event(QEvent* e) override;
};
