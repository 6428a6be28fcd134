// The game object: one game's rules state, the pictures it draws, and every
// game operation in a fixed order of virtual slots.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/rules/rules.hpp"

using ImageHandle = std::int32_t;  // -1 is a failed load, 0 no picture
using HandleMap = std::map<Tile, ImageHandle>;

// The rules' fields (played, cleared, score, stack, stackCount, registers,
// stream, streamHead, and the seed and rolls drawn that the hints and the
// solver read) come from GameState; the moves run the rules' functions.
class Tavrel : public GameState {
public:
    static constexpr int _CongratulationsPos = 80;
    static constexpr int _SeedPos = 200;
    static constexpr int _ScorePos = 80;
    static constexpr int _StackImageSize = 60;
    static constexpr int _RegisterImageSize = 120;
    static constexpr int _StreamImageSize = 20;
    static constexpr int _StackPos = 10;
    static constexpr int _RegisterPos = 160;
    static constexpr int _StreamPos = 30;
    static constexpr int _InputAreaPos = 80;
    static constexpr int _InfoAreaPos = 80;

    // Seeds the random source, fills the stream, loads every picture and reads
    // the key map; throws the fatal errors of those steps.
    Tavrel();
    // Every picture file the constructor loads, in the order it loads them.
    static std::vector<std::string> pictureFiles();
    virtual ~Tavrel() = default;
    Tavrel(const Tavrel&) = delete;
    Tavrel& operator=(const Tavrel&) = delete;

    // The slot order is part of the game's design; keep it.
    virtual void reset();
    virtual void loadStackImages(const std::string& picturePath, const std::string& casePath);
    virtual void loadRegisterImages(const std::string& picturePath, const std::string& casePath);
    virtual void loadStreamImages(const std::string& picturePath, const std::string& casePath);
    virtual void drawStack();
    virtual void drawRegisters();
    virtual void drawStream();
    virtual void drawScore();
    virtual void drawSeed();
    virtual void drawCongratulations();
    virtual void drawWelcome();
    virtual void update();
    virtual void pushRegister(int r);
    virtual void popRegister(int r);
    virtual void mergeRegisters();
    virtual void feed();
    virtual void fillStream();
    virtual Tile newTile();
    virtual bool enterSeed();
    virtual void showHelp();
    virtual void loadTutorial();
    virtual void showTutorial();

    std::string notice;
    HandleMap stackTiles;
    ImageHandle stackCase = 0;
    HandleMap registerTiles;
    ImageHandle registerCase = 0;
    HandleMap streamTiles;
    ImageHandle streamCase = 0;
    std::vector<std::string> tutorialPaths;
    std::vector<ImageHandle> tutorialImages;
    // Pictures that failed to load without stopping the game (the cases), each
    // as the back end gave the file and the reason, and pictures smaller than
    // what they are drawn to cover.
    std::vector<std::string> pictureProblems;
    // Also holds the key map's load result after construction and the typed seed.
    std::int32_t lastRoll = 0;
};
