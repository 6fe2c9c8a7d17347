#include "platform/application/Application.h"

#include "platform/application/Reserves.h"
#include "platform/controls/FailureBoundary.h"
#include "platform/core/ProgramFile.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

namespace {

// Made before main and never destroyed: a program that ends through exit() (Qt ends so when it
// loses the display) would otherwise destroy the forms after Qt's own objects were gone. A
// program that ends normally destroys its forms in RunApplication, while Qt is whole.
union LastingApplication {
    LastingApplication() : object() {}
    ~LastingApplication() {}
    TApplication object;
};
LastingApplication theApplication;

} // namespace

TApplication* const Application = &theApplication.object;

TApplication::TApplication() : TComponent(nullptr)
{
    SetFailureDisplay([](const std::exception& failure) { Application->HandleException(failure); });
}

TApplication::~TApplication()
{
    DestroyComponents();
}

TForm* TApplication::MainForm() const
{
    return mainForm_.Get();
}

void TApplication::FormCreated(TForm* form)
{
    if (!mainForm_) {
        mainForm_ = form;
        terminated_ = false;
        // Closing the main form ends the application.
        form->CloseHandler = [this] { Terminate(); };
    }
}

void TApplication::ShowMainForm()
{
    TForm* form = MainForm();
    if (!form)
        return;
    form->Show();
    form->WaitForPictures();
}

void TApplication::Run()
{
    if (TForm* form = MainForm())
        form->Show();
    if (!terminated_)
        QApplication::exec();
}

void TApplication::Terminate()
{
    terminated_ = true;
    // exit, not quit: Qt's quit first asks every window to close, and the form's window leaves
    // that to the form, which would ask the application again.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TApplication::HandleException(const std::exception& failure)
{
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TForm*>(Components(i)))
            form->CancelMode();
    if (OnException)
        OnException(failure);
    else
        ShowException(failure);
}

void TApplication::ShowException(const std::exception& failure)
{
    // A failure for want of memory or descriptors: the box needs some of its own to be shown.
    GiveBackReserves();
    QWidget* active = QApplication::activeWindow();
    // Owned by the active window: window managers keep a box above the window that owns it.
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title()),
        QString::fromStdString(FailureDisplayText(failure.what())), QMessageBox::Ok, active);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    RenewReserves();
    if (active)
        active->activateWindow();
}

std::string TApplication::Title() const
{
    return TitleFromFileName(ProgramFileName());
}

std::string TApplication::TitleFromFileName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
    title = title.substr(0, title.find('.'));
    for (std::size_t i = 1; i < title.size(); ++i)
        if (title[i] >= 'A' && title[i] <= 'Z')
            title[i] = static_cast<char>(title[i] - 'A' + 'a');
    return title;
}

std::string FullStopFor(const std::string& message, TFullStop rule)
{
    if (message.empty())
        return "";
    const auto last = static_cast<unsigned char>(message.back());
    const bool needed = rule == TFullStop::UnlessPresent ? last != '.' : last > static_cast<unsigned char>('.');
    return needed ? "." : "";
}

std::string FailureDisplayText(const std::string& message)
{
    return message + FullStopFor(message);
}
