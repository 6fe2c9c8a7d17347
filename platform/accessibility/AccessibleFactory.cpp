/*
 * Connects the program's controls to Qt's accessibility framework. InstallAccessibility registers
 * a factory, which Qt asks for the accessible object of a widget or of the application, and a
 * focus listener, which turns each move of a form's focus into a Qt focus event. The factory finds
 * the control behind a peer and chooses the object by the control's class, not the widget's.
 */
#include "platform/accessibility/Accessibility.h"

#include "platform/accessibility/Announcement.h"
#include "platform/accessibility/ButtonAccessible.h"
#include "platform/accessibility/FormAccessible.h"
#include "platform/accessibility/Listening.h"
#include "platform/accessibility/MessageBoxAccessible.h"
#include "platform/accessibility/QuietShowHideFilter.h"
#include "platform/controls/Button.h"
#include "platform/controls/PeerOf.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormFocus.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QLabel>

namespace {

std::string& ProgramTitle()
{
    // Made on first use and returned by reference, so a later title shows the next time the name
    // is asked for.
    static std::string title;
    return title;
}

// The program, named by its title as its taskbar entry is, not by the id that the desktop's
// menu knows it by.
class ApplicationAccessible final : public QAccessibleApplication {
public:
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QString::fromStdString(ProgramTitle());
        return QAccessibleApplication::text(t);
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (object && object == qApp)
        return new ApplicationAccessible;
    // A null result means "not ours": Qt then goes on to its other factories and its built-in
    // objects.
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (QAccessibleInterface* announcer = AnnouncerAccessibleOf(widget))
        return announcer;
    if (TWinControl* control = ControlOfPeer(widget)) {
        // Forms and buttons are windowed controls too, so they are tested before the general
        // answer below.
        if (dynamic_cast<TForm*>(control))
            return new FormAccessible(widget);
        if (dynamic_cast<TButton*>(control))
            return new ButtonAccessible(widget);
        return new ControlAccessible(widget, QAccessible::Client);
    }
    // Qt asks again with the name of each base class in turn, so a class derived from QMessageBox
    // is caught here as well.
    if (className == QLatin1String("QMessageBox"))
        return new AlertAccessible(widget);
    if (className == QLatin1String("QLabel") && IsMessageText(widget))
        return new MessageLabelAccessible(static_cast<QLabel*>(widget));
    return nullptr;
}

// The form's focus has moved to this control, or to none: a focus event for it.
void FocusMoved(TForm& form, TWinControl* focused)
{
    if (!QAccessible::isActive())
        return;
    // With no focused control, or one that has no peer yet, the form's window stands in as the
    // target.
    QWidget* target = focused && focused->Peer() ? focused->Peer() : form.Peer();
    if (!target)
        return;
    QAccessibleEvent event(target, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void InstallAccessibility(const std::string& programTitle)
{
    ProgramTitle() = programTitle;
    // A function's static is initialised once, so the comma expression runs both installs on the
    // first call only; the calls below it run each time.
    static const bool installed =
        (QAccessible::installFactory(&Factory), QAccessible::installActivationObserver(&Listener()), true);
    (void)installed;
    InstallQuietShowHideFilter();
    SetFocusListener(&FocusMoved);
}
