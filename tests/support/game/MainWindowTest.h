#pragma once
// A fixture with the real main window, built as start-up builds it and shown.

#include "app/Lettrino1.h"
#include "support/Gui.h"
#include "support/game/MainWindow.h"
#include "tiles/Spielstein.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shown_.emplace();
        ASSERT_TRUE(shown_->Exposed());
    }
    void TearDown() override { shown_.reset(); }

    TLettrino1& Window() { return *Lettrino1; }

    // The tiles in component-list order.
    std::vector<TSpielstein*> Tiles() const { return TilesOf(*Lettrino1); }

    void ClickButton(TButton* button) { gui::Click(Window(), gui::CentreOf(*button)); }

    gui::FailureLog failures;

private:
    std::optional<ShownMainWindow> shown_;
};
