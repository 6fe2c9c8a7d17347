/*
 * Follows a failure from a handler to the user: the boundary catches what is thrown and turns it
 * into a message, the message may gain a full stop, and one modal box shows it under the
 * application's title. The box blocks its caller, so the test that opens it must arrange the
 * closing click beforehand.
 */
#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "support/Gui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// The character codes decide: "2" (0x32) sorts after the stop (0x2E), "-" (0x2D) just before it.
// The last UTF-8 byte of "ö" is 0xB6, which must count as later even where char is signed.
TEST(FailureDisplay, AppendsAStopOnlyAfterCharactersThatSortAfterIt)
{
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
    // Runs inside the box's own event loop, so it has to be queued before HandleException. Its
    // click on OK is what lets that call return.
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

// Only dots in the file name count, not the one in the folder a.b. The first character keeps its
// case.
TEST(ApplicationTitle, IsTheFileNameUpToItsFirstDotWithTheRestInLowerCase)
{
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
    // Must exist before the handlers run, to gather their messages. Four calls leave three, as the
    // last throws nothing.
    gui::FailureLog failures;
    CallHandler([] { throw EReadError("Stream-Read-Fehler"); });
    CallHandler([] { throw std::bad_alloc(); });
    CallHandler([] { throw 42; });
    CallHandler([] {});
    EXPECT_EQ(failures.messages,
        (std::vector<std::string>{"Stream-Read-Fehler", "Zu wenig Arbeitsspeicher", "Unbekannter Fehler"}));
}

} // namespace
