#pragma once
// The application object: it owns the forms, runs the message loop, and is the failure
// display: the failure boundary (controls/FailureBoundary.h) hands it whatever a handler
// throws, through HandleException. Start-up, with its own boundary, is in Startup.h.

#include "platform/core/Component.h"
#include "platform/core/ComponentRef.h"

#include <exception>
#include <functional>
#include <new>
#include <string>

class TForm;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    std::string ClassName() const override { return "TApplication"; }

    // Does nothing; kept for the shape of main (Initialize, CreateForm, then the loop). What
    // must come first (the endings, the limits, the display) RunApplication has done before it
    // builds the forms, where this is called: it cannot install anything in time.
    void Initialize() {}

    // Makes a form owned by the application. The reference holds the form from the moment its
    // construction begins, as handlers run while it is built may use it. The first form made
    // becomes the main form.
    template <class T>
    void CreateForm(T*& reference)
    {
        void* memory = ::operator new(sizeof(T));
        reference = static_cast<T*>(memory);
        try {
            new (memory) T(this);
        } catch (...) {
            reference = nullptr;
            ::operator delete(memory);
            throw;
        }
        FormCreated(reference);
    }

    TForm* MainForm() const;
    // Shows the main form and waits for its pictures: start-up does this inside its failure
    // boundary, so that a picture that cannot be decoded ends the program there.
    void ShowMainForm();
    // Shows the main form and dispatches messages until the quit request arrives.
    void Run();
    // Posts the quit request.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The failure display: ends any mouse capture, then shows the failure's text.
    void HandleException(const std::exception& failure);
    void ShowException(const std::exception& failure);
    // When set, failures go here instead of to the message box.
    std::function<void(const std::exception&)> OnException;

    // The program file's name, without directory and from its first "." on, with every
    // character after the first in lower case.
    std::string Title() const;
    static std::string TitleFromFileName(const std::string& path);

    // Destroys every form, last made first, while the Qt application still exists.
    void DestroyForms() { DestroyComponents(); }

private:
    void FormCreated(TForm* form);

    // Turns null when the form is destroyed, by whoever destroys it.
    TComponentRef<TForm> mainForm_;
    bool terminated_ = false;
};

extern TApplication* const Application;

// How a failure's message is completed with a ".": the failure display adds one after a
// character that sorts after "." by its code (a letter or a digit, say), the start-up failure
// text after any character but "." itself. An empty message gets none either way.
enum class TFullStop { AfterLetterOrDigit, UnlessPresent };
std::string FullStopFor(const std::string& message, TFullStop rule = TFullStop::AfterLetterOrDigit);
// The text that the failure display shows: the message with its full stop.
std::string FailureDisplayText(const std::string& message);
