#pragma once
// Real input for GUI tests: mouse and key events go through Qt's window-system entry points
// to the form's window, as a person's would.

#include "platform/application/Application.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QRegion>
#include <QtMath>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <exception>
#include <string>
#include <vector>

namespace gui {

// Counts the events of one type that reach widgets of one class, while it lives, and keeps
// which widgets they reached.
template <class Receiver>
class EventCounter final : public QObject {
public:
    explicit EventCounter(QEvent::Type type) : type_(type) { qApp->installEventFilter(this); }
    ~EventCounter() override { qApp->removeEventFilter(this); }
    std::vector<const QObject*> receivers;
    int Count() const { return static_cast<int>(receivers.size()); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == type_ && qobject_cast<Receiver*>(receiver))
            receivers.push_back(receiver);
        return false;
    }

private:
    QEvent::Type type_;
};

// The form's window: events sent to it take Qt's whole delivery path, double clicks included.
inline QWindow* Window(TForm& form) { return form.Peer()->windowHandle(); }

inline void Press(TForm& form, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(Window(form), button, {}, at);
}
inline void Release(TForm& form, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseRelease(Window(form), button, {}, at);
}
inline void Move(TForm& form, QPoint at) { QTest::mouseMove(Window(form), at); }
inline void Click(TForm& form, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    Press(form, at, button);
    Release(form, at, button);
}
// Press, release, press, release at one place, quickly enough for a double click.
inline void DoubleClick(TForm& form, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseDClick(Window(form), button, {}, at);
}

// One mouse event with the given buttons held afterwards, a millisecond after the last one, for
// sequences that QTest's own functions keep apart in time.
inline void RawMouse(TForm& form, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
{
    QTest::lastMouseTimestamp += 1;
    QWindow* window = Window(form);
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), held, button, type, {}, QTest::lastMouseTimestamp);
    QCoreApplication::processEvents();
    if (type == QEvent::MouseButtonRelease)
        QTest::lastMouseTimestamp += 1000; // no double click with what follows
}
inline void Key(TForm& form, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(Window(form), key, modifiers);
}

// Failures that reach the failure display, recorded instead of shown in a box.
class FailureLog {
public:
    FailureLog()
    {
        Application->OnException = [this](const std::exception& e) { messages.push_back(e.what()); };
    }
    ~FailureLog() { Application->OnException = nullptr; }
    FailureLog(const FailureLog&) = delete;
    FailureLog& operator=(const FailureLog&) = delete;

    std::vector<std::string> messages;
};

// Where a peer stands in the stacking of the widgets below a form's window, bottom first, in
// the order Qt paints them (each widget's children in order, each before its own children),
// whether it hangs on the window itself or in a layer; -1 if it is not below it.
inline qsizetype StackPlace(const TForm& form, const QWidget* peer)
{
    qsizetype place = 0;
    auto walk = [&](auto& self, const QWidget* widget) -> bool {
        for (const QObject* child : widget->children()) {
            const auto* w = qobject_cast<const QWidget*>(child);
            if (!w || w->isWindow())
                continue;
            if (w == peer)
                return true;
            ++place;
            if (self(self, w))
                return true;
        }
        return false;
    };
    return peer && walk(walk, form.Peer()) ? place : -1;
}

// Centre of a control, in its form's client coordinates.
inline QPoint CentreOf(const TControl& control)
{
    return {control.Left() + control.Width() / 2, control.Top() + control.Height() / 2};
}

// The window's own drawing over an image that first holds only the colour given, at the
// window's device pixel ratio, without the background Qt would fill in first; with a region,
// only that part of the window is drawn.
inline QImage DrawnOver(QWidget* window, QRgb colour, const QRegion& part = QRegion())
{
    const qreal ratio = window->devicePixelRatioF();
    QImage image(qRound(window->width() * ratio), qRound(window->height() * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(colour);
    // A part is drawn where it lies in the window, not at the image's corner.
    window->render(&image, part.boundingRect().topLeft(), part, QWidget::DrawChildren);
    return image;
}

// Where a repaint of the window leaves a pixel undrawn, or draws it otherwise than a repaint
// of the whole window does: the whole drawn over two colours, then each part alone; an empty
// string if nowhere.
inline std::string RepaintFault(QWidget* window, const std::vector<QRect>& parts)
{
    const QImage whole = DrawnOver(window, qRgb(0, 255, 0));
    const QImage again = DrawnOver(window, qRgb(255, 0, 255));
    const auto first = [](const QImage& a, const QImage& b, const QRect& area) -> std::string {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return std::to_string(x) + "," + std::to_string(y);
        return {};
    };
    if (const std::string at = first(whole, again, whole.rect()); !at.empty())
        return "undrawn at " + at;
    const qreal ratio = window->devicePixelRatioF();
    for (const QRect& part : parts) {
        const QImage alone = DrawnOver(window, qRgb(0, 255, 0), part);
        // The device pixels wholly inside the part.
        const QRect inside(qCeil(part.left() * ratio), qCeil(part.top() * ratio),
            qFloor(part.width() * ratio) - 1, qFloor(part.height() * ratio) - 1);
        if (const std::string at = first(whole, alone, inside); !at.empty())
            return "otherwise when repainted alone at " + at;
    }
    return {};
}

} // namespace gui
