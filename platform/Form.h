#pragma once
// A form: a top-level window built from its design. Its peer is made with the form but shown
// only by Show. It paints its own surface (colour, then its pictures in order), holds the
// keyboard focus of its controls, and routes every mouse event to one control by the rules
// of the Windows push button: a left press on a button captures the mouse for it until the
// left button is released; otherwise an event goes to the topmost windowed control under the
// pointer, to the form itself over its surface, and to nobody outside the client area.

#include "platform/WinControl.h"

#include <QIcon>
#include <QPointF>

class QKeyEvent;
class QMouseEvent;
class QPainter;
class TButton;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    std::string ClassName() const override { return "TForm"; }

    // Left and Top place the outer frame on the screen; the client size is what the form's
    // controls stand in.
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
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

    // Fits a design made at PixelsPerInch and TextHeight to this screen: the font follows
    // the screen's resolution, then the layout follows the measured height of a "0".
    void ScaleForScreen();
    // The height of a "0" in the given font on this screen: the font's line height.
    static int MeasureTextHeight(const TFont& font);

    void Show();
    bool Showing() const override { return shown_ && Visible(); }
    // Closes the form; closing the application's main form ends the application.
    void Close();

    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    // Moves the focus to the next (or previous) control in tab order, wrapping around.
    void SelectNext(bool forward);

    // The control that holds the mouse capture, if any.
    TWinControl* CaptureControl() const { return capture_; }
    // Ends the capture and the pressed look, as the failure display does first.
    void CancelMode();

    // The form's own input, as its peer widget receives it.
    void RouteMouse(QMouseEvent* event);
    void RouteKeyPress(QKeyEvent* event);
    void RouteKeyRelease(QKeyEvent* event);
    void Paint(QPainter& painter) const;

protected:
    QWidget* CreatePeerWidget(QWidget* parentWidget) override;
    void UpdatePeer(Change what) override;
    void DescendantLeaving(TWinControl* control) override;

private:
    // The windowed control that an event at this client position goes to, without capture.
    TControl* ControlAt(QPointF position) const;
    // The position of a control's top-left corner in this form's client area.
    QPointF OriginOf(const TControl* control) const;
    void UpdateCursor(const TControl* target);
    void PressButton(TButton* button);
    void ApplyClientSize();

    int clientWidth_ = 0;
    int clientHeight_ = 0;
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    TPosition position_ = TPosition::poDesigned;
    TColor color_ = clBtnFace;
    QIcon icon_;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    bool shown_ = false;
    TWinControl* activeControl_ = nullptr;
    TWinControl* capture_ = nullptr;
    // The control an event is being delivered to, cleared if it goes away meanwhile.
    TControl* delivering_ = nullptr;
    TButton* spacePressed_ = nullptr;
};
