/*
 * Checks how a failure travels from a throwing handler to what the user sees, and how the texts on
 * that way are built. CallHandler runs a callable and catches what it throws; the failure then
 * reaches Application, whose OnException handler can take it in place of the message box.
 * Application is shared by the tests, so a test that installs its own handler takes it out again
 * before it ends. The remaining tests compare the message, title and start-up texts with fixed
 * strings.
 */
#include "platform/application/Application.h"
#include "platform/application/Startup.h"
#include "platform/controls/FailureBoundary.h"
#include "platform/core/Exceptions.h"
#include "support/Gui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(FailureDisplay, AppendsAStopOnlyAfterCharactersThatSortAfterIt)
{
    // The last byte decides: a stop is added only if it is greater than '.' (0x2E). So '!' (0x21),
    // ')' (0x29), ',' (0x2C), '-' (0x2D) and the space (0x20) get none, while '2' (0x32) does. The
    // "ö" ends in the UTF-8 byte 0xB6, which counts as greater only when compared as unsigned.
    const std::pair<const char*, const char*> cases[] = {
        {"Stream-Read-Fehler", "Stream-Read-Fehler."},
        {"Fehler 42", "Fehler 42."},
        {"Schon fertig.", "Schon fertig."},
        {"Achtung!", "Achtung!"},
        {"Klammer)", "Klammer)"},
        {"Komma,", "Komma,"},
        {"Strich-", "Strich-"},
        {"Leerzeichen ", "Leerzeichen "},
        {"Umlaut ö", "Umlaut ö."},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(FailureDisplayText(message), shown) << message;
}

TEST(FailureDisplay, ShowsOneModalErrorBoxTitledWithTheApplicationTitle)
{
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool modal = false;
    int buttons = 0;
    // Queued before the failure is raised, because HandleException does not return while the modal
    // box is open. The timer fires in the box's own event loop, reads the box and clicks Ok;
    // without that click the test would hang.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        modal = box->windowModality() == Qt::ApplicationModal;
        buttons = static_cast<int>(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    Application->HandleException(EFOpenError("Datei Lettrino.dat kann nicht geöffnet werden"));
    EXPECT_EQ(text, QString::fromUtf8("Datei Lettrino.dat kann nicht geöffnet werden."));
    EXPECT_EQ(title.toStdString(), Application->Title());
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_TRUE(modal);
    EXPECT_EQ(buttons, 1);
}

TEST(ApplicationTitle, IsTheFileNameUpToItsFirstDotWithTheRestInLowerCase)
{
    // Only dots after the last slash count, so the one in "/opt/a.b/" cuts nothing off. The first
    // letter keeps its case: "pLETTRINO1" becomes "plettrino1", but "LETTRINO" becomes "Lettrino".
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/Lettrino", "Lettrino"},
        {"/x/pLETTRINO1.EXE", "plettrino1"},
        {"LETTRINO.tar.gz", "Lettrino"},
        {"/opt/a.b/lettrino", "lettrino"},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(TApplication::TitleFromFileName(path), title) << path;
}

TEST(FailureBoundary, CatchesEveryFailureOfAHandlerAndNamesRunningOutOfMemory)
{
    gui::FailureLog failures;
    CallHandler([] { throw EReadError("Stream-Read-Fehler"); });
    CallHandler([] { throw std::bad_alloc(); });
    CallHandler([] { throw 42; });
    // A handler that returns normally must add no message, so four calls leave three entries.
    CallHandler([] {});
    EXPECT_EQ(failures.messages,
        (std::vector<std::string>{"Stream-Read-Fehler", "Zu wenig Arbeitsspeicher", "Unbekannter Fehler"}));
}

TEST(FailureBoundary, HandsOnEveryFailureAsTheLibrarysOwn)
{
    std::vector<std::string> classes;
    Application->OnException = [&](const std::exception& e) {
        // A std::runtime_error passed on unchanged would fail this cast and be recorded as
        // "foreign".
        auto* own = dynamic_cast<const Exception*>(&e);
        classes.push_back(own ? own->ClassName() + ": " + own->Message() : "foreign");
    };
    CallHandler([] { throw EWriteError("Stream-Write-Fehler"); });
    CallHandler([] { throw std::runtime_error("roh"); });
    CallHandler([] { throw std::bad_alloc(); });
    // The handler refers to the local vector, which is gone once the test returns.
    Application->OnException = nullptr;
    EXPECT_EQ(classes, (std::vector<std::string>{"EWriteError: Stream-Write-Fehler", "Exception: roh",
        "EOutOfMemory: Zu wenig Arbeitsspeicher"}));
}

TEST(FailureBoundary, AFailureOfTheFailureDisplayIsOneLineOnStderrAndTheProgramGoesOn)
{
    int shown = 0;
    Application->OnException = [&](const std::exception&) {
        // The line break in the message must come out as a space, or the count of two line ends
        // below would be three.
        if (++shown == 1)
            throw EInvalidOperation("Anzeige\nkaputt");
        throw 7;
    };
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(CallHandler([] { throw EReadError("Stream-Read-Fehler"); }));
    EXPECT_NO_THROW(CallHandler([] { throw std::bad_alloc(); }));
    const std::string err = testing::internal::GetCapturedStderr();
    Application->OnException = nullptr;
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("EInvalidOperation: Anzeige kaputt\n"), std::string::npos) << err;
    EXPECT_NE(err.find("Exception: Unbekannter Fehler\n"), std::string::npos) << err;
}

TEST(StartupFailure, NamesTheClassTheModuleAndTheAddressAndEndsTheMessageWithAFullStopUnlessItHasOne)
{
    const void* address = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(0xBEEF));
    // Two hex digits for each byte of a pointer, padded with zeros: with 8-byte pointers, twelve
    // zeros and then BEEF.
    const std::string at = std::string(2 * sizeof(void*) - 4, '0') + "BEEF";
    EXPECT_EQ(StartupFailureText(EInvalidGraphic("JPEG-Fehler: kaputtes Bild"), "Lettrino", address),
        "Exception EInvalidGraphic in Modul Lettrino bei " + at + ".\nJPEG-Fehler: kaputtes Bild.");
    // Unlike the failure display, start-up completes a message that ends in "!" as well.
    EXPECT_EQ(StartupFailureText(Exception("Halt!"), "Lettrino", address),
        "Exception Exception in Modul Lettrino bei " + at + ".\nHalt!.");
    EXPECT_EQ(StartupFailureText(Exception("Halt."), "Lettrino", address),
        "Exception Exception in Modul Lettrino bei " + at + ".\nHalt.");
    // An empty message gets no stop, so the text ends right after the line break.
    EXPECT_EQ(StartupFailureText(Exception(""), "Lettrino", address),
        "Exception Exception in Modul Lettrino bei " + at + ".\n");
}

} // namespace
