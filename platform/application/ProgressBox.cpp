#include "platform/application/ProgressBox.h"

#include "platform/application/Application.h"
#include "platform/controls/WinControl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressDialog>

#include <algorithm>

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
    dialog_.reset();
    if (QWidget* window = Window())
        window->activateWindow();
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
    cancelled_ = static_cast<const ProgressDialog*>(dialog_.get())->CancelAsked();
    lastEvents_ = clock_.elapsed();
    eventsTook_ = lastEvents_ - now;
    eventsSpent_ += eventsTook_;
    if (repaint)
        repaintTook_ = eventsTook_;
}

void TProgressBox::Show()
{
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
}
