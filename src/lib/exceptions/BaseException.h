#pragma once
// The general exception of the system: a kind name, an optional message and an optional cause.
// Every failure the program raises on purpose is one of these; the one-line text form
// ("kind: message") and the chain of causes are what logs and error reports print.

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelworth::lib::exceptions {

class BaseException : public std::exception {
public:
    // No message, no cause.
    BaseException() = default;
    // The message as given, no cause.
    explicit BaseException(std::string message);
    // The message and the cause (typically std::current_exception() inside a catch block).
    BaseException(std::string message, std::exception_ptr cause);
    // Only a cause: the message is the cause's one-line text form, as the platform does it.
    explicit BaseException(std::exception_ptr cause);

    // The kind name used in the one-line text form; each subclass returns its own class name.
    virtual std::string_view kind() const noexcept { return "Exception"; }

    // The message given at construction; absent when none was given.
    const std::optional<std::string>& getMessage() const noexcept { return message_; }
    // The cause given at construction; null when none was given.
    std::exception_ptr getCause() const noexcept { return cause_; }
    // Adds a text to the message, after a blank; the text becomes the message when there is none.
    // For a reader that knows where a failure arose: it adds the place and rethrows the same
    // exception, whose kind and text stay as they were.
    void appendToMessage(std::string_view text);

    // The one-line text form: the kind, and ": " plus the message when there is one.
    std::string toString() const;
    // The message, or the kind name when there is none.
    const char* what() const noexcept override;

    // The one-line text form of any exception: ours through toString(), a standard exception as
    // its type's kind ("std::exception") and what(), anything else as "unknown exception".
    static std::string oneLine(std::exception_ptr error);
    // The cause of one of our exceptions; null for any other exception, for none, or when it has no
    // cause.
    static std::exception_ptr causeOf(const std::exception_ptr& error);
    // The one-line text forms of the exception and of each of its causes in turn (at most 64).
    static std::vector<std::string> chainLines(std::exception_ptr error);
    // The one-line text form of the exception followed by one "Caused by: ..." line per cause,
    // each line ended by lineEnd.
    static std::string chainText(std::exception_ptr error, std::string_view lineEnd = "\n");

private:
    std::optional<std::string> message_;
    std::exception_ptr cause_;
};

} // namespace pelworth::lib::exceptions

// Declares an exception kind: a class that inherits every constructor of its base and names itself.
#define PEL_EXCEPTION_KIND(Name, Base)                                                                       \
    class Name : public Base {                                                                               \
        using BaseKind = Base;                                                                               \
                                                                                                             \
    public:                                                                                                  \
        using BaseKind::BaseKind;                                                                            \
        std::string_view kind() const noexcept override { return #Name; }                                    \
    }
