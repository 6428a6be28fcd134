// Loads the tile and case pictures of the three board areas into the game's
// handle maps; never draws. Only the constructor calls the loaders.
#include <string>
#include <vector>

#include "app/dx/dx.hpp"
#include "app/dx/fatal_error.hpp"
#include "game/tavrel.hpp"
#include "view/layout.hpp"
#include "view/picture_size.hpp"

namespace {

// What tells one board area's pictures from another's.
struct AreaPictures {
    int cells;  // cell k shows the tile 2 to the power k
    int cellWidth;
    int cellHeight;
    const char* failureMessage;
    const char* name;
    view::layout::Box frame;  // what its case is drawn to cover
};

using view::layout::registersBox;
using view::layout::stackBox;
using view::layout::streamBox;

constexpr AreaPictures stackPictures{
    12, Tavrel::_StackImageSize, 20, "StackImageの読み込みに失敗", "stack", stackBox};
constexpr AreaPictures registerPictures{
    12, Tavrel::_RegisterImageSize, 40, "RegisterImageの読み込みに失敗", "registers", registersBox};
// The stream only ever holds 1, 2, 4 and 8; the higher keys keep handle 0.
constexpr AreaPictures streamPictures{
    4, Tavrel::_StreamImageSize, 20, "StreamImageの読み込みに失敗", "stream", streamBox};

void loadArea(const AreaPictures& area, const std::string& picturePath, const std::string& casePath,
              HandleMap& tiles, ImageHandle& caseHandle, std::vector<std::string>& problems) {
    for (const auto& [value, handle] : tiles) {
        if (handle != 0) dx_DeleteGraph(handle, 0);
    }

    std::vector<int> handles(area.cells, 0);
    if (dx_LoadDivGraph(picturePath.c_str(), area.cells, 1, area.cells, area.cellWidth,
                        area.cellHeight, handles.data(), 0) == -1) {
        throw PictureLoadError(area.failureMessage, dx_GetFailureReason());
    }
    Tile value = 1;
    for (int handle : handles) {
        tiles[value] = handle;
        value *= 2;
    }

    if (caseHandle != 0) dx_DeleteGraph(caseHandle, 0);
    // A case that fails to load is drawn as the failed handle; the game goes on.
    caseHandle = dx_LoadGraph(casePath.c_str(), 0);
    if (caseHandle == -1) {
        problems.push_back(std::string(dx_GetFailureReason()) + "; played without this case");
    } else {
        view::noteUndersized(casePath, caseHandle, area.frame.right - area.frame.left,
                             area.frame.bottom - area.frame.top,
                             std::string("the frame around the ") + area.name, problems);
    }
}

}  // namespace

void Tavrel::loadStackImages(const std::string& picturePath, const std::string& casePath) {
    loadArea(stackPictures, picturePath, casePath, stackTiles, stackCase, pictureProblems);
}

void Tavrel::loadRegisterImages(const std::string& picturePath, const std::string& casePath) {
    loadArea(registerPictures, picturePath, casePath, registerTiles, registerCase, pictureProblems);
}

void Tavrel::loadStreamImages(const std::string& picturePath, const std::string& casePath) {
    loadArea(streamPictures, picturePath, casePath, streamTiles, streamCase, pictureProblems);
}
