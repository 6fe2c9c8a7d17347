#pragma once
// The push button. Made at the push button's own size of 75 by 25 pixels. Its peer is a
// QPushButton that draws it; input reaches it only through the form's mouse router and key
// handling, which give it the focus, the capture, the pressed look and the click.

#include "platform/controls/WinControl.h"

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);
    ~TButton() override;

    std::string ClassName() const override { return "TButton"; }

    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult value) { modalResult_ = value; }

    // The pressed look, as the routers set it while the button holds the mouse or Space.
    bool Pressed() const { return pressed_; }
    void SetPressed(bool value) override;

    bool CapturesOnLeftPress() const override { return true; }
    bool ClicksOnKeys() const override { return true; }

protected:
    QWidget* CreatePeerWidget(QWidget* parentWidget) override;
    void UpdatePeer(Change what) override;
    void FocusChanged() override;

private:
    void UpdateLook();

    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = 0;
    bool pressed_ = false;
};
