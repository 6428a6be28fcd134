// Hints as a player meets them: the real entry routine on the scripted back
// end, the hint read from the drawn text and checked against the solver and
// the rules; and a whole game won by following hints alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/entry.hpp"
#include "game/rules/rules.hpp"
#include "input/keyconfig/keytable.hpp"
#include "platform/null/null_backend.hpp"
#include "rnd/rnd.hpp"
#include "solver/solver.hpp"
#include "tests/support/demo_support.hpp"
#include "tests/support/headless_game.hpp"

namespace {

using testsupport::DemoResult;
using testsupport::GameFolder;

constexpr const char* hintPrefix = "DrawString 100 240 \"Hint: ";

// A key for every command, and F1 for the line that leads to the position.
std::string keymapWithLine(const std::string& line) {
    std::string keymap = "KEY_N = N\nKEY_R = R\nKEY_S = S\nKEY_F1 = " + line + "\n";
    for (char digit = '1'; digit <= '9'; ++digit) {
        keymap += std::string("KEY_") + digit + " = " + digit + "\n";
    }
    return keymap;
}

// What a frame drew: the lines between its clear and its keyboard snapshot.
std::vector<std::string> drawnLines(const std::vector<std::string>& frame) {
    const auto snapshot = std::find_if(frame.begin(), frame.end(), [](const std::string& line) {
        return line.starts_with("GetHitKeyStateAll");
    });
    return {frame.begin() + 1, snapshot};
}

std::string snapshotOf(const std::vector<std::string>& frame) {
    for (const std::string& line : frame) {
        if (line.starts_with("GetHitKeyStateAll -> ")) return line.substr(21);
    }
    return "";
}

// The frames of a run that types the seed, plays the line with F1, asks for a
// hint and then pushes the given keys, one frame each.
struct HintRun {
    DemoResult run;
    std::vector<std::vector<std::string>> frames;  // from the one that pushes F1 on

    // The frame after the one whose snapshot pushed `key` (its n-th push).
    const std::vector<std::string>& after(const std::string& key, int nth = 1) const {
        for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
            if (snapshotOf(frames[i]) == key && --nth == 0) return frames[i + 1];
        }
        static const std::vector<std::string> none;
        ADD_FAILURE() << "no frame after " << key;
        return none;
    }
};

HintRun runHint(std::uint32_t seed, const std::string& line, const std::vector<std::string>& keys) {
    GameFolder folder;
    folder.writeFixturePictures();
    folder.writeKeymap(keymapWithLine(line));
    std::string script = "-\nKEY_N\ninput " + std::to_string(seed) + "\n-\nKEY_F1\n-\nKEY_S\n-\n";
    for (const std::string& key : keys) script += key + "\n-\n";
    HintRun result{testsupport::runDemoScript(folder, script), {}};
    const auto all = testsupport::framesOf(result.run.trace);
    const auto start = std::find_if(
        all.begin(), all.end(), [](const auto& frame) { return snapshotOf(frame) == "KEY_F1"; });
    result.frames.assign(start, all.end());
    return result;
}

// The hint's text, or empty when the frame shows none.
std::string hintIn(const std::vector<std::string>& frame) {
    for (const std::string& line : frame) {
        if (line.starts_with(hintPrefix)) {
            const auto end = line.find('"', std::strlen(hintPrefix));
            return line.substr(std::strlen(hintPrefix), end - std::strlen(hintPrefix));
        }
    }
    return "";
}

// The command character of a drawn hint "[c] ...", or none.
std::optional<char> moveIn(const std::string& hint) {
    if (hint.size() < 3 || hint[0] != '[' || hint[2] != ']') return std::nullopt;
    return hint[1];
}

using solver::samePosition;

// A move character that the rules refuse in this position.
char refusedMove(const solver::Position& position) {
    for (char c : std::string("12345679")) {
        solver::Position moved = position;
        moved.apply(c);
        if (samePosition(moved, position)) return c;
    }
    return '8';  // does nothing anywhere
}

std::string key(char command) { return std::string("KEY_") + command; }

// The marks a hint must draw: an amber "<-" or "->" beside the cell a tile
// leaves, a green one beside the cell it reaches, at the cells' own rows.
std::vector<std::string> expectedMarks(const solver::Position& position, char move) {
    const int count = position.board().count;
    const auto stackMark = [](int place, const char* colour) {
        return "DrawString 71 " + std::to_string(420 - 25 * place + 1) + " \"<-\" " + colour +
               " 0x000000";
    };
    const auto registerMark = [](int r, const char* colour) {
        return "DrawString 135 " + std::to_string(290 + 45 * r + 11) + " \"->\" " + colour +
               " 0x000000";
    };
    const char* from = "0xFFB040";
    const char* to = "0x40FFA0";
    switch (move) {
        case '2': return {"DrawString 5 11 \"->\" 0xFFB040 0x000000", stackMark(count, to)};
        case '9':
        case '6':
        case '3':
            return {stackMark(count - 1, from), registerMark(move == '9'   ? 0
                                                             : move == '6' ? 1
                                                                           : 2,
                                                             to)};
        case '7':
        case '4':
        case '1':
            return {registerMark(move == '7'   ? 0
                                 : move == '4' ? 1
                                               : 2,
                                 from),
                    stackMark(count, to)};
        case '5':
            for (const auto& [a, b] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}}) {
                const auto& r = position.board().registers;
                if (r[a] != 0 && r[a] == r[b]) return {registerMark(b, from), registerMark(a, to)};
            }
            return {};
        default: return {};
    }
}

// A line that wins the game of seed 1.
std::string readFixtureLine() {
    std::ifstream file(TAVREL_SOURCE_DIR "/tests/view/fixtures/winning_line_seed1.txt");
    std::string line;
    std::getline(file, line);
    return line;
}

struct PositionRow {
    const char* what;
    std::uint32_t seed;
    std::string line;
};

TEST(Hints, NameALegalMoveOfAWinningLineMarkItAndCostNothing) {
    const std::string seedOneLine = readFixtureLine();
    const std::string quick = solver::solve(solver::Position(4242), {solver::Goal::win}).line;
    const PositionRow rows[] = {
        {"a fresh game, the welcome block showing", 1, ""},
        {"a few moves in", 1, seedOneLine.substr(0, 7)},
        {"mid-game", 1, seedOneLine.substr(0, 2000)},
        {"late in a quick win", 4242, quick.substr(0, quick.size() * 9 / 10)},
    };
    for (const PositionRow& row : rows) {
        SCOPED_TRACE(row.what);
        const solver::Position position = solver::positionAfter(row.seed, row.line);
        ASSERT_FALSE(position.cleared());

        // First run: read the hint.
        const HintRun asked = runHint(row.seed, row.line, {});
        ASSERT_EQ(asked.run.status, 0) << asked.run.err;
        const auto& before = asked.after("KEY_F1");
        const auto& shown = asked.after("KEY_S");
        const std::string hint = hintIn(shown);
        const std::optional<char> move = moveIn(hint);
        ASSERT_TRUE(move.has_value()) << "no move in the hint '" << hint << "'";

        // It is the first move of the solver's winning line from here...
        const solver::Solution line = solver::solve(position, {solver::Goal::win});
        ASSERT_TRUE(line.won);
        EXPECT_EQ(*move, line.line.front());
        // ... the rules take it, and a win stays within reach after it.
        solver::Position moved = position;
        moved.apply(*move);
        EXPECT_FALSE(samePosition(moved, position)) << "the hinted move " << *move << " is refused";
        EXPECT_TRUE(solver::solve(moved, {solver::Goal::win}).won);

        // The hint is drawn over the unchanged board: no score, no flag, no tile
        // moved; on the welcome block, it takes the row of the last line of moves.
        std::vector<std::string> board = drawnLines(before);
        std::erase(board, "DrawString 100 240 \"[9/6/3]Pop [7/4/1]Push\" 0xFFFFFF 0x000000");
        const std::vector<std::string> withHint = drawnLines(shown);
        ASSERT_GE(withHint.size(), board.size());
        EXPECT_EQ(std::vector<std::string>(withHint.begin(), withHint.begin() + board.size()),
                  board);
        ASSERT_GT(withHint.size(), board.size());
        EXPECT_TRUE(withHint[board.size()].starts_with(hintPrefix)) << withHint[board.size()];
        std::vector<std::string> marks(withHint.begin() + board.size() + 1, withHint.end());
        EXPECT_EQ(marks, expectedMarks(position, *move));

        // Second run: a refused move leaves the hint up, the hinted move takes it away.
        const char refused = refusedMove(position);
        const HintRun played = runHint(row.seed, row.line, {key(refused), key(*move), "KEY_S"});
        ASSERT_EQ(played.run.status, 0) << played.run.err;
        EXPECT_EQ(hintIn(played.after(key(refused))), hint);
        const auto& afterMove = played.after(key(*move));
        EXPECT_EQ(hintIn(afterMove), "");
        const std::string score =
            "DrawString 80 430 \"Score:" + std::to_string(moved.score()) + "\"";
        EXPECT_TRUE(std::any_of(afterMove.begin(), afterMove.end(),
                                [&](const std::string& l) { return l.starts_with(score); }))
            << "the hint cost points: expected " << score;
        // Asked again, the hint goes on along the same line.
        const std::string next = hintIn(played.after("KEY_S", 2));
        ASSERT_TRUE(moveIn(next).has_value()) << next;
        EXPECT_EQ(*moveIn(next), line.line[1]);
    }
}

TEST(Hints, GoWithARestartAndDoNothingInAClearedGame) {
    const std::string seedOneLine = readFixtureLine();
    const HintRun restarted = runHint(1, seedOneLine.substr(0, 300), {"KEY_R"});
    ASSERT_EQ(restarted.run.status, 0) << restarted.run.err;
    EXPECT_NE(hintIn(restarted.after("KEY_S")), "");
    EXPECT_EQ(hintIn(restarted.after("KEY_R")), "");

    const HintRun cleared = runHint(1, seedOneLine, {});
    ASSERT_EQ(cleared.run.status, 0) << cleared.run.err;
    EXPECT_EQ(drawnLines(cleared.after("KEY_S")), drawnLines(cleared.after("KEY_F1")));
}

// Sixteen feeds fill the stack; whether the top three tiles hold an equal pair
// decides whether a merge can ever happen again.
std::optional<std::uint32_t> seedFillingTheStack(bool pairOnTop, bool won) {
    const std::string fill(16, '2');
    for (std::uint32_t seed = 0; seed < 2000; ++seed) {
        const solver::Position full = solver::positionAfter(seed, fill);
        const int a = full.board().at(15), b = full.board().at(14), c = full.board().at(13);
        if ((a == b || a == c || b == c) != pairOnTop) continue;
        if (solver::solve(full, {solver::Goal::win}).won == won) return seed;
    }
    return std::nullopt;
}

TEST(Hints, SayHonestlyWhenNoWinIsFoundAndOfferTheWaysOn) {
    // A pair within reach, so the game is not stuck, and still no win.
    const std::optional<std::uint32_t> lostSeed = seedFillingTheStack(true, false);
    ASSERT_TRUE(lostSeed.has_value());
    const HintRun lost = runHint(*lostSeed, std::string(16, '2'), {});
    ASSERT_EQ(lost.run.status, 0) << lost.run.err;
    const std::vector<std::string> board = drawnLines(lost.after("KEY_F1"));
    const std::vector<std::string> withHint = drawnLines(lost.after("KEY_S"));
    // The text alone, no marks, and the two keys that start again.
    ASSERT_EQ(withHint.size(), board.size() + 2);
    EXPECT_EQ(withHint[withHint.size() - 2],
              "DrawString 100 240 \"Hint: no win found\" 0x80E0FF 0x000000");
    EXPECT_EQ(withHint.back(), "DrawString 100 260 \"[R] Retry, [N] New game\" 0x80E0FF 0x000000");
}

// Stuck: no sequence of pops and pushes ever allows a feed or a merge again.
// Checked by trying them all, on the solver's board, from positions of long
// random games that fill the stack.
bool canGoOnSomeday(const solver::Board& start) {
    std::vector<solver::Board> reached{start};
    for (std::size_t next = 0; next < reached.size(); ++next) {
        const solver::Board board = reached[next];
        const auto can = [&](MoveKind kind, int r) {
            return rules::placesOf(board.count, board.registers, MoveCommand{kind, r}).has_value();
        };
        if (can(MoveKind::feed, 0) || can(MoveKind::merge, 0)) return true;
        for (int r = 0; r < solver::registerCount; ++r) {
            for (bool pop : {true, false}) {
                solver::Board moved = board;
                if (!can(pop ? MoveKind::pop : MoveKind::push, r)) continue;
                pop ? moved.pop(r) : moved.push(r);
                if (std::find(reached.begin(), reached.end(), moved) == reached.end())
                    reached.push_back(moved);
            }
        }
    }
    return false;
}

TEST(Stuck, IsExactlyAGameThatCanNeverFeedOrMergeAgain) {
    auto game = testsupport::makeHeadlessGame();
    std::mt19937 chooser(20);
    int stuckSeen = 0;
    int fullSeen = 0;
    for (std::uint32_t seed = 0; seed < 30; ++seed) {
        rnd::setSeed(seed);
        game->reset();
        // A full stack first, about one in three of them stuck at once; then
        // every kind of move, feeds the most, so that merges free some again.
        const std::string line = std::string(16, '2') + std::string(300, ' ');
        for (std::size_t move = 0; move < line.size() && !game->cleared; ++move) {
            runCommand(*game, move < 16 ? '2' : "2222345679"[chooser() % 10]);
            solver::Board board;
            for (int place = 0; place < game->stackCount; ++place)
                board.put(solver::codeOf(game->stack[place]));
            for (int r = 0; r < solver::registerCount; ++r)
                board.registers[r] = solver::codeOf(game->registers[r]);
            fullSeen += board.count + (game->registers[0] != 0) + (game->registers[1] != 0) +
                            (game->registers[2] != 0) ==
                        Tavrel::stackLimit;
            const bool stuck = rules::isStuck(*game);
            stuckSeen += stuck;
            ASSERT_EQ(stuck, !canGoOnSomeday(board))
                << "seed " << seed << " after " << move + 1 << " moves";
        }
    }
    // Both kinds of full board came up: the stuck and the ones a merge frees.
    EXPECT_GT(stuckSeen, 0);
    EXPECT_GT(fullSeen, stuckSeen);
}

// On the board, in the hint's place: what is wrong and the ways on, whether
// or not a hint was asked for; gone with a restart.
TEST(Stuck, TheBoardSaysSoAndOffersTheWaysOn) {
    const std::optional<std::uint32_t> stuckSeed = seedFillingTheStack(false, false);
    ASSERT_TRUE(stuckSeed.has_value());
    const HintRun stuck = runHint(*stuckSeed, std::string(16, '2'), {"KEY_9", "KEY_R"});
    ASSERT_EQ(stuck.run.status, 0) << stuck.run.err;
    const std::vector<std::string> says = {
        "DrawString 100 240 \"No feed or merge left:\" 0x80E0FF 0x000000",
        "DrawString 100 260 \"[R] Retry, [N] New game\" 0x80E0FF 0x000000"};
    for (const char* key : {"KEY_F1", "KEY_S", "KEY_9"}) {
        SCOPED_TRACE(key);
        const std::vector<std::string> drawn = drawnLines(stuck.after(key));
        ASSERT_GE(drawn.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(drawn.end() - 2, drawn.end()), says);
        EXPECT_EQ(hintIn(stuck.after(key)), "");
    }
    const std::vector<std::string> restarted = drawnLines(stuck.after("KEY_R"));
    EXPECT_EQ(std::find(restarted.begin(), restarted.end(), says[0]), restarted.end());
}

// A player who asks for a hint before every move and presses the key it names:
// the shipped key map (S for the hint, the keypad for moves) on a back end that
// reads the drawn texts and answers each snapshot with the next key. Every
// `strayEvery` moves (0: never) the player makes another move the rules take
// instead, so the next hint needs a new search.
class HintFollower final : public platform::NullBackend {
public:
    HintFollower(int seed, std::size_t strayEvery)
        : seed_(seed), strayEvery_(strayEvery), position_(seed) {}

    int drawString(int, int, const char* text, unsigned, unsigned) override {
        const std::string drawn = text;
        if (drawn.starts_with("Hint: ")) hint_ = drawn.substr(6);
        if (drawn == "Congratulations!") won_ = true;
        if (drawn.starts_with("Score:")) score_ = drawn.substr(6);
        return 0;
    }

    int clearDrawScreen(const DxRect*) override {
        hint_.clear();
        return 0;
    }

    int getHitKeyStateAll(char* keyStates) override {
        std::fill_n(keyStates, 256, 0);
        ++snapshots_;
        if (snapshots_ == 2) keyStates[keyCodeOf("KEY_N")] = 1;
        if (snapshots_ <= 3 || won_ || failure_.size() > 0) return 0;  // the seed screen's own
        if (asked_) {
            // The frame after asking shows the hint; the frame after a move shows none.
            const std::optional<char> move = moveIn(hint_);
            if (!move) {
                failure_ = "no move in the hint '" + hint_ + "' after " + line_;
                return 0;
            }
            if (!moveOf(*move)) {
                failure_ = "the hint names no move: '" + hint_ + "'";
                return 0;
            }
            // The first hint after a stray comes from a new search where the
            // player now stands, not from the line the player left.
            if (strayed_) {
                solver::Options quickWin;
                quickWin.goal = solver::Goal::win;
                quickWin.workLimit = solver::hintWorkLimit;
                const std::string line = solver::solve(position_, quickWin).line;
                searchedAgain_ += !line.empty() && line.front() == *move;
            }
            const char pressed = choose(*move);
            strayed_ = pressed != *move;
            strays_ += strayed_;
            line_ += pressed;
            position_.apply(pressed);
            keyStates[keypadCode(pressed)] = 1;
        } else {
            if (!line_.empty() && !hint_.empty()) failure_ = "the hint stayed after " + line_;
            keyStates[keyCodeOf("KEY_S")] = 1;
        }
        asked_ = !asked_;
        return 0;
    }

    int keyInputNumber(int, int, int, int, int) override { return seed_; }
    int processMessage() override {
        return won_ || !failure_.empty() || line_.size() > moveLimit ? -1 : 0;
    }

    bool won() const { return won_; }
    std::size_t strays() const { return strays_; }
    // Strays after which the next hint was a fresh search's first move.
    std::size_t searchedAgain() const { return searchedAgain_; }
    const std::string& line() const { return line_; }
    const std::string& score() const { return score_; }
    const std::string& failure() const { return failure_; }

private:
    static constexpr std::size_t moveLimit = 20000;

    char choose(char hinted) const {
        if (strayEvery_ == 0 || (line_.size() + 1) % strayEvery_ != 0) return hinted;
        for (char other : std::string("12345679")) {
            solver::Position moved = position_;
            moved.apply(other);
            if (other != hinted && !samePosition(moved, position_)) return other;
        }
        return hinted;
    }

    static int keypadCode(char move) {
        static constexpr int codes[] = {
            keyCodeOf("KEY_NUMPAD1"), keyCodeOf("KEY_NUMPAD2"), keyCodeOf("KEY_NUMPAD3"),
            keyCodeOf("KEY_NUMPAD4"), keyCodeOf("KEY_NUMPAD5"), keyCodeOf("KEY_NUMPAD6"),
            keyCodeOf("KEY_NUMPAD7"), keyCodeOf("KEY_NUMPAD8"), keyCodeOf("KEY_NUMPAD9")};
        return codes[move - '1'];
    }

    int seed_;
    std::size_t strayEvery_;
    solver::Position position_;  // as the moves pressed left it
    int snapshots_ = 0;
    bool asked_ = false;
    bool won_ = false;
    std::size_t strays_ = 0;
    bool strayed_ = false;
    std::size_t searchedAgain_ = 0;
    std::string hint_;
    std::string line_;
    std::string score_;
    std::string failure_;
};

TEST(Hints, FollowedAloneWinAGame) {
    ASSERT_EQ(testsupport::missingGameFiles(), std::vector<std::string>{})
        << "the shipped key map and pictures are what a player follows the hints with";
    GameFolder folder;
    folder.copyRepositoryFiles();
    struct Row {
        int seed;
        std::size_t strayEvery;
    };
    for (const Row& row : {Row{3, 0}, Row{777, 0}, Row{3, 150}, Row{2026, 97}}) {
        const int seed = row.seed;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", straying every " +
                     std::to_string(row.strayEvery));
        HintFollower player(seed, row.strayEvery);
        testsupport::runInFolder(folder, [&] {
            platform::ScopedBackend installed(player);
            runEntryRoutine();
        });
        ASSERT_EQ(player.failure(), "");
        EXPECT_TRUE(player.won()) << "not won after " << player.line().size() << " moves";
        // A player who strays leaves the hints' line, so the next hint searches anew.
        if (row.strayEvery > 0) {
            ASSERT_GT(player.strays(), 0u) << "the row never strays";
            EXPECT_EQ(player.searchedAgain(), player.strays());
        }
        // The moves pressed are a winning line on the game's rules, worth the score shown.
        const solver::Position end = solver::positionAfter(seed, player.line());
        EXPECT_TRUE(end.cleared());
        EXPECT_EQ(player.score(), std::to_string(end.score()));
    }
}

}  // namespace
