// The editing rules of the number entry field: which keystrokes it takes and
// what a confirmation or cancel answers. Knows nothing of windows or drawing.
#pragma once

#include <optional>
#include <string>

namespace platform {

class NumberEntry {
public:
    // Only numbers from 0 up are typed: there is no minus sign.
    NumberEntry(int largest, int smallest, bool cancelAllowed);

    // False, leaving the text as it was, for a digit that would make the
    // number longer than `largest` has digits, or larger than it.
    bool typeDigit(int digit);
    bool erase();
    // The number typed; the cancel value for an empty field; nothing while
    // the number is below `smallest` (the field stays open).
    std::optional<int> confirm() const;
    // largest + 1, or nothing when cancelling is not allowed.
    std::optional<int> cancel() const;

    const std::string& text() const { return text_; }
    int maxDigits() const { return maxDigits_; }

private:
    int largest_;
    int smallest_;
    bool cancelAllowed_;
    int maxDigits_;
    std::string text_;
};

}  // namespace platform
