// Errors that end the game. Nothing in the game catches them; the program's
// top level reports them with their type name as the caption.
#pragma once

#include <stdexcept>
#include <string>

class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // Shown to the player as the caption of the error report.
    virtual const char* typeName() const noexcept = 0;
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
