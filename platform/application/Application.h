#pragma once
// The application object: it owns the forms, runs the message loop, and is the one failure
// boundary between the platform and program code. Every handler the platform calls goes
// through CallHandler, which hands whatever it throws to HandleException. Start-up, with its
// own boundary, is in Startup.h.

#include "platform/core/Component.h"

#include <exception>
#include <functional>
#include <new>
#include <string>

class TForm;

class TApplication : public TComponent {
public:
    TApplication() : TComponent(nullptr) {}
    ~TApplication() override;

    std::string ClassName() const override { return "TApplication"; }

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

    TForm* MainForm() const { return mainForm_; }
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
    // The program file's name without its directory; empty before the Qt application exists.
    static std::string ProgramFileName();

    // Called by a form that is being destroyed.
    void FormDestroyed(TForm* form);
    // Destroys every form, last made first, while the Qt application still exists.
    void DestroyForms() { DestroyComponents(); }

private:
    void FormCreated(TForm* form);

    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
};

extern TApplication* const Application;

// The failure boundary: runs a handler and hands any failure to the failure display. It never
// throws: a failure of the failure display itself is written to stderr as one line, and the
// program goes on.
void CallHandler(const std::function<void()>& handler) noexcept;

// How a failure's message is completed with a ".": the failure display adds one after a
// character that sorts after "." by its code (a letter or a digit, say), the start-up failure
// text after any character but "." itself. An empty message gets none either way.
enum class TFullStop { AfterLetterOrDigit, UnlessPresent };
std::string FullStopFor(const std::string& message, TFullStop rule = TFullStop::AfterLetterOrDigit);
// The text that the failure display shows: the message with its full stop.
std::string FailureDisplayText(const std::string& message);
