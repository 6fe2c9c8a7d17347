/*
 * Runs an action and turns the exception it ends in into a value that tests can compare and print.
 */
#include "support/Failure.h"

#include "platform/core/Exceptions.h"

std::ostream& operator<<(std::ostream& out, const Failure& failure)
{
    return out << failure.className << ": " << failure.text;
}

std::optional<Failure> FailureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& failure) {
        return Failure{failure.ClassName(), failure.Message()};
    } catch (const std::exception& other) {
        return Failure{"std::exception", other.what()};
    }
    // Reached only when the action returned normally.
    return std::nullopt;
}
