#pragma once
// Real input for GUI tests: mouse and key events go through Qt's window-system entry points
// to the form's window, as a person's would.

#include "platform/application/Application.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QEvent>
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

} // namespace gui
