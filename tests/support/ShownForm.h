#pragma once
// A fixture with a form of our class library on the application, of a given client size, with
// the buttons and pictures a test places on it, shown when the test says so. The form goes in
// TearDown, also when a case has failed.

#include "platform/application/Application.h"
#include "platform/controls/Button.h"
#include "platform/controls/Image.h"
#include "platform/forms/Form.h"

#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

class ShownFormTest : public ::testing::Test {
protected:
    void TearDown() override { DestroyForm(); }

    // A new form, in place of the one made before.
    void MakeForm(int clientWidth, int clientHeight)
    {
        DestroyForm();
        form = new TForm(Application);
        form->SetClientWidth(clientWidth);
        form->SetClientHeight(clientHeight);
    }
    void DestroyForm()
    {
        delete form;
        form = nullptr;
    }
    // Shows the form and waits for it on the screen; whether it came in time.
    [[nodiscard]] bool ShowForm()
    {
        form->Show();
        return QTest::qWaitForWindowExposed(form->Peer());
    }

    // A push button on the form, in front of those placed before, with its caption if given.
    TButton* AddButton(QRect bounds, const char* caption = nullptr)
    {
        auto* button = new TButton(form);
        button->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        button->SetParent(form);
        if (caption)
            button->SetCaption(caption);
        return button;
    }
    TImage* AddPicture(QRect bounds)
    {
        auto* picture = new TImage(form);
        picture->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        picture->SetParent(form);
        return picture;
    }

    TForm* form = nullptr;
};
