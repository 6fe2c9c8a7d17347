#include "platform/forms/FormWidget.h"

#include "platform/forms/Form.h"
#include "platform/forms/ScreenPlacement.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>

TFormWidget::TFormWidget(TForm& form) : form_(form)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool TFormWidget::event(QEvent* e)
{
    // Tab and Shift+Tab would otherwise be taken by Qt's own focus chain.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            form_.Keys().KeyPress(*key);
            return true;
        }
    }
    return QWidget::event(e);
}

void TFormWidget::paintEvent(QPaintEvent*)
{
    // By its first paint the window is mapped; its frame, which is what must fit on the screen,
    // may come later on a busy machine, and then it is fitted once more.
    if (!placed_) {
        placed_ = true;
        FitOnScreenOnceFramed(*this, QPoint(form_.Left(), form_.Top()));
    }
    QPainter painter(this);
    form_.PaintSurface(painter);
}

void TFormWidget::mousePressEvent(QMouseEvent* e) { form_.Mouse().Route(*e); }
void TFormWidget::mouseDoubleClickEvent(QMouseEvent* e) { form_.Mouse().Route(*e); }
void TFormWidget::mouseMoveEvent(QMouseEvent* e) { form_.Mouse().Route(*e); }
void TFormWidget::mouseReleaseEvent(QMouseEvent* e) { form_.Mouse().Route(*e); }
void TFormWidget::keyPressEvent(QKeyEvent* e) { form_.Keys().KeyPress(*e); }
void TFormWidget::keyReleaseEvent(QKeyEvent* e) { form_.Keys().KeyRelease(*e); }

// The surface shows nothing of Qt's focus, and the focused control draws its own look. Qt's
// handlers would repaint the whole window, every tile on it, each time the window gains or loses
// the focus: when a progress box comes and goes, or the player switches windows.
// When the window gets Qt's focus, Qt tells assistive technology that the window is focused;
// the form's focused control is told again right after.
void TFormWidget::focusInEvent(QFocusEvent*)
{
    QMetaObject::invokeMethod(
        this, [this] { TellFocusListener(form_, form_.ActiveControl()); }, Qt::QueuedConnection);
}
void TFormWidget::focusOutEvent(QFocusEvent*) {}

void TFormWidget::resizeEvent(QResizeEvent*)
{
    // A window system that keeps the window's device pixels when it moves to a screen of
    // another scale changes its logical size; the form's size is fixed in logical pixels.
    if (minimumSize() == maximumSize() && size() != minimumSize())
        resize(minimumSize());
}

void TFormWidget::closeEvent(QCloseEvent* e)
{
    // The form decides; the application ends and destroys the window when it closes.
    e->ignore();
    form_.Close();
}
