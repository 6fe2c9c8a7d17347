#pragma once
// A fixture with the real main window, built as start-up builds it and shown.

#include "app/Lettrino1.h"
#include "platform/Application.h"
#include "support/Gui.h"
#include "tiles/Spielstein.h"

#include <gtest/gtest.h>

#include <vector>

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application->CreateForm(Lettrino1);
        Lettrino1->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Lettrino1->Peer()));
    }
    void TearDown() override
    {
        delete Lettrino1;
        Lettrino1 = nullptr;
    }

    TLettrino1& Window() { return *Lettrino1; }

    // The tiles in component-list order.
    std::vector<TSpielstein*> Tiles() const
    {
        std::vector<TSpielstein*> tiles;
        for (int i = 0; i < Lettrino1->ComponentCount(); ++i)
            if (auto* tile = dynamic_cast<TSpielstein*>(Lettrino1->Components(i)))
                tiles.push_back(tile);
        return tiles;
    }

    void ClickButton(TButton* button) { gui::Click(Window(), gui::CentreOf(*button)); }

    gui::FailureLog failures;
};
