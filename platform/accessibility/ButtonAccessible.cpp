#include "platform/accessibility/ButtonAccessible.h"

#include "platform/accessibility/Description.h"
#include "platform/controls/Button.h"
#include "platform/controls/FailureBoundary.h"
#include "platform/controls/PeerOf.h"
#include "platform/core/Text.h"

#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace {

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

} // namespace

QString ButtonAccessible::text(QAccessible::Text t) const
{
    if (const TButton* button = Button(); button && t == QAccessible::Name)
        return Readable(button->Caption());
    if (const TButton* button = Button(); button && t == QAccessible::Description && Describer())
        return FromWindows1252(Describer()(*button));
    return QAccessibleWidget::text(t);
}

QAccessible::State ButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (const TButton* button = Button()) {
        state.focusable = button->CanFocus();
        state.focused = button->Focused();
        state.pressed = button->Pressed();
    }
    return state;
}

QStringList ButtonAccessible::actionNames() const
{
    const TButton* button = Button();
    return button && button->Enabled() ? QStringList{pressAction()} : QStringList{};
}

void ButtonAccessible::doAction(const QString& action)
{
    if (action != pressAction())
        return;
    // After the caller has its answer: a click's handler may show a modal box, and the screen
    // reader that pressed must not wait for it to close.
    QMetaObject::invokeMethod(
        qApp,
        [peer = QPointer<QWidget>(widget())] {
            auto* button = dynamic_cast<TButton*>(ControlOfPeer(peer.data()));
            if (!button || !button->Enabled() || !button->Showing())
                return;
            // While a modal box is open, no click reaches the windows it blocks; nor while a
            // command's work handles the events, as under its progress box, which blocks the
            // other windows' input itself.
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != peer->window())
                return;
            if (HandlerRunning())
                return;
            button->Click();
        },
        Qt::QueuedConnection);
}

const TButton* ButtonAccessible::Button() const
{
    return dynamic_cast<const TButton*>(ControlOfPeer(object()));
}
