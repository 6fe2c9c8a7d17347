#pragma once
// The box that shows how far a long piece of work has come. Work that a handler does in one go
// makes one at its start and tells it each step; the box appears only once the work has taken
// longer than ShowAfterMs, so short work shows nothing. From then on the box stands over the
// form, which keeps the activation: the application's events are handled between steps (the
// windows repaint, the box moves), but no input reaches any other window (their keys go to the
// box), so no other command can start meanwhile.
// Everything stays in the one thread: the work itself calls back into the event loop. Input
// that came before the box appeared is handled after the work, in order; a close of the window
// the box stands over ends the program once the work has stopped.
// Controls that the work makes appear as it goes and are repainted in batches, each when the
// repaint can be afforded: a repaint draws every control beneath the new ones, so the whole of
// event handling is kept to a tenth of the time, and the work stays in proportion to its size.
// Once a repaint has taken longer than LongestRepaintMs, the box would stand still that long
// each time: the rest is repainted once, at the end, while the box still stands.

#include "platform/controls/ChildLayers.h"

#include <QElapsedTimer>

#include <cstdint>
#include <memory>
#include <string>

class QProgressDialog;
class QWidget;
class TWinControl;

class TProgressBox {
public:
    // How long work runs before the box appears, and how long at least between two rounds of
    // event handling. Tests set both to 0.
    static inline int ShowAfterMs = 500;
    static inline int HandleEventsEveryMs = 50;
    static inline int LongestRepaintMs = 200;

    // The text is UTF-8. Without a cancel text the box has no button and the work cannot be
    // cancelled.
    // The box stands over the window of the given control, if there is one.
    TProgressBox(TWinControl* over, std::string text, std::int64_t total, std::string cancelText = {});
    ~TProgressBox();
    TProgressBox(const TProgressBox&) = delete;
    TProgressBox& operator=(const TProgressBox&) = delete;

    // A new stage of the work, with its own text and total; the box stays up if it is.
    void Restart(std::string text, std::int64_t total);
    // How far the work has come, out of the total. Costs a look at the clock unless it is
    // time to show the box or to handle the events.
    void Step(std::int64_t done);
    // Whether the player has asked to cancel (only a box with a cancel button can be), or the
    // program is to end: work stops the same way for both.
    bool Cancelled() const { return cancelled_; }
    bool Shown() const { return dialog_ != nullptr; }

private:
    class InputBefore;
    class InputToBox;

    void Show();
    void PaintWhole();
    QWidget* Window() const;

    TWinControl* over_;
    std::string text_;
    std::int64_t total_;
    std::string cancelText_;
    std::unique_ptr<QProgressDialog> dialog_;
    bool cancelled_ = false;
    QElapsedTimer clock_;
    // When the events were last handled, how long that took, and how long all rounds took, in
    // milliseconds of clock_.
    std::int64_t lastEvents_ = 0;
    std::int64_t eventsTook_ = 0;
    std::int64_t eventsSpent_ = 0;
    // How long the last round took that repainted what the work made.
    std::int64_t repaintTook_ = 0;
    ChildLayers::HoldBack holdBack_;
    std::unique_ptr<InputBefore> inputBefore_;
    std::unique_ptr<InputToBox> inputToBox_;
};
