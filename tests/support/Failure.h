#pragma once
// The failures that tests expect: the class and text of one, the failure an action ends in,
// and the texts that the player reads when the save file cannot be had.

#include <functional>
#include <optional>
#include <ostream>
#include <string>

struct Failure {
    std::string className;
    std::string text;
    bool operator==(const Failure&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Failure& failure);

// The failure that the action ends in, or none. A failure that is not one of the library's own
// is recorded under the class name "std::exception", so that it shows as the wrong class.
std::optional<Failure> FailureOf(const std::function<void()>& action);

inline constexpr const char* kCreateFailure = "Datei Lettrino.dat kann nicht erstellt werden";
inline constexpr const char* kOpenFailure = "Datei Lettrino.dat kann nicht geöffnet werden";
