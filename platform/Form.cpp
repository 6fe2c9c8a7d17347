/*
 * Gives a form its window and shares out the input that reaches it. A Qt widget paints through the
 * form and hands it the mouse and key events, and the form picks the control concerned. A mouse
 * event goes to the captured control while there is one, otherwise to the innermost windowed
 * control under the pointer, or to the form itself. Keys act on the active control or move the
 * focus along the tab stops. Capture, active control, held space bar and current delivery are
 * plain pointers, which DescendantLeaving clears when their control goes.
 */
#include "platform/Form.h"

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/FrameHints.h"
#include "platform/Image.h"
#include "platform/Text.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <cstdint>

namespace {

// The form's peer: it draws the form's surface and hands every input event to the form.
class FormWidget final : public QWidget {
public:
    explicit FormWidget(TForm* form) : form_(form)
    {
        // Without tracking, Qt reports moves only while a button is held, and the cursor shape
        // would not follow the pointer.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        // Qt then skips clearing the background, so Paint has to cover the whole client area
        // itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    bool event(QEvent* e) override
    {
        // Tab and Shift+Tab would otherwise be taken by Qt's own focus chain.
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                form_->RouteKeyPress(key);
                return true;
            }
        }
        return QWidget::event(e);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        form_->Paint(painter);
    }
    void mousePressEvent(QMouseEvent* e) override { form_->RouteMouse(e); }
    // Qt sends this in place of the second press, so it takes the same path and a quick second
    // click still pushes a button.
    void mouseDoubleClickEvent(QMouseEvent* e) override { form_->RouteMouse(e); }
    void mouseMoveEvent(QMouseEvent* e) override { form_->RouteMouse(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { form_->RouteMouse(e); }
    void keyPressEvent(QKeyEvent* e) override { form_->RouteKeyPress(e); }
    void keyReleaseEvent(QKeyEvent* e) override { form_->RouteKeyRelease(e); }
    void closeEvent(QCloseEvent* e) override
    {
        // The form decides; the application ends and destroys the window when it closes.
        e->ignore();
        form_->Close();
    }

private:
    TForm* form_;
};

// Returns false for other buttons and leaves button untouched; RouteMouse then drops the event.
bool MapButton(Qt::MouseButton qt, TMouseButton& button)
{
    switch (qt) {
    case Qt::LeftButton: button = TMouseButton::mbLeft; return true;
    case Qt::RightButton: button = TMouseButton::mbRight; return true;
    case Qt::MiddleButton: button = TMouseButton::mbMiddle; return true;
    default: return false;
    }
}

TShiftState ShiftOf(const QMouseEvent* e)
{
    // On a release, Qt's buttons() no longer holds the button that was let go, so letting go of
    // the left button alone gives no ssLeft.
    TShiftState shift = 0;
    const auto mods = e->modifiers();
    if (mods & Qt::ShiftModifier) shift |= ssShift;
    if (mods & Qt::AltModifier) shift |= ssAlt;
    if (mods & Qt::ControlModifier) shift |= ssCtrl;
    const auto buttons = e->buttons();
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    if (e->type() == QEvent::MouseButtonDblClick) shift |= ssDouble;
    return shift;
}

Qt::CursorShape ShapeOf(TCursor cursor)
{
    switch (cursor) {
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crMultiDrag: return Qt::DragCopyCursor;
    case crSQLWait:
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

// Mouse positions reach controls as 16-bit signed values, widened.
int MouseCoordinate(double value)
{
    // Rounding down keeps -0.5 outside the control as -1, where a plain cast would make it 0. The
    // narrowing wraps: 40000 becomes -25536.
    return static_cast<std::int16_t>(static_cast<int>(std::floor(value)));
}

int Scale(int value, int numerator, int denominator)
{
    // The product is taken as a double, so it cannot overflow an int, and halves round away from
    // zero: -11 scaled by 144/96 is -16.5 and gives -17. The denominator must not be 0.
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

} // namespace

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner)
{
    // The window is made at once, but shown only by Show.
    CreatePeer();
}

TForm::~TForm()
{
    // The owned controls detach from the form while it is still whole.
    DestroyComponents();
    // What is left here was only parented to the form, not owned by it. The loop ends only because
    // each SetParent(nullptr) shortens the list, and taking the last one leaves the other indexes
    // alone.
    while (ControlCount() > 0)
        Controls(ControlCount() - 1)->SetParent(nullptr);
    if (Application && Application->MainForm() == this)
        Application->FormDestroyed(this);
}

QWidget* TForm::CreatePeerWidget(QWidget*)
{
    // Made without a Qt parent whatever is passed in, which makes it a window of its own.
    return new FormWidget(this);
}

void TForm::SetClientWidth(int value)
{
    clientWidth_ = value;
    ApplyClientSize();
}

void TForm::SetClientHeight(int value)
{
    clientHeight_ = value;
    ApplyClientSize();
}

void TForm::ApplyClientSize()
{
    if (Peer()) {
        // A fixed size also keeps the user from resizing the window.
        Peer()->setFixedSize(clientWidth_, clientHeight_);
    }
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* image = dynamic_cast<TImage*>(Controls(i)))
            image->ParentResized();
}

void TForm::SetBorderStyle(TFormBorderStyle value)
{
    borderStyle_ = value;
    if (!Peer())
        return;
    Qt::WindowFlags flags = Qt::Window;
    if (value == TFormBorderStyle::bsToolWindow || value == TFormBorderStyle::bsSizeToolWin
        || value == TFormBorderStyle::bsDialog) {
        // A small title bar whose one button closes the window. A real tool-window hint would
        // take the program off the taskbar, so the frame hints stay those of a plain window.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    } else if (value == TFormBorderStyle::bsNone) {
        flags |= Qt::FramelessWindowHint;
    }
    Peer()->setWindowFlags(flags);
    // While there is no native window yet, the hints are left to Show, which applies them from the
    // stored style.
    if (Peer()->testAttribute(Qt::WA_WState_Created))
        ApplyFrameHints(Peer(), value);
    ApplyClientSize();
}

void TForm::SetColor(TColor value)
{
    color_ = value;
    if (Peer())
        Peer()->update();
}

void TForm::SetIcon(const QIcon& icon)
{
    icon_ = icon;
    if (Peer())
        Peer()->setWindowIcon(icon);
}

void TForm::UpdatePeer(Change what)
{
    switch (what) {
    case Change::Bounds:
        // Only the position is taken from the bounds; the window's size comes from
        // ApplyClientSize.
        Peer()->move(Left(), Top());
        break;
    case Change::Caption:
        Peer()->setWindowTitle(FromWindows1252(Caption()));
        break;
    // Nothing to do for the window: Show and Close show and hide it themselves.
    case Change::Visible:
        break;
    default:
        TWinControl::UpdatePeer(what);
    }
}

int TForm::MeasureTextHeight(const TFont& font)
{
    return QFontMetrics(font.ToQFont()).height();
}

// Works in two steps: the font follows the screen's dpi, then the layout follows the font by the
// ratio of measured to designed text height. With 13 designed and 20 measured, a client width of
// 400 becomes 615. Both reference values are updated on the way, so another call with nothing
// changed scales nothing twice.
void TForm::ScaleForScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen the dpi counts as unchanged and the font step is skipped.
    const int dpi = screen ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : pixelsPerInch_;
    if (dpi != pixelsPerInch_) {
        Font().SetHeight(Scale(Font().Height(), dpi, pixelsPerInch_));
        pixelsPerInch_ = dpi;
    }
    const int measured = MeasureTextHeight(Font());
    if (measured == textHeight_ || measured <= 0)
        return;
    // Kept before textHeight_ is overwritten, as every Scale below divides by the old height.
    const int designed = textHeight_;
    textHeight_ = measured;
    SetClientWidth(Scale(clientWidth_, measured, designed));
    SetClientHeight(Scale(clientHeight_, measured, designed));
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        c->SetBounds(Scale(c->Left(), measured, designed), Scale(c->Top(), measured, designed),
            Scale(c->Width(), measured, designed), Scale(c->Height(), measured, designed));
        // A font of the control's own is not reached by the change to the form's font, so it is
        // scaled here.
        if (!c->ParentFont())
            c->Font().SetHeight(Scale(c->Font().Height(), measured, designed));
    }
    // The images were told when the client size changed, but their bounds were scaled only after
    // that, so they are told again.
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* image = dynamic_cast<TImage*>(Controls(i)))
            image->ParentResized();
}

void TForm::Show()
{
    // Close resets this for a form that it hides, so such a form can be shown again.
    if (shown_)
        return;
    shown_ = true;
    SetVisible(true);
    CreatePeer();
    // Applied before the window is shown, so that it appears with the right frame.
    ApplyFrameHints(Peer(), borderStyle_);
    Peer()->show();
    Peer()->activateWindow();
    Peer()->setFocus(Qt::ActiveWindowFocusReason);
    if (!activeControl_)
        SelectNext(true);
}

void TForm::Close()
{
    // Closing the main form ends the application; its window is not hidden here and it still
    // counts as shown.
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    shown_ = false;
    if (Peer())
        Peer()->hide();
}

void TForm::SetActiveControl(TWinControl* control)
{
    if (control == activeControl_)
        return;
    TWinControl* old = activeControl_;
    // Changed before either control is notified, so both calls already find the new active control
    // in place. A null control leaves the form without one.
    activeControl_ = control;
    if (old)
        old->FocusChanged();
    if (control)
        control->FocusChanged();
}

void TForm::SelectNext(bool forward)
{
    // Only controls that are tab stops and can take the focus now are counted, so disabled or
    // hidden ones should not hold up the round.
    std::vector<TWinControl*> stops;
    for (TWinControl* c : TabList())
        if (c->TabStop() && c->CanFocus())
            stops.push_back(c);
    if (stops.empty())
        return;
    const auto n = static_cast<std::ptrdiff_t>(stops.size());
    const auto it = std::find(stops.begin(), stops.end(), activeControl_);
    std::ptrdiff_t next;
    // With no active control, or one that is not among the stops, forward starts at the first stop
    // and backward at the last.
    if (it == stops.end())
        next = forward ? 0 : n - 1;
    else
        next = ((it - stops.begin()) + (forward ? 1 : n - 1)) % n;
    SetActiveControl(stops[static_cast<std::size_t>(next)]);
}

// Lets go of a button held by mouse or space bar without clicking it. With both pointers cleared,
// the release that follows finds nothing to click.
void TForm::CancelMode()
{
    if (auto* button = dynamic_cast<TButton*>(capture_))
        button->SetPressed(false);
    capture_ = nullptr;
    if (spacePressed_) {
        spacePressed_->SetPressed(false);
        spacePressed_ = nullptr;
    }
}

void TForm::DescendantLeaving(TWinControl* control)
{
    // Walks up from c through its parents, so a pointer to anything inside the leaving control
    // counts too. This needs the parent links to be intact still; a null pointer gives false.
    auto within = [control](const TControl* c) {
        for (; c; c = c->Parent())
            if (c == control)
                return true;
        return false;
    };
    if (within(activeControl_))
        activeControl_ = nullptr;
    if (within(capture_))
        capture_ = nullptr;
    if (within(spacePressed_))
        spacePressed_ = nullptr;
    // RouteMouse compares this after a click to learn whether its target is gone.
    if (within(delivering_))
        delivering_ = nullptr;
    TWinControl::DescendantLeaving(control);
}

QPointF TForm::OriginOf(const TControl* control) const
{
    // Sums the offsets of the control and its parents below the form; for the form itself the
    // result is (0, 0).
    QPointF origin(0, 0);
    for (const TControl* c = control; c && c != this; c = c->Parent())
        origin += QPointF(c->Left(), c->Top());
    return origin;
}

TControl* TForm::ControlAt(QPointF position) const
{
    const TWinControl* container = this;
    TControl* found = nullptr;
    QPointF local = position;
    for (bool descended = true; descended;) {
        descended = false;
        // Runs from the last control to the first, so where two overlap the later one wins.
        // Controls that are no TWinControl are passed over, and a point on them goes to their
        // container.
        for (int i = container->ControlCount() - 1; i >= 0; --i) {
            auto* c = dynamic_cast<TWinControl*>(container->Controls(i));
            if (!c || !c->HandleAllocated() || !c->Showing())
                continue;
            const QRectF rect(c->Left(), c->Top(), c->Width(), c->Height());
            if (rect.contains(local)) {
                found = c;
                container = c;
                // The next round searches inside c, so the point is made relative to it: (50, 40)
                // in a control at (30, 30) becomes (20, 10).
                local -= rect.topLeft();
                descended = true;
                break;
            }
        }
    }
    return found;
}

void TForm::UpdateCursor(const TControl* target)
{
    // crDefault, or no target at all, falls back to the form's own cursor.
    const TCursor cursor = (target && target->Cursor() != crDefault) ? target->Cursor() : Cursor();
    Peer()->setCursor(ShapeOf(cursor));
}

void TForm::RouteMouse(QMouseEvent* event)
{
    const QPointF position = event->position();
    // While a button is captured it gets every event, even with the pointer outside it or outside
    // the window.
    TControl* target = capture_;
    if (!target) {
        const bool inside = position.x() >= 0 && position.y() >= 0 && position.x() < clientWidth_
            && position.y() < clientHeight_;
        if (inside) {
            target = ControlAt(position);
            if (!target)
                target = this;
        }
    }
    UpdateCursor(target);
    // A disabled control swallows the event rather than passing it to its parent; its cursor has
    // been set by then.
    if (!target || !target->Enabled())
        return;

    const QPointF origin = OriginOf(target);
    const int x = MouseCoordinate(position.x() - origin.x());
    const int y = MouseCoordinate(position.y() - origin.y());
    const bool over = x >= 0 && y >= 0 && x < target->Width() && y < target->Height();
    const TShiftState shift = ShiftOf(event);
    TMouseButton button = TMouseButton::mbLeft;

    // Set before any handler runs, so that DescendantLeaving can clear it if a handler removes the
    // target.
    delivering_ = target;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!MapButton(event->button(), button))
            return;
        if (auto* pushButton = dynamic_cast<TButton*>(target); pushButton && button == TMouseButton::mbLeft) {
            // Focus first; the press goes on only if the focus arrived.
            if (!pushButton->Focused() && pushButton->CanFocus())
                SetActiveControl(pushButton);
            if (!pushButton->Focused())
                return;
            capture_ = pushButton;
            pushButton->SetPressed(true);
        }
        target->MouseDown(button, shift, x, y);
        break;
    case QEvent::MouseMove:
        // A held button springs up while the pointer is off it and goes down again when the
        // pointer returns.
        if (auto* pushButton = dynamic_cast<TButton*>(capture_))
            pushButton->SetPressed(over);
        target->MouseMove(shift, x, y);
        break;
    case QEvent::MouseButtonRelease:
        if (!MapButton(event->button(), button))
            return;
        // Only the left button ends a capture; letting go of another one in the meantime is just
        // passed on as MouseUp.
        if (button == TMouseButton::mbLeft && capture_) {
            auto* pushButton = dynamic_cast<TButton*>(capture_);
            if (pushButton)
                pushButton->SetPressed(false);
            // Released before Click, so the handler does not run with the mouse still captured.
            capture_ = nullptr;
            // Dragging off the button before letting go cancels the click: on one 100 wide, x must
            // be from 0 to 99.
            if (over)
                target->Click();
            // A click handler may have destroyed the button.
            if (delivering_ != target)
                return;
        }
        target->MouseUp(button, shift, x, y);
        break;
    default:
        break;
    }
}

void TForm::RouteKeyPress(QKeyEvent* event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    auto* button = dynamic_cast<TButton*>(activeControl_);
    switch (event->key()) {
    case Qt::Key_Tab:
        if (!alt && !ctrl)
            SelectNext(!(event->modifiers() & Qt::ShiftModifier));
        break;
    // Qt usually reports Shift+Tab as this key of its own, so it steps back without looking at
    // Shift.
    case Qt::Key_Backtab:
        if (!alt && !ctrl)
            SelectNext(false);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        SelectNext(true);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        SelectNext(false);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter clicks as the key goes down, whereas space clicks on release.
        if (button)
            button->Click();
        break;
    case Qt::Key_Space:
        // Repeats from holding the key down are ignored, so one long press counts once.
        if (button && !event->isAutoRepeat()) {
            spacePressed_ = button;
            button->SetPressed(true);
        }
        break;
    case Qt::Key_F4:
        if (alt)
            Close();
        break;
    default:
        break;
    }
}

void TForm::RouteKeyRelease(QKeyEvent* event)
{
    // Qt also sends releases for the repeats of a held key; only the real one may end the press.
    if (event->key() != Qt::Key_Space || event->isAutoRepeat() || !spacePressed_)
        return;
    TButton* button = spacePressed_;
    spacePressed_ = nullptr;
    button->SetPressed(false);
    // If the focus has moved on while space was held, the button comes up without a click.
    if (button == activeControl_)
        button->Click();
}

void TForm::Paint(QPainter& painter) const
{
    painter.fillRect(0, 0, clientWidth_, clientHeight_, ToQColor(color_));
    // Drawn in list order over the fill, so a later image covers an earlier one.
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* image = dynamic_cast<const TImage*>(Controls(i)))
            image->Paint(painter);
}
