#pragma once
// A shown form with three buttons A, B and C in tab order, and a journal of what reaches
// them, for the tests of the form's mouse and key routers.

#include "support/Gui.h"
#include "support/ShownForm.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

// What reached a control, in order, as "Name:Event x,y".
struct Journal {
    std::vector<std::string> entries;

    void Watch(TControl& control)
    {
        const std::string name = control.Name();
        auto coords = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
        control.OnMouseDown = [this, name, coords](TObject*, TMouseButton b, TShiftState s, int x, int y) {
            entries.push_back(name + ":Down" + (b == TMouseButton::mbLeft ? "L " : "R ") + coords(x, y)
                + ((s & ssDouble) ? " double" : ""));
        };
        control.OnMouseMove = [this, name, coords](TObject*, TShiftState, int x, int y) {
            entries.push_back(name + ":Move " + coords(x, y));
        };
        control.OnMouseUp = [this, name, coords](TObject*, TMouseButton b, TShiftState, int x, int y) {
            entries.push_back(name + ":Up" + (b == TMouseButton::mbLeft ? "L " : "R ") + coords(x, y));
        };
        control.OnClick = [this, name](TObject*) { entries.push_back(name + ":Click"); };
    }
    std::string Take()
    {
        std::string all;
        for (const auto& e : entries)
            all += (all.empty() ? "" : " | ") + e;
        entries.clear();
        return all;
    }
};

class FormFixture : public ShownFormTest {
protected:
    void SetUp() override
    {
        MakeForm(300, 200);
        form->SetName("Form");
        a = AddNamedButton("A", 10, 10, 0);
        b = AddNamedButton("B", 100, 10, 1);
        c = AddNamedButton("C", 10, 100, 2);
        ASSERT_TRUE(ShowForm());
        // Every test starts with the pointer over the bare surface, wherever the last one left it.
        gui::Move(*form, {290, 190});
        for (TControl* control : std::initializer_list<TControl*>{form, a, b, c})
            journal.Watch(*control);
    }

    TButton* AddNamedButton(const char* name, int left, int top, int tab)
    {
        TButton* button = AddButton({left, top, 75, 25}, name);
        button->SetName(name);
        button->SetTabOrder(tab);
        return button;
    }
    bool LooksPressed(TButton* button) { return static_cast<QPushButton*>(button->Peer())->isDown(); }
    bool LooksDefault(TButton* button) { return static_cast<QPushButton*>(button->Peer())->isDefault(); }

    TButton* a = nullptr;
    TButton* b = nullptr;
    TButton* c = nullptr;
    Journal journal;
};
