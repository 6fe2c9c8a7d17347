#pragma once
// The class library's failures. Each carries its class name, so that a failure shown at
// start-up can name it, and a German text from the library's message table.

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
    virtual std::string ClassName() const { return "Exception"; }
};

#define PLATFORM_EXCEPTION(Name, Base)                                                   \
    class Name : public Base {                                                           \
    public:                                                                              \
        using Base::Base;                                                                \
        std::string ClassName() const override { return #Name; }                         \
    };

PLATFORM_EXCEPTION(EStreamError, Exception)
PLATFORM_EXCEPTION(EFilerError, EStreamError)
PLATFORM_EXCEPTION(EReadError, EFilerError)
PLATFORM_EXCEPTION(EWriteError, EFilerError)
PLATFORM_EXCEPTION(EClassNotFound, EFilerError)
PLATFORM_EXCEPTION(EFCreateError, EStreamError)
PLATFORM_EXCEPTION(EFOpenError, EStreamError)
PLATFORM_EXCEPTION(EComponentError, Exception)
PLATFORM_EXCEPTION(EInvalidOperation, Exception)
PLATFORM_EXCEPTION(EOutOfResources, Exception)
PLATFORM_EXCEPTION(EOutOfMemory, Exception)
PLATFORM_EXCEPTION(EInvalidGraphic, Exception)

#undef PLATFORM_EXCEPTION

// The library's message table: the texts that its failures carry.
namespace msg {
inline constexpr const char* StreamReadError = "Stream-Read-Fehler";
inline constexpr const char* StreamWriteError = "Stream-Write-Fehler";
inline constexpr const char* InvalidStreamFormat = "Ungültiges Stream-Format";
inline constexpr const char* InvalidPropertyValue = "Ungültiger Wert der Eigenschaft";
inline constexpr const char* PropertyDoesNotExist = "Eigenschaft existiert nicht";
inline constexpr const char* InvalidPropertyPath = "Ungültiger Pfad für Eigenschaft";
inline constexpr const char* ErrorReadingProperty = "Fehler beim Lesen von %s%s%s: %s";
inline constexpr const char* InvalidComponentName = "''%s'' ist kein gültiger Komponentenname";
inline constexpr const char* DuplicateComponentName = "Eine Komponente mit der Bezeichnung %s existiert bereits";
inline constexpr const char* ClassNotFound = "Klasse %s nicht gefunden";
inline constexpr const char* FileCreateError = "Datei %s kann nicht erstellt werden";
inline constexpr const char* FileOpenError = "Datei %s kann nicht geöffnet werden";
inline constexpr const char* ApplicationErrorCaption = "Anwendungsfehler";
inline constexpr const char* StartupFailure = "Exception %s in Modul %s bei %p.\n%s%s";
inline constexpr const char* ControlHasNoParent = "Element '%s' hat kein übergeordnetes Fenster";
inline constexpr const char* OutOfMemory = "Zu wenig Arbeitsspeicher";
inline constexpr const char* UnknownFailure = "Unbekannter Fehler";
inline constexpr const char* CannotFocus = "Ein unsichtbares oder deaktiviertes Fenster kann keinen Fokus erhalten";
} // namespace msg

// One value for a placeholder of a message-table text: text for %s, a code address for %p.
class FormatArg {
public:
    FormatArg(std::string text) : text_(std::move(text)) {}
    FormatArg(const char* text) : text_(text) {}
    // Written as hexadecimal digits in upper case, two for each byte of an address.
    FormatArg(const void* address);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// Fills the %s and %p placeholders of a message-table text in order; "%%" stands for "%".
std::string Format(const char* pattern, std::initializer_list<FormatArg> args);

// Hands the failure that is being caught to use, as the library's exception: one of the
// library's own as it is, running out of memory as EOutOfMemory "Zu wenig Arbeitsspeicher",
// any other std::exception as an Exception with its text, anything else as "Unbekannter
// Fehler". Only for use inside a catch block.
void PassCaughtFailure(const std::function<void(const Exception&)>& use);
