#pragma once
// A form: a top-level window built from its design. Its peer (TFormWidget) is made with the
// form but shown only by Show. It paints its own surface (colour, then its pictures in order)
// and owns the three parts that handle input: the keyboard focus of its controls, the mouse
// router and the key router.

#include "platform/controls/WinControl.h"
#include "platform/forms/FormFocus.h"
#include "platform/forms/KeyRouter.h"
#include "platform/forms/MouseRouter.h"

#include <QIcon>

#include <functional>
#include <vector>

class QPainter;
class TImage;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    std::string ClassName() const override { return "TForm"; }

    // Left and Top place the outer frame on the screen; the client size is what the form's
    // controls stand in.
    int ClientWidth() const override { return clientWidth_; }
    int ClientHeight() const override { return clientHeight_; }
    void SetClientWidth(int value);
    void SetClientHeight(int value);

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition value) { position_ = value; }
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    const QIcon& Icon() const { return icon_; }
    void SetIcon(const QIcon& icon);
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int value) { pixelsPerInch_ = value; }
    int TextHeight() const { return textHeight_; }
    void SetTextHeight(int value) { textHeight_ = value; }

    // Shows the form. Its JPEG pictures start decoding on a thread as the window is mapped,
    // and its first paint waits for them.
    void Show();
    // Waits until every JPEG picture on the form has decoded in the size its screen shows; one
    // that cannot be decoded fails here with EInvalidGraphic.
    void WaitForPictures() const;
    bool Showing() const override { return shown_ && Visible(); }
    // Closes the form: hides it, or does what CloseHandler says instead.
    void Close();
    // Set by the application on its main form, whose closing ends the application.
    std::function<void()> CloseHandler;

    TWinControl* ActiveControl() const { return focus_.ActiveControl(); }
    void SetActiveControl(TWinControl* control) { focus_.SetActiveControl(control); }
    // Moves the focus to the next (or previous) control in tab order, wrapping around.
    void SelectNext(bool forward) { focus_.SelectNext(forward); }

    // The control that holds the mouse capture, if any.
    TWinControl* CaptureControl() const { return mouse_.Capture(); }
    // Ends the capture and the pressed look, as the failure display does first.
    void CancelMode();

    // Where the peer hands the form's input.
    TMouseRouter& Mouse() { return mouse_; }
    TKeyRouter& Keys() { return keys_; }
    // Draws the form's surface: its colour, then the pictures on it in order.
    void PaintSurface(QPainter& painter) const;

    TFocusScope* OwnFocusScope() override { return &focus_; }

protected:
    QWidget* CreatePeerWidget(QWidget* parentWidget) override;
    void UpdatePeer(Change what) override;
    void DescendantLeaving(TWinControl* control) override;

private:
    void ApplyClientSize();
    // The picture controls on the form, in stacking order.
    std::vector<const TImage*> Pictures() const;
    void DecodePicturesAhead(qreal ratio) const;
    // Device pixels to a logical pixel on the window's screen.
    qreal DevicePixelRatio() const;

    int clientWidth_ = 0;
    int clientHeight_ = 0;
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    TPosition position_ = TPosition::poDesigned;
    TColor color_ = clBtnFace;
    QIcon icon_;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    bool shown_ = false;
    TFormFocus focus_{*this};
    TMouseRouter mouse_{*this};
    TKeyRouter keys_{*this};
};
