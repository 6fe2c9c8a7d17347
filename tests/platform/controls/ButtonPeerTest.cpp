// The push button a button shows itself through: made many at a time, the peers give the event
// loop no work that walks the events still waiting.

#include "platform/application/Application.h"
#include "platform/controls/Button.h"
#include "platform/controls/ChildLayers.h"
#include "platform/forms/Form.h"
#include "support/Gui.h"
#include "support/ShownForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using ButtonPeer = ShownFormTest;

TEST_F(ButtonPeer, ButtonsShownOnAFormPostTheirParentsNoLayoutRequest)
{
    // Each such request, posted while its parent has one waiting, walks every event that is
    // waiting: made between two rounds of the event loop, tiles would cost in proportion to
    // their number each.
    MakeForm(300, 200);
    ASSERT_TRUE(ShowForm());
    QCoreApplication::processEvents();

    QSet<const QObject*> layers; // which only buttons post to
    std::vector<const QObject*> requested;
    std::vector<TButton*> buttons;
    {
        const gui::EventCounter<QWidget> requests(QEvent::LayoutRequest);
        for (int i = 0; i < ChildLayers::DirectChildren + 2 * ChildLayers::LayerSize + 10; ++i) {
            auto* button = new TButton(form);
            button->SetBounds(i % 200, 10, 30, 30);
            button->SetCaption("A");
            button->SetParent(form);
            buttons.push_back(button);
            if (button->Peer()->parentWidget() != form->Peer())
                layers.insert(button->Peer()->parentWidget());
        }
        ChildLayers::ShowPending();
        QCoreApplication::processEvents(); // delivers the requests to polish
        QCoreApplication::processEvents(); // and what they posted
        requested = requests.receivers;
    }

    ASSERT_FALSE(layers.isEmpty());
    EXPECT_EQ(std::count_if(requested.begin(), requested.end(), [&](const QObject* r) { return layers.contains(r); }), 0);
    for (const TButton* button : buttons)
        EXPECT_TRUE(button->Peer()->isVisible());
}

} // namespace
