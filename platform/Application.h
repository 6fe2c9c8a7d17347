#pragma once
// The application object: it owns the forms, runs the message loop, and is the one failure
// boundary between the platform and program code. Every handler the platform calls goes
// through CallHandler, which hands whatever it throws to HandleException.

#include "platform/Component.h"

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

// The failure boundary: runs a handler and hands any failure to the failure display.
void CallHandler(const std::function<void()>& handler);

// The text that the failure display shows: a "." is appended unless the message is empty or
// ends in a character that sorts at or before ".".
std::string FailureDisplayText(const std::string& message);

// Start-up: makes the Qt application, builds the forms, runs the loop. A failure while the
// forms are built is shown as "Anwendungsfehler" and ends with exit code 1; without a display
// the program says so on stderr and ends with 1.
int RunApplication(int argc, char** argv, const std::function<void()>& buildForms);

// The text of the start-up failure box.
std::string StartupFailureText(const std::exception& failure, const std::string& moduleName, const void* address);
