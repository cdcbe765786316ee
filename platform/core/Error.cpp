/*
 * Builds the engine's error stack; the exception text is every entry's message, oldest first, one
 * per line.
 */
#include "core/Error.h"

namespace tamdesk::db {

namespace {
std::string joined(const std::vector<ErrorEntry>& entries)
{
    std::string text;
    for (const auto& e : entries) {
        if (!text.empty())
            text += "\n";
        text += e.message;
    }
    return text;
}
} // namespace

EDBEngineError::EDBEngineError(ErrorCode code, const std::string& message)
    : EDBEngineError(std::vector<ErrorEntry>{{static_cast<int>(code), message}})
{
}

EDBEngineError::EDBEngineError(std::vector<ErrorEntry> entries)
    : std::runtime_error(joined(entries)), entries_(std::move(entries))
{
    // An empty stack gets one InvalidRequest entry, so last() and errorCode() always have an entry
    // to read.
    if (entries_.empty())
        entries_.push_back({static_cast<int>(ErrorCode::InvalidRequest), "unknown error"});
}

EDBEngineError EDBEngineError::with(ErrorCode code, const std::string& message) const
{
    auto entries = entries_;
    entries.push_back({static_cast<int>(code), message});
    // Rebuilt rather than appended in place, so the copy's what() text includes the new message.
    return EDBEngineError(std::move(entries));
}

} // namespace tamdesk::db
