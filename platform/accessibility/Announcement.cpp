#include "platform/accessibility/Announcement.h"

#include "platform/accessibility/Accessibility.h"
#include "platform/accessibility/AccessibleOf.h"
#include "platform/accessibility/Listening.h"
#include "platform/core/Text.h"
#include "platform/forms/Form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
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
#endif

} // namespace

QAccessibleInterface* AnnouncerAccessibleOf([[maybe_unused]] QWidget* widget)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (dynamic_cast<Announcer*>(widget))
        return new AnnouncerAccessible(widget);
#endif
    return nullptr;
}

void Announce(TWinControl& within, const std::string& text)
{
    const TWinControl* form = FormOf(within) ? FormOf(within) : &within;
    if (!Listening() || !form->Peer())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // An event of its own each time, so that each of moves in quick succession is heard.
    QAccessibleAnnouncementEvent event(form->Peer(), FromWindows1252(text));
    QAccessible::updateAccessibility(&event);
#else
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
#endif
}
