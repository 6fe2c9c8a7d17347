#include "platform/application/ProgressBox.h"

#include "platform/application/Application.h"
#include "platform/controls/WinControl.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <xcb/xcb.h>

namespace {

// The bar counts in thousandths, whatever the total: Qt's bar holds an int.
constexpr int kBarSteps = 1000;

// A progress dialog that only its cancel button, Escape or its close box can cancel, and only
// if it has a cancel button at all. Cancelled, it still stands until the work has stopped and
// shown what it made, and then goes with the work's box.
class ProgressDialog final : public QProgressDialog {
public:
    ProgressDialog(QWidget* parent, bool cancellable) : QProgressDialog(parent), cancellable_(cancellable)
    {
        disconnect(this, SIGNAL(canceled()), this, SLOT(cancel()));
        connect(this, &QProgressDialog::canceled, this, [this] { Cancel(); });
    }

    bool CancelAsked() const { return cancelAsked_; }

protected:
    void reject() override { Cancel(); }
    void closeEvent(QCloseEvent* event) override
    {
        Cancel();
        event->ignore();
    }

private:
    void Cancel()
    {
        if (cancellable_)
            cancelAsked_ = true;
    }

    bool cancellable_;
    bool cancelAsked_ = false;
};

// How long a box that has just been shown may take to be mapped before it is painted anyway.
constexpr int kLongestWaitForMapMs = 300;

} // namespace

// Input that reached the program before its box appeared, held back while it stands. The box
// would block it, and Qt drops input to a blocked window: but on one thread, input that arrives
// during a command waits for it, so it goes back to its window, in order, when the box has gone.
class TProgressBox::InputBefore final : public QObject {
public:
    // Gathers the input that has come so far. Events to a window carry everything Qt makes of
    // them for its widgets, so only they are held.
    void Gather()
    {
        QCoreApplication::instance()->installEventFilter(this);
        QCoreApplication::processEvents();
        QCoreApplication::instance()->removeEventFilter(this);
    }
    // Hands it back to the windows still there.
    void GiveBack()
    {
        for (auto& [window, event] : std::exchange(held_, {}))
            if (window)
                QCoreApplication::postEvent(window, event.release());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWindowType() || !event->isInputEvent())
            return false;
        held_.emplace_back(watched, std::unique_ptr<QEvent>(event->clone()));
        return true;
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

// While the box stands, Qt drops a close request to the window that the box blocks. The window
// manager's close (its close box, its key, a close asked by another program) is what a player
// does to end the program whatever it is doing: it goes to the window as a close, which ends
// the program, and the work stops as if cancelled. Only X11 says so where it can be seen.
class TProgressBox::CloseWhileBlocked final : public QAbstractNativeEventFilter {
public:
    explicit CloseWhileBlocked(QWidget* window) : window_(window)
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!window || !connection)
            return;
        windowId_ = static_cast<std::uint32_t>(window->winId());
        const char* name = "WM_DELETE_WINDOW";
        const auto cookie = xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        deleteWindow_ = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        if (deleteWindow_ != XCB_ATOM_NONE)
            QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~CloseWhileBlocked() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* request = static_cast<const xcb_client_message_event_t*>(message);
        if (request->window == windowId_ && request->format == 32 && request->data.data32[0] == deleteWindow_ && window_)
            QCoreApplication::postEvent(window_, new QCloseEvent);
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::uint32_t windowId_ = 0;
    xcb_atom_t deleteWindow_ = XCB_ATOM_NONE;
};

namespace {

int BarValue(std::int64_t done, std::int64_t total)
{
    if (total <= 0)
        return 0;
    const double share = static_cast<double>(std::clamp<std::int64_t>(done, 0, total)) / static_cast<double>(total);
    return static_cast<int>(share * kBarSteps);
}

} // namespace

TProgressBox::TProgressBox(TWinControl* over, std::string text, std::int64_t total, std::string cancelText)
    : over_(over), text_(std::move(text)), total_(total), cancelText_(std::move(cancelText))
{
    clock_.start();
}

TProgressBox::~TProgressBox()
{
    // What the work made is painted while the box still stands, so that nothing of it is left
    // for afterwards.
    ChildLayers::ShowPendingNow();
    if (!dialog_)
        return;
    closeWatch_.reset();
    dialog_.reset();
    if (QWidget* window = Window())
        window->activateWindow();
    inputBefore_->GiveBack();
}

QWidget* TProgressBox::Window() const
{
    return over_ && over_->Peer() ? over_->Peer()->window() : nullptr;
}

void TProgressBox::Restart(std::string text, std::int64_t total)
{
    text_ = std::move(text);
    total_ = total;
    if (dialog_) {
        dialog_->setLabelText(QString::fromStdString(text_));
        dialog_->setValue(0);
    }
}

void TProgressBox::Step(std::int64_t done)
{
    const std::int64_t now = clock_.elapsed();
    if (!dialog_) {
        if (now < ShowAfterMs)
            return;
        Show();
    } else if (now - lastEvents_ < std::max<std::int64_t>(HandleEventsEveryMs, 2 * eventsTook_)) {
        // Handling the events takes at most a third of the time between two rounds.
        return;
    }
    const bool repaint = eventsSpent_ * 10 <= now && repaintTook_ <= LongestRepaintMs;
    if (repaint)
        ChildLayers::ShowPending();
    dialog_->setValue(BarValue(done, total_));
    QCoreApplication::processEvents();
    // A program that is to end stops its work as a cancel does.
    cancelled_ = static_cast<const ProgressDialog*>(dialog_.get())->CancelAsked() || Application->Terminated();
    lastEvents_ = clock_.elapsed();
    eventsTook_ = lastEvents_ - now;
    eventsSpent_ += eventsTook_;
    if (repaint)
        repaintTook_ = eventsTook_;
}

void TProgressBox::Show()
{
    inputBefore_ = std::make_unique<InputBefore>();
    inputBefore_->Gather();
    auto dialog = std::make_unique<ProgressDialog>(Window(), !cancelText_.empty());
    dialog->setWindowTitle(QString::fromStdString(Application->Title()));
    dialog->setLabelText(QString::fromStdString(text_));
    if (cancelText_.empty())
        dialog->setCancelButton(nullptr);
    else
        dialog->setCancelButtonText(QString::fromStdString(cancelText_));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    dialog->setMinimumDuration(0);
    dialog->setRange(0, kBarSteps);
    dialog->show();
    dialog_ = std::move(dialog);
    closeWatch_ = std::make_unique<CloseWhileBlocked>(Window());
    PaintWhole();
}

void TProgressBox::PaintWhole()
{
    // Mapped, the box would show an empty inside until the next round of events, a good part of
    // a second into long work: it is painted as soon as the display has mapped it.
    QElapsedTimer waited;
    waited.start();
    QWindow* window = dialog_->windowHandle();
    while (window && !window->isExposed() && waited.elapsed() < kLongestWaitForMapMs) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    dialog_->repaint();
}
