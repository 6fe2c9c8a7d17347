#pragma once
// A windowed control: a control with a Qt peer widget of its own, child controls and a tab
// order. Children lie in the order in which they got this parent (later ones above), and a
// child that gets this parent joins the end of its tab order. The peer is made only when the
// control gets a parent that is shown, and goes when the control is destroyed or leaves it.

#include "platform/controls/Control.h"
#include "platform/core/Badge.h"

#include <memory>
#include <vector>

class ChildLayers;
class QWidget;
class TFocusScope;

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    std::string ClassName() const override { return "TWinControl"; }

    void SetParent(TWinControl* value) override;

    // The size of the area that the children stand in: the whole control, or a form's client area.
    virtual int ClientWidth() const { return Width(); }
    virtual int ClientHeight() const { return Height(); }

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }

    // The place in the parent's tab order, or -1 without a parent. While loading, a new value
    // has no effect: a control joins its parent's tab order at the end when it gets it.
    int TabOrder() const { return tabIndex_; }
    void SetTabOrder(int value);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool value) { tabStop_ = value; }
    // The windowed children in tab order.
    const std::vector<TWinControl*>& TabList() const { return tabList_; }

    // Visible, enabled, on a shown form, and every parent likewise.
    bool CanFocus() const;
    bool Focused() const;
    // Gives this control the keyboard focus of its form.
    void SetFocus();
    // What holds this control's focus: the nearest parent that is a focus scope (its form).
    TFocusScope* FocusScope() const;
    // The focus scope that this control is itself, if it is one.
    virtual TFocusScope* OwnFocusScope() { return nullptr; }
    // The focus came to this control or left it; only its focus scope says so.
    void FocusChanged(Badge<TFocusScope>) { FocusChanged(); }

    QWidget* Peer() const { return peer_; }
    bool HandleAllocated() const { return peer_ != nullptr; }

    // What the form's routers ask of a windowed control, so that they never ask its class.
    // A left press gives it the mouse capture until the left button is released, and the
    // release over it clicks it (a push button).
    virtual bool CapturesOnLeftPress() const { return false; }
    // Enter clicks it; Space presses it and, released, clicks it (a push button).
    virtual bool ClicksOnKeys() const { return false; }
    // The pressed look, while it holds the mouse with the pointer over it, or holds Space.
    virtual void SetPressed(bool) {}

    // Itself or the topmost windowed child under the point, while it has a peer and shows.
    TWinControl* WindowedControlAt(QPointF pointInParent) override;

protected:
    // Makes the Qt widget that stands for this control, as a child of the parent's widget
    // (or a top-level widget when there is none).
    virtual QWidget* CreatePeerWidget(QWidget* parentWidget);
    // Pushes the control's data into its peer.
    virtual void UpdatePeer(Change what);
    void Changed(Change what) override;
    void PassSettingsToChildren() override;
    void EnterTabOrder(TWinControl& parent) override;
    void LeaveTabOrder(TWinControl& parent) override;
    void ParentPeerCreated(Badge<TWinControl>) override { CreatePeer(); }
    void ParentPeerDestroying(Badge<TWinControl>) override { DestroyPeer(); }
    // Makes the peer of this control and then those of its children, in stacking order.
    void CreatePeer();
    void DestroyPeer();
    // A windowed control below this one is leaving it (destroyed or reparented).
    virtual void DescendantLeaving(TWinControl* control);
    // The form's keyboard focus came to this control or left it.
    virtual void FocusChanged() {}

public:
    // A control takes this one as its parent or leaves it; only the control says so.
    void InsertControl(Badge<TControl>, TControl* control);
    void RemoveControl(Badge<TControl>, TControl* control);

private:
    // Brings the places that children hold in the tab list up to date over [from, to).
    void RenumberTabList(int from, int to);
    // The widget in which a new child's peer is made, above those of all children before it.
    QWidget* PlaceForChildPeer();
    // Gives the peer the font and its colour, inherited where they are what the peer would
    // inherit, and then those of the children, since what they inherit changed with them.
    void ApplyFont();
    void ApplyTextColour();

    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    // This control's place in its parent's tab list, kept so that asking costs nothing.
    int tabIndex_ = -1;
    bool tabStop_ = true;
    QWidget* peer_ = nullptr;
    // Where the peers of the children stand, from the first child's peer until the peer goes.
    std::unique_ptr<ChildLayers> childLayers_;
};
