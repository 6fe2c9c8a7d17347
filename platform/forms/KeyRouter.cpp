/*
 * Turns key events into focus moves, clicks and closing, judged by the form's active control at
 * that moment. Most keys act at once on the press, but Space spans two events: the press stores
 * the button in spacePressed_ and the release settles it. In between, CancelSpace or Forget can
 * clear that pointer, and the release then does nothing.
 */
#include "platform/forms/KeyRouter.h"

#include "platform/controls/FailureBoundary.h"
#include "platform/forms/Form.h"

#include <QKeyEvent>

namespace {

TArrowKey ArrowOf(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return TArrowKey::Left;
    case Qt::Key_Right:
        return TArrowKey::Right;
    case Qt::Key_Up:
        return TArrowKey::Up;
    default:
        return TArrowKey::Down;
    }
}

} // namespace

void TKeyRouter::KeyPress(const QKeyEvent& event)
{
    const bool alt = event.modifiers() & Qt::AltModifier;
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    TWinControl* active = form_.ActiveControl();
    // Null unless the focused control is one that keys can click, so Enter and Space do nothing
    // elsewhere.
    TWinControl* button = active && active->ClicksOnKeys() ? active : nullptr;
    switch (event.key()) {
    case Qt::Key_Tab:
        if (!alt && !ctrl)
            form_.SelectNext(!(event.modifiers() & Qt::ShiftModifier));
        break;
    case Qt::Key_Backtab:
        if (!alt && !ctrl)
            form_.SelectNext(false);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Up: {
        // Right and Down walk the focus forward, Left and Up back.
        const TArrowKey arrow = ArrowOf(event.key());
        if (!MoveKeyTaken(event, arrow))
            form_.SelectNext(arrow == TArrowKey::Right || arrow == TArrowKey::Down);
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (button)
            button->Click();
        break;
    case Qt::Key_Space:
        // A held Space repeats its press; the repeats are skipped so that one hold counts as one
        // press.
        if (button && !event.isAutoRepeat()) {
            spacePressed_ = button;
            button->SetPressed(true);
        }
        break;
    case Qt::Key_F4:
        if (alt)
            form_.Close();
        break;
    default:
        break;
    }
}

bool TKeyRouter::MoveKeyTaken(const QKeyEvent& event, TArrowKey key)
{
    // Qt adds the keypad modifier to keypad arrows, so it is masked out before the comparison.
    // Ctrl must then be held, with Shift as the one optional extra: Ctrl+Alt+arrow is not offered
    // and walks the focus.
    const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeypadModifier;
    const bool shift = held & Qt::ShiftModifier;
    if ((held & ~Qt::ShiftModifier) != Qt::ControlModifier || !OnMoveKey)
        return false;
    TWinControl* active = form_.ActiveControl();
    if (!active)
        return false;
    // Set beforehand because a failing handler never assigns it; the key then stays taken and the
    // focus does not move as well.
    bool taken = true;
    CallHandler([&] { taken = OnMoveKey(active, key, shift); });
    return taken;
}

void TKeyRouter::KeyRelease(const QKeyEvent& event)
{
    if (event.key() != Qt::Key_Space || event.isAutoRepeat() || !spacePressed_)
        return;
    TWinControl* button = spacePressed_;
    // Cleared before the click, so that whatever the click handler does finds no Space still held.
    // The button is not touched after Click.
    spacePressed_ = nullptr;
    button->SetPressed(false);
    if (button == form_.ActiveControl())
        button->Click();
}

void TKeyRouter::CancelSpace()
{
    if (spacePressed_)
        spacePressed_->SetPressed(false);
    spacePressed_ = nullptr;
}

void TKeyRouter::Forget(const TWinControl& leaving)
{
    if (spacePressed_ && spacePressed_->IsWithin(&leaving))
        spacePressed_ = nullptr;
}
