#pragma once
// A control: a component with a place on a parent window. It keeps every property as plain
// data; a windowed control also mirrors them into its Qt peer while it has one.

#include "platform/controls/Font.h"
#include "platform/core/Badge.h"
#include "platform/core/Component.h"
#include "platform/core/Inherited.h"

#include <QPointF>
#include <QRect>
#include <QTransform>

#include <string>
#include <utility>

class QPainter;
class TWinControl;

class TSizeConstraints {
public:
    int MaxHeight = 0;
    int MaxWidth = 0;
    int MinHeight = 0;
    int MinWidth = 0;
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    std::string ClassName() const override { return "TControl"; }
    void SetName(const std::string& value) override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* value);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    // Setting the bounds it already has does nothing.
    void SetBounds(int left, int top, int width, int height);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string value);

    // The control's font. While ParentFont is on it follows the parent's font; changing any of
    // it turns ParentFont off.
    TFont& Font() { return font_.Value(); }
    const TFont& Font() const { return font_.Value(); }
    bool ParentFont() const { return font_.FromParent(); }
    void SetParentFont(bool value);

    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor value);

    const std::string& Hint() const { return hint_; }
    void SetHint(std::string value) { hint_ = std::move(value); }
    bool ShowHint() const { return showHint_.Value(); }
    void SetShowHint(bool value);
    bool ParentShowHint() const { return showHint_.FromParent(); }
    void SetParentShowHint(bool value);

    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int value) { helpContext_ = value; }
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors value) { anchors_ = value; }
    TBiDiMode BiDiMode() const { return biDiMode_.Value(); }
    void SetBiDiMode(TBiDiMode value);
    bool ParentBiDiMode() const { return biDiMode_.FromParent(); }
    void SetParentBiDiMode(bool value);
    TSizeConstraints& Constraints() { return constraints_; }
    const TSizeConstraints& Constraints() const { return constraints_; }
    TCursor DragCursor() const { return dragCursor_; }
    void SetDragCursor(TCursor value) { dragCursor_ = value; }
    TDragKind DragKind() const { return dragKind_; }
    void SetDragKind(TDragKind value) { dragKind_ = value; }
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode value) { dragMode_ = value; }
    bool IsControl() const { return isControl_; }
    void SetIsControl(bool value) { isControl_ = value; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    // Visible itself and every parent up to a shown form.
    virtual bool Showing() const;
    // This control is the ancestor or lies somewhere below it.
    bool IsWithin(const TControl* ancestor) const;

    // The topmost windowed control at a point of the parent's client area: this control or one
    // of its children. A control without a window of its own never takes mouse input itself.
    virtual TWinControl* WindowedControlAt(QPointF) { return nullptr; }
    // Draws the control on its parent's surface; a windowed control draws in its own peer.
    // Draws within the painter's clip, which the parent may have narrowed.
    virtual void Paint(QPainter&) const {}
    // The device pixels of the parent's surface that Paint covers wholly with opaque colour,
    // drawn through a painter of that device transform: the parent draws nothing beneath them.
    // None, unless the control knows better.
    virtual QRect OpaqueArea(const QTransform&) const { return {}; }
    // The parent's client area changed size.
    virtual void ParentResized() {}

    // Events. The platform calls each through its failure boundary.
    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    // Kept so that a saved component can clear them; nothing in this library raises them.
    TNotifyEvent OnContextPopup, OnDragDrop, OnDragOver, OnEndDock, OnEndDrag, OnEnter, OnExit,
        OnKeyDown, OnKeyPress, OnKeyUp, OnStartDock, OnStartDrag;

    // Called by the form's mouse router: each raises its event through the failure boundary,
    // and whatever its handler made appears at once.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void Click();

    // What only the windowed parent tells its children: a setting they inherit changed, its
    // peer was made, its peer is about to go. A windowed control makes or drops its own peer
    // along with the parent's; a control without a window of its own has none.
    void FollowParent(Badge<TWinControl>) { FollowParent(); }
    virtual void ParentPeerCreated(Badge<TWinControl>) {}
    virtual void ParentPeerDestroying(Badge<TWinControl>) {}

protected:
    enum class Change { Bounds, Caption, Font, Cursor, Visible, Enabled };
    // Told after a property changed, so that a peer or the parent's surface can follow.
    virtual void Changed(Change what);
    // Takes from the parent every setting whose Parent* flag is on, and tells the children
    // of what that changed.
    void FollowParent();
    // One of the settings that children inherit changed: each child follows it. A control
    // without children has no one to tell.
    virtual void PassSettingsToChildren() {}
    // The parent took this control in or lets it go. A windowed control takes its place in the
    // parent's tab order; a control without a window of its own has none.
    virtual void EnterTabOrder(TWinControl&) {}
    virtual void LeaveTabOrder(TWinControl&) {}

private:
    void FontChanged();

    TWinControl* parent_ = nullptr;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string caption_;
    TInherited<TFont> font_;
    TCursor cursor_ = crDefault;
    std::string hint_;
    TInherited<bool> showHint_{false};
    int helpContext_ = 0;
    TAnchors anchors_ = akLeft | akTop;
    TInherited<TBiDiMode> biDiMode_{TBiDiMode::bdLeftToRight};
    TSizeConstraints constraints_;
    TCursor dragCursor_ = crDrag;
    TDragKind dragKind_ = TDragKind::dkDrag;
    TDragMode dragMode_ = TDragMode::dmManual;
    bool isControl_ = false;
    bool enabled_ = true;
    bool visible_ = true;
};
