#include "lib/exceptions/BaseException.h"

#include <utility>

namespace pelworth::lib::exceptions {

BaseException::BaseException(std::string message) : message_(std::move(message)) {}

BaseException::BaseException(std::string message, std::exception_ptr cause)
    : message_(std::move(message)), cause_(std::move(cause)) {}

BaseException::BaseException(std::exception_ptr cause) : cause_(std::move(cause)) {
    // A null cause leaves the message absent; an IOException with message "x" gives "IOException:
    // x".
    if (cause_) {
        message_ = oneLine(cause_);
    }
}

void BaseException::appendToMessage(std::string_view text) {
    if (message_) {
        *message_ += ' ';
        *message_ += text;
    } else {
        message_ = std::string(text);
    }
}

std::string BaseException::toString() const {
    std::string text(kind());
    if (message_) {
        text += ": ";
        text += *message_;
    }
    return text;
}

const char* BaseException::what() const noexcept {
    if (message_) {
        return message_->c_str();
    }
    // data() passes no length, so kind() must view null-terminated text, such as a string literal.
    return kind().data();
}

std::string BaseException::oneLine(std::exception_ptr error) {
    if (!error) {
        return "null";
    }
    // BaseException must be caught before its base std::exception, or the kind would be lost.
    try {
        std::rethrow_exception(error);
    } catch (const BaseException& e) {
        return e.toString();
    } catch (const std::exception& e) {
        return std::string("std::exception: ") + e.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::exception_ptr BaseException::causeOf(const std::exception_ptr& error) {
    if (!error) {
        return nullptr;
    }
    try {
        std::rethrow_exception(error);
    } catch (const BaseException& e) {
        return e.getCause();
    } catch (...) {
    }
    return nullptr;
}

std::vector<std::string> BaseException::chainLines(std::exception_ptr error) {
    std::vector<std::string> lines{oneLine(error)};
    // Walk the causes; a chain is finite by construction, but guard against a pathological depth.
    std::exception_ptr cause = causeOf(error);
    for (int depth = 0; cause && depth < 64; ++depth) {
        lines.push_back(oneLine(cause));
        cause = causeOf(cause);
    }
    return lines;
}

std::string BaseException::chainText(std::exception_ptr error, std::string_view lineEnd) {
    std::string text;
    for (const std::string& line : chainLines(error)) {
        if (!text.empty()) {
            text += "Caused by: ";
        }
        text += line;
        text += lineEnd;
    }
    return text;
}

} // namespace pelworth::lib::exceptions
