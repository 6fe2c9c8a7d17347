#include "platform/application/ProgressBox.h"

#include "platform/application/Application.h"
#include "platform/controls/WinControl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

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

// While the box stands, no input reaches another window. The box does not take the
// activation from the window it stands over (see Show), so the keyboard stays there: that
// window's keys go on to the box, as if the box held the keyboard (Escape or a press of its
// button cancels), and its mouse goes nowhere. The filter sits on the windows themselves, behind
// the application's filters, so that a screen reader still hears each key first, as it did
// when the box held the keyboard. A window manager's close is no input: it reaches the window,
// which ends the program once the work has stopped.
// Relies on Qt: its AT-SPI bridge hears keys in an application event filter, which comes before
// a window's own; checked on 6.4.
class TProgressBox::InputToBox final : public QObject {
public:
    explicit InputToBox(QWidget* box) : box_(box)
    {
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window != box->windowHandle()) {
                window->installEventFilter(this);
                others_.emplace_back(window);
            }
    }
    ~InputToBox() override
    {
        for (const QPointer<QWindow>& window : others_)
            if (window)
                window->removeEventFilter(this);
    }
    InputToBox(const InputToBox&) = delete;
    InputToBox& operator=(const InputToBox&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!event->isInputEvent())
            return false;
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && box_ && box_->windowHandle())
            QCoreApplication::sendEvent(box_->windowHandle(), event);
        return true;
    }

private:
    QPointer<QWidget> box_;
    std::vector<QPointer<QWindow>> others_;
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
    inputToBox_.reset();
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
    // Not modal, and shown without taking the activation, which Qt gives a modal window as it
    // maps it. A window that loses the activation and gets it back is presented anew by a screen
    // reader: as the box went after a long load, Orca announced the window and its focus again,
    // each event a round of questions over the bus while the program answered, a few seconds
    // after a load of thousands of tiles, and only when the load had been long enough for a box.
    // The box blocks the other windows' input itself (InputToBox).
    dialog->setAttribute(Qt::WA_ShowWithoutActivating);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    dialog->setMinimumDuration(0);
    dialog->setRange(0, kBarSteps);
    dialog->show();
    // The keys handed to the box go to its button, which holds the box's focus as it would
    // have, had the box taken the activation.
    // Relies on Qt: a key sent to a widget's window goes to the widget that setFocus made the
    // window's focus while the window was not active; checked on 6.4, 6.8, 6.11. Pinned by
    // ManyTilesTest.TheWindowsKeysReachTheBoxWhileItStands.
    if (auto* button = dialog->findChild<QPushButton*>())
        button->setFocus();
    dialog_ = std::move(dialog);
    inputToBox_ = std::make_unique<InputToBox>(dialog_.get());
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
