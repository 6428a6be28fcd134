// Builds the proof sheets from the same pictures the game loads, placed where
// the board drawing puts them, with the status line in the game's font.
#include "tools/art/preview.hpp"

#include <array>
#include <filesystem>
#include <stdexcept>

namespace art {

namespace {

// Tiles are given by value (1, 2, 4, ...); a register holding 0 is drawn empty.
struct MockGame {
    std::vector<int> stack;  // bottom first
    std::array<int, 3> registers;
    std::array<int, 10> stream;  // in feeding order
    std::string score;
    std::string seed;
};

// Copies slice `index` out of a tile column whose cells are stacked `height` pixels apart: index 3
// at height 20 reads rows 60 to 79. Blending onto the transparent new image copies each pixel as
// it is.
Image cell(const Image& column, int height, int index) {
    Image one(column.width(), height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < column.width(); ++x)
            one.blend(x, y, column.at(x, index * height + y), 1);
    }
    return one;
}

// Smallest k with 2^k at least `value`, which is the tile's row in the column: 1 gives 0, 8 gives
// 3, 2048 gives 11.
int indexOf(int value) {
    int k = 0;
    while ((1 << k) < value) ++k;
    return k;
}

// Paints on opaque black, then the stream, registers, stack and status line at the board's
// positions. Cells step by cell size plus the 5-pixel gap: stream cells 25 apart from x 30,
// registers 45 apart from y 290, and the stack's bottom cell at y 40 + 5 + 15 × 25 = 420, rising
// 25 per tile.
Image mockBoard(FontShelf& fonts, const MockGame& game) {
    Image board(300, 450);
    board.fill(
        {0, 0, 300, 450}, [](float, float) { return true; }, rgb(0x000000));
    const Image stackTiles = tileColumn(fonts, stackArea);
    const Image registerTiles = tileColumn(fonts, registerArea);
    const Image streamTiles = tileColumn(fonts, streamArea);

    board.drawImage(streamCase(fonts), 25, 5);
    for (int d = 0; d < 10; ++d)
        board.drawImage(cell(streamTiles, 20, indexOf(game.stream[d])), 30 + 25 * d, 10);
    board.drawImage(registerCase(fonts), 155, 285);
    for (int i = 0; i < 3; ++i) {
        if (game.registers[i] != 0)
            board.drawImage(cell(registerTiles, 40, indexOf(game.registers[i])), 160, 290 + 45 * i);
    }
    board.drawImage(stackCase(fonts), 5, 40);
    for (std::size_t i = 0; i < game.stack.size(); ++i) {
        board.drawImage(cell(stackTiles, 20, indexOf(game.stack[i])), 10,
                        420 - 25 * static_cast<int>(i));
    }
    // The status line uses the monospaced face at 14 pixels, at the positions the tutorial's score
    // and seed boxes frame.
    const Font& status = fonts.get(monoFace, 14);
    board.text(status, "Score:" + game.score, 80, 430, rgb(0xFFFFFF));
    board.text(status, "[" + game.seed + "]", 200, 430, rgb(0xFFFFFF));
    return board;
}

void save(const Image& image, const std::string& path) {
    if (!image.savePng(path)) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void writePreviews(FontShelf& fonts, const std::vector<TutorialPage>& pages,
                   const std::string& folder) {
    std::filesystem::create_directories(folder);
    // A game under way: nine stack tiles, register 1 empty, a short score.
    const MockGame underWay{
        {64, 16, 8, 4, 2, 1, 2, 1, 4}, {32, 0, 4}, {2, 1, 1, 8, 1, 4, 1, 2, 1, 1}, "137", "482913"};
    // A full board: all 16 stack places and all three registers taken, with the longest score and
    // seed strings.
    const MockGame full{{2048, 1024, 512, 256, 128, 64, 32, 16, 8, 4, 2, 1, 1, 2, 4, 8},
                        {2048, 1024, 512},
                        {1, 2, 4, 8, 1, 2, 4, 8, 1, 1},
                        "123456789012",
                        "999999"};
    Image board = mockBoard(fonts, underWay);
    // The unquantised board is kept as the backdrop for the pages, so each picture is rounded to
    // 16-bit colour once, after everything is drawn on it.
    Image shown = board;
    shown.quantiseTo565();
    save(shown, folder + "/board.png");
    Image fullBoard = mockBoard(fonts, full);
    fullBoard.quantiseTo565();
    save(fullBoard, folder + "/board-full.png");
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Each tutorial page is laid over the mock board and then rounded to 16-bit colour, as the
        // game's screen would show them together.
        Image page = board;
        page.drawImage(pages[i].image, 0, 0);
        page.quantiseTo565();
        // Page numbers get a leading zero so the files sort in order: 1 gives "01", 11 gives "11".
        const std::string number = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
        save(page, folder + "/page-" + number + "-" + pages[i].fileName);
    }
}

}  // namespace art
