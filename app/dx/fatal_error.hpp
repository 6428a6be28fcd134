// Errors that end the game. Nothing in the game catches them; the program's
// top level reports them with their type name as the caption.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

class FatalError : public std::runtime_error {
public:
    // The message stays fixed for each kind of failure; the detail names what
    // failed and why ("data/StackImage.png: 1x1 pixels, needs 60x240"), when
    // that is known.
    explicit FatalError(const std::string& message, std::string detail = {})
        : std::runtime_error(message), detail_(std::move(detail)) {}
    const std::string& detail() const noexcept { return detail_; }
    // Shown to the player as the caption of the error report.
    virtual const char* typeName() const noexcept = 0;

private:
    std::string detail_;
};

// The window or drawing could not be started.
class GraphicsStartError : public FatalError {
public:
    using FatalError::FatalError;
    const char* typeName() const noexcept override { return "GraphicsStartError"; }
};

// A picture the game cannot do without failed to load.
class PictureLoadError : public FatalError {
public:
    using FatalError::FatalError;
    const char* typeName() const noexcept override { return "PictureLoadError"; }
};

// The key map file could not be opened or is not UTF-8 text.
class KeyMapFileError : public FatalError {
public:
    using FatalError::FatalError;
    const char* typeName() const noexcept override { return "KeyMapFileError"; }
};

// The number entry of the seed screen failed.
class SeedEntryError : public FatalError {
public:
    using FatalError::FatalError;
    const char* typeName() const noexcept override { return "SeedEntryError"; }
};
