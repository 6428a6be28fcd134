// Editing rules of the number entry field.
#include "platform/sdl/number_entry.hpp"

#include <algorithm>
#include <climits>
#include <string>

namespace platform {

// The cap keeps largest + 1, the cancel answer, inside an int.
NumberEntry::NumberEntry(int largest, int smallest, bool cancelAllowed)
    : largest_(std::min(largest, INT_MAX - 1)), smallest_(smallest), cancelAllowed_(cancelAllowed),
      maxDigits_(static_cast<int>(std::to_string(largest < 0 ? 0 : largest).size())) {}

bool NumberEntry::typeDigit(int digit) {
    if (digit < 0 || digit > 9) return false;
    // A lone 0 is replaced rather than followed, so "07" never shows.
    std::string candidate = text_ == "0" ? std::string() : text_;
    candidate += static_cast<char>('0' + digit);
    if (static_cast<int>(candidate.size()) > maxDigits_) return false;
    if (std::stoll(candidate) > largest_) return false;
    text_ = std::move(candidate);
    return true;
}

bool NumberEntry::erase() {
    if (text_.empty()) return false;
    text_.pop_back();
    return true;
}

std::optional<int> NumberEntry::confirm() const {
    if (text_.empty()) return cancel();
    const long long value = std::stoll(text_);
    if (value < smallest_) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<int> NumberEntry::cancel() const {
    if (!cancelAllowed_) return std::nullopt;
    return largest_ + 1;
}

}  // namespace platform
