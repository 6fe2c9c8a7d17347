#include "platform/application/Accessibility.h"

#include "platform/application/Application.h"
#include "platform/controls/Button.h"
#include "platform/controls/PeerOf.h"
#include "platform/core/Text.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormFocus.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

AccessibleDescriber& Describer()
{
    static AccessibleDescriber describer;
    return describer;
}

// Whether assistive technology listens: Qt's platform says so at start, and tells each change
// to the activation observers, as when a screen reader comes or goes while the program runs.
class ListeningObserver final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override { listening = active; }
    bool listening = false;
};

ListeningObserver& Listener()
{
    static ListeningObserver observer;
    return observer;
}

bool Listening()
{
    return Listener().listening || QAccessible::isActive();
}

// The form whose window a control stands in.
TForm* FormOf(const TWinControl& control)
{
    for (TWinControl* c = control.Parent(); c; c = c->Parent())
        if (auto* form = dynamic_cast<TForm*>(c))
            return form;
    return nullptr;
}

QAccessibleInterface* AccessibleOf(const TWinControl* control)
{
    return control && control->Peer() ? QAccessible::queryAccessibleInterface(control->Peer()) : nullptr;
}

// A caption as it reads: "&" marks the accelerator character and "&&" stands for "&".
QString Readable(const std::string& caption)
{
    QString text = FromWindows1252(caption);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// A form's window: a frame holding the form's windowed controls, in stacking order.
class FormAccessible final : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const auto children = Children();
        return index >= 0 && index < static_cast<int>(children.size()) ? children[static_cast<std::size_t>(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto children = Children();
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i] == child)
                return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const auto children = Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->rect().contains(x, y))
                return *it;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const TForm* form = Form();
        return form ? AccessibleOf(form->ActiveControl()) : nullptr;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The focus is on the form's control, not on the window that routes the keys to it.
        if (const TForm* form = Form(); form && form->ActiveControl())
            state.focused = false;
        return state;
    }

private:
    const TForm* Form() const { return dynamic_cast<const TForm*>(ControlOfPeer(object())); }

    std::vector<QAccessibleInterface*> Children() const
    {
        std::vector<QAccessibleInterface*> children;
        const TForm* form = Form();
        if (!form)
            return children;
        for (int i = 0; i < form->ControlCount(); ++i) {
            auto* control = dynamic_cast<TWinControl*>(form->Controls(i));
            if (control && control->Showing())
                if (QAccessibleInterface* iface = AccessibleOf(control))
                    children.push_back(iface);
        }
        return children;
    }
};

// A push button of ours. Its peer takes no focus and no input, so focus and the click come
// from the control.
class ButtonAccessible final : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        if (const TButton* button = Button(); button && t == QAccessible::Name)
            return Readable(button->Caption());
        if (const TButton* button = Button(); button && t == QAccessible::Description && Describer())
            return FromWindows1252(Describer()(*button));
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const TButton* button = Button()) {
            state.focusable = button->CanFocus();
            state.focused = button->Focused();
            state.pressed = button->Pressed();
        }
        return state;
    }
    QAccessibleInterface* parent() const override
    {
        if (const TButton* button = Button())
            if (QAccessibleInterface* form = AccessibleOf(FormOf(*button)))
                return form;
        return QAccessibleWidget::parent();
    }

    QStringList actionNames() const override
    {
        const TButton* button = Button();
        return button && button->Enabled() ? QStringList{pressAction()} : QStringList{};
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& action) override
    {
        if (action != pressAction())
            return;
        // After the caller has its answer: a click's handler may show a modal box, and the
        // screen reader that pressed must not wait for it to close.
        QMetaObject::invokeMethod(
            qApp,
            [peer = QPointer<QWidget>(widget())] {
                auto* button = dynamic_cast<TButton*>(ControlOfPeer(peer.data()));
                if (!button || !button->Enabled() || !button->Showing())
                    return;
                // While a modal box is open, no click reaches the windows it blocks.
                if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != peer->window())
                    return;
                button->Click();
            },
            Qt::QueuedConnection);
    }

private:
    const TButton* Button() const { return dynamic_cast<const TButton*>(ControlOfPeer(object())); }
};

// A message box: an alert, named by its caption, that says its text.
class AlertAccessible final : public QAccessibleWidget {
public:
    explicit AlertAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return static_cast<const QMessageBox*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// A widget that draws nothing and is shown for a moment whenever something is to be said: a
// screen reader reads a notification as it appears, wherever the focus is.
class Announcer final : public QWidget {
public:
    explicit Announcer(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 1, 1);
    }
    QString text;
};

class AnnouncerAccessible final : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const Announcer*>(widget())->text;
        return QAccessibleWidget::text(t);
    }
};

// The program, named by its title as its taskbar entry is, not by the id that the desktop's
// menu knows it by.
class ApplicationAccessible final : public QAccessibleApplication {
public:
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QString::fromStdString(Application->Title());
        return QAccessibleApplication::text(t);
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (object && object == qApp)
        return new ApplicationAccessible;
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (dynamic_cast<Announcer*>(widget))
        return new AnnouncerAccessible(widget);
    if (TWinControl* control = ControlOfPeer(widget)) {
        if (dynamic_cast<TForm*>(control))
            return new FormAccessible(widget);
        if (dynamic_cast<TButton*>(control))
            return new ButtonAccessible(widget);
        return nullptr;
    }
    if (className == QLatin1String("QMessageBox"))
        return new AlertAccessible(widget);
    return nullptr;
}

// The form's focus has moved to this control, or to none: a focus event for it.
void FocusMoved(TForm& form, TWinControl* focused)
{
    if (!QAccessible::isActive())
        return;
    QWidget* target = focused && focused->Peer() ? focused->Peer() : form.Peer();
    if (!target)
        return;
    QAccessibleEvent event(target, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void InstallAccessibility()
{
    static const bool installed =
        (QAccessible::installFactory(&Factory), QAccessible::installActivationObserver(&Listener()), true);
    (void)installed;
    SetFocusListener(&FocusMoved);
}

void SetAccessibleDescriber(AccessibleDescriber describer)
{
    Describer() = std::move(describer);
}

void ChangeDescribed(TWinControl& control, const std::function<void()>& change)
{
    if (!Listening() || !Describer() || !control.Peer()) {
        change();
        return;
    }
    const std::string before = Describer()(control);
    change();
    if (control.Peer() && Describer()(control) != before) {
        QAccessibleEvent event(control.Peer(), QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void Announce(TWinControl& within, const std::string& text)
{
    const TWinControl* form = FormOf(within) ? FormOf(within) : &within;
    if (!Listening() || !form->Peer())
        return;
    Announcer* announcer = nullptr;
    for (QObject* child : form->Peer()->children())
        if ((announcer = dynamic_cast<Announcer*>(child)))
            break;
    if (!announcer)
        announcer = new Announcer(form->Peer());
    // Hidden and shown again, so that the same words said twice are heard twice.
    announcer->hide();
    announcer->text = FromWindows1252(text);
    announcer->show();
}
