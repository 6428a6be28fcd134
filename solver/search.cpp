// The search. Between two feeds every board with empty registers that pops,
// pushes and merges reach is enumerated; a beam over feeds keeps the most
// promising of them. The line found is played once more on the position's own
// rules before it is handed out.
#include <algorithm>
#include <bit>
#include <vector>

#include "game/rules/commands.hpp"
#include "solver/solver.hpp"

namespace solver {
namespace {

constexpr char popCommand[registerCount] = {commandOf(MoveCommand{MoveKind::pop, 0}),
                                            commandOf(MoveCommand{MoveKind::pop, 1}),
                                            commandOf(MoveCommand{MoveKind::pop, 2})};
constexpr char pushCommand[registerCount] = {commandOf(MoveCommand{MoveKind::push, 0}),
                                             commandOf(MoveCommand{MoveKind::push, 1}),
                                             commandOf(MoveCommand{MoveKind::push, 2})};
constexpr char feedCommand = commandOf(MoveCommand{MoveKind::feed, 0});
constexpr char mergeCommand = commandOf(MoveCommand{MoveKind::merge, 0});

// The codes of the coming rolls, 0 the next one, drawn as far as asked.
class Future {
public:
    explicit Future(const Position& position) : generator(position.generator()) {
        for (int i = 0; i < streamLength; ++i) codes.push_back(position.stream(i));
    }
    Code at(std::size_t index) {
        while (codes.size() <= index) codes.push_back(rollTile(generator));
        return codes[index];
    }
    std::size_t bytes() const { return codes.capacity(); }

private:
    std::vector<Code> codes;
    std::mt19937 generator;
};

struct Step {
    Board board;
    std::int64_t score;
    std::int32_t parent;
    char move;
    bool won;
};

// Every board that pops, pushes and merges reach from one board, each first
// reached by the fewest moves (merges are fixed by the tiles, so that is also
// the best score). Pops go to the lowest empty register only: which register
// holds a tile never changes what can follow.
class Closure {
public:
    Closure() : table(tableSize) {}

    void run(const Board& start, std::int64_t score) {
        ++runs;
        steps.clear();
        ends.clear();
        wins.clear();
        ++stamp;
        add(start, score, -1, 0);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].won) continue;
            const Board board = steps[i].board;
            const std::int64_t paid = afterMoveCost(steps[i].score);
            const auto from = static_cast<std::int32_t>(i);
            // Undoing the last move leads back to a board already listed.
            const char last = steps[i].move;
            const bool pushed =
                last == pushCommand[0] || last == pushCommand[1] || last == pushCommand[2];
            if (board.count > 0 && !pushed) {
                for (int r = 0; r < registerCount; ++r) {
                    if (board.registers[r] != 0) continue;
                    Board next = board;
                    next.pop(r);
                    add(next, paid, from, popCommand[r]);
                    break;
                }
            }
            if (board.count < stackLimit) {
                for (int r = 0; r < registerCount; ++r) {
                    const Code code = board.registers[r];
                    if (code == 0 || last == popCommand[r] ||
                        (r > 0 && board.registers[0] == code) ||
                        (r > 1 && board.registers[1] == code)) {
                        continue;
                    }
                    Board next = board;
                    next.push(r);
                    add(next, paid, from, pushCommand[r]);
                }
            }
            Board next = board;
            if (const Code formed = next.merge()) {
                const std::int64_t earned = steps[i].score + mergeReward(formed);
                if (next.won()) {
                    wins.push_back(static_cast<std::int32_t>(steps.size()));
                    steps.push_back({next, afterWinning(earned), from, mergeCommand, true});
                } else {
                    add(next, earned, from, mergeCommand);
                }
            }
        }
    }

    std::string path(std::int32_t index) const {
        std::string moves;
        for (; steps[index].parent >= 0; index = steps[index].parent) moves += steps[index].move;
        std::reverse(moves.begin(), moves.end());
        return moves;
    }

    std::size_t bytes() const {
        return steps.capacity() * sizeof(Step) + table.size() * sizeof(Slot) +
               (ends.capacity() + wins.capacity()) * sizeof(std::int32_t);
    }

    std::vector<Step> steps;
    std::vector<std::int32_t> ends;  // boards with empty registers, the start among them
    std::vector<std::int32_t> wins;
    // Closures run so far: the search's work, the same on every machine.
    std::uint64_t runs = 0;

private:
    static constexpr std::size_t tableSize = 1024;
    // Three times what boards of real games reach; past it the rest is left unexplored.
    static constexpr std::size_t stepLimit = 400;

    struct Slot {
        std::uint64_t stack;
        std::uint16_t registers;
        std::uint32_t stamp = 0;
    };

    void add(const Board& board, std::int64_t score, std::int32_t parent, char move) {
        if (steps.size() >= stepLimit) return;
        const std::uint16_t registers = board.registerKey();
        std::size_t slot =
            static_cast<std::size_t>(
                ((board.stack ^ (std::uint64_t{registers} << 48)) * 0x9E3779B97F4A7C15ull) >> 52) &
            (tableSize - 1);
        for (;; slot = (slot + 1) & (tableSize - 1)) {
            Slot& entry = table[slot];
            if (entry.stamp != stamp) {
                entry = {board.stack, registers, stamp};
                break;
            }
            if (entry.stack == board.stack && entry.registers == registers) return;
        }
        if (registers == 0) ends.push_back(static_cast<std::int32_t>(steps.size()));
        steps.push_back({board, score, parent, move, false});
    }

    std::vector<Slot> table;
    std::uint32_t stamp = 0;
};

struct Node {
    std::uint64_t stack;
    std::int64_t score;
    std::uint32_t used;    // rolls used since the search's start
    std::uint32_t parent;  // index of the node it was fed from
    std::uint16_t step;    // the closure step that reached it from its parent
    std::uint8_t count;
};

// How much the shape of a stack weighs against its score. The quick goal only
// has to survive to the first win. Playing on, each push or pop costs points
// and the last 1024s are built with little room: lighter on tile count, so
// tiles wait and merge in one go, heavier on buried tiles, and heavier still on
// the score while few 1024s are kept and the stack has room to spare.
// Whole numbers, so every machine ranks boards alike.
struct Weights {
    std::int64_t perTile;
    std::int64_t perBuriedStep;
    std::int64_t perPoint;
};
constexpr Weights quickWeights{150, 10, 0};
constexpr Weights roomyWeights{60, 75, 25};
constexpr Weights scoreWeights{60, 75, 20};
constexpr int roomyThousands = 5;

// Two neighbouring places of the stack, as one byte: the lower place in the
// low four bits. Looked up a byte at a time, since the evaluation runs for
// every board every closure ends in.
struct PlacePair {
    std::int32_t value;  // the two tiles' sum
    std::int32_t rise;   // how much larger the upper code is than the lower
};
constexpr std::array<PlacePair, 256> placePairs = [] {
    std::array<PlacePair, 256> pairs{};
    for (int byte = 0; byte < 256; ++byte) {
        const Code lower = static_cast<Code>(byte & 15), upper = static_cast<Code>(byte >> 4);
        pairs[byte] = {tileOf(lower) + tileOf(upper), upper > lower ? upper - lower : 0};
    }
    return pairs;
}();

// Higher is better. A stack that grows smaller towards the top takes every new
// tile; a smaller tile under a larger one is buried until the larger one leaves.
std::int64_t evaluate(const Node& node, const Weights& weights, Code next) {
    // Empty places read as 0 and never rise above the top tile.
    std::int32_t value = 0;
    std::int32_t buried = 0;
    for (int shift = 0; shift < 64; shift += 8) {
        const PlacePair& within = placePairs[(node.stack >> shift) & 255u];
        value += within.value;
        buried += within.rise + placePairs[(node.stack >> (shift + 4)) & 255u].rise;
    }
    // The tile fed next is known: a top tile that it merges with is worth
    // keeping there.
    const bool mergesNext =
        node.count > 0 && next == ((node.stack >> (4 * (node.count - 1))) & 15u);
    return value - weights.perTile * node.count - weights.perBuriedStep * buried +
           (mergesNext ? 60 : 0) + weights.perPoint * node.score;
}

// The 1024s kept on the stack for the score.
int keptThousands(const Node& node) {
    constexpr std::uint64_t everyPlace = 0x1111111111111111ull;
    // A place holding a 1024 turns to zero; empty places above the top do not.
    std::uint64_t differs = node.stack ^ (everyPlace * (winningCode - 1));
    differs |= differs >> 2;
    differs |= differs >> 1;
    return 16 - std::popcount(differs & everyPlace);
}

// Work, not time: a limit in closures ends the search at the same place on
// every machine, so a seed's line never depends on how fast it is found.
struct Limits {
    const Closure& closure;
    std::uint64_t workLimit;  // closures; 0: none
    const std::atomic<bool>* cancel;
    bool over() const {
        return (workLimit > 0 && closure.runs >= workLimit) ||
               (cancel != nullptr && cancel->load(std::memory_order_relaxed));
    }
};

struct Found {
    bool won = false;
    std::int64_t score = 0;
    std::string line;
};

// The beam widths of the score goal: a narrow beam plays on while the stack
// has room; once it keeps `crowded` 1024s a wider one builds the last.
struct PlayOnWidths {
    std::size_t roomy;
    std::size_t crowded;
    std::size_t retryLimit;
    // No retry starts once the search has run this many closures in all.
    std::uint64_t retryBudget;
};
// Seven 1024s leave nine places to build an eighth; an eighth on the stack
// leaves too few to build a ninth in nearly every game.
constexpr int crowdedThousands = 7;

class Beam {
public:
    Beam(const Position& start, Future& future, Closure& closure)
        : start(start), future(future), closure(closure) {}

    // The quick goal: one beam of this width, up to the first win.
    Found quickWin(std::size_t width, const Limits& limits, std::size_t& bytes) {
        begin();
        // A beam of one keeps its line as it goes, from the closure still at hand.
        std::string greedyLine;
        std::string greedyWin;
        auto keepGreedyWin = [&](bool fed) {
            if (width == 1 && bestScore >= 0 && greedyWin.empty()) {
                greedyWin = greedyLine + std::string(fed ? 1 : 0, feedCommand) +
                            closure.path(bestNode.step);
            }
        };
        keepGreedyWin(false);
        for (bool first = true; bestScore < 0; first = false) {
            keepBest(width, quickWeights, !first);
            if (candidates.empty() || limits.over()) break;
            if (width == 1) {
                if (!first) greedyLine += feedCommand;
                greedyLine += closure.path(candidates[0].step);
            }
            feedLayer(true);
            keepGreedyWin(true);
        }
        bytes = std::max(bytes, footprint());
        if (bestScore < 0) return {};
        return {true, bestScore, width == 1 ? greedyWin : lineTo(bestNode)};
    }

    // The score goal: plays on past every win it meets and keeps the best. The
    // layer where the beam first keeps more 1024s than before is kept as a
    // checkpoint; when no win keeps all but one of the crowded 1024s, the game
    // is played again from the latest checkpoint with a beam four times wider,
    // twice per checkpoint, then from the one before.
    Found playOn(const PlayOnWidths& widths, const Limits& limits, std::size_t& bytes) {
        struct Checkpoint {
            int thousands;
            std::vector<Node> candidates;
            std::size_t nodesEnd;
            int retries;
        };
        constexpr int retriesPerCheckpoint = 2;
        std::vector<Checkpoint> checkpoints;
        auto widthFor = [&](int thousands) {
            return thousands >= crowdedThousands ? widths.crowded : widths.roomy;
        };
        auto play = [&](std::size_t width) {
            for (;;) {
                int thousands = 0;
                for (const Node& node : candidates) {
                    thousands = std::max(thousands, keptThousands(node));
                }
                if (checkpoints.empty() || thousands > checkpoints.back().thousands) {
                    checkpoints.push_back({thousands, candidates, nodes.size(), 0});
                    width = widthFor(thousands);
                }
                keepBest(width, thousands < roomyThousands ? roomyWeights : scoreWeights, true);
                if (candidates.empty() || limits.over()) break;
                feedLayer(false);
            }
            bytes = std::max(bytes, footprint());
        };
        Found found;
        auto keepBestWin = [&] {
            if (bestScore < 0 || (found.won && bestScore <= found.score)) return;
            found = {true, bestScore, lineTo(bestNode)};
        };
        auto enough = [&] { return found.won && keptThousands(bestNode) >= crowdedThousands - 1; };

        begin();
        play(widths.roomy);
        keepBestWin();
        while (!enough() && !limits.over() && closure.runs < widths.retryBudget) {
            while (!checkpoints.empty() && checkpoints.back().retries >= retriesPerCheckpoint) {
                checkpoints.pop_back();
            }
            if (checkpoints.empty()) break;
            Checkpoint& from = checkpoints.back();
            std::size_t width = widthFor(from.thousands);
            for (int i = 0; i <= from.retries; ++i) width *= 4;
            ++from.retries;
            if (width > widths.retryLimit) continue;
            nodes.resize(from.nodesEnd);
            candidates = from.candidates;
            play(width);
            keepBestWin();
        }
        return found;
    }

private:
    static constexpr std::uint32_t noParent = 0xFFFFFFFFu;

    static int registerTiles(const Board& board) {
        return (board.registers[0] != 0) + (board.registers[1] != 0) + (board.registers[2] != 0);
    }
    int mergesTo(const Board& board) const {
        return tilesAtClosureStart - board.count - registerTiles(board);
    }

    // The boards the position's own moves reach before its first feed.
    void begin() {
        nodes.clear();
        candidates.clear();
        bestScore = -1;
        closureStart = start.board();
        tilesAtClosureStart = closureStart.count + registerTiles(closureStart);
        closure.run(closureStart, start.score());
        expand(noParent, 0);
    }

    // The kept candidates become the next layer; each is fed and its closure
    // gives the candidates after it. The quick goal stops at the first win.
    void feedLayer(bool stopAtWin) {
        const std::size_t layerStart = nodes.size();
        nodes.insert(nodes.end(), candidates.begin(), candidates.end());
        candidates.clear();
        for (std::size_t i = layerStart; i < nodes.size(); ++i) {
            const Node node = nodes[i];
            if (node.count >= stackLimit) continue;
            Board board{node.stack, node.count, {}};
            board.put(future.at(node.used));
            closureStart = board;
            tilesAtClosureStart = board.count;
            closure.run(board, node.score + feedReward);
            expand(static_cast<std::uint32_t>(i), node.used + 1);
            if (stopAtWin && bestScore >= 0) break;
        }
    }

    void expand(std::uint32_t parent, std::uint32_t used) {
        for (std::int32_t end : closure.ends) {
            const Step& step = closure.steps[end];
            candidates.push_back({step.board.stack, step.score,
                                  used + static_cast<std::uint32_t>(mergesTo(step.board)), parent,
                                  static_cast<std::uint16_t>(end),
                                  static_cast<std::uint8_t>(step.board.count)});
        }
        for (std::int32_t win : closure.wins) {
            const Step& step = closure.steps[win];
            if (step.score <= bestScore) continue;
            bestScore = step.score;
            bestNode = {step.board.stack,
                        step.score,
                        used,
                        parent,
                        static_cast<std::uint16_t>(win),
                        static_cast<std::uint8_t>(step.board.count)};
        }
    }

    void keepBest(std::size_t width, const Weights& weights, bool manyParents) {
        if (manyParents && candidates.size() > 1) dropRepeats();
        if (candidates.size() <= width) return;
        ranked.clear();
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            ranked.push_back({evaluate(candidates[i], weights, future.at(candidates[i].used)), i});
        }
        kept.clear();
        // Equal values go by their place, and the kept keep their order: the
        // standard libraries' selections differ in both, and so would the line.
        const auto keep = ranked.begin() + static_cast<std::ptrdiff_t>(width);
        std::nth_element(ranked.begin(), keep, ranked.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        std::sort(ranked.begin(), keep,
                  [](const auto& a, const auto& b) { return a.second < b.second; });
        for (std::size_t i = 0; i < width; ++i) kept.push_back(candidates[ranked[i].second]);
        candidates.swap(kept);
    }

    // The same stack with the same rolls used has the same future: keep its
    // best score. Open addressing with a stamp, so no clearing between layers.
    void dropRepeats() {
        const std::size_t size = std::bit_ceil(candidates.size() * 2);
        if (seen.size() < size) seen.assign(size, {});
        ++seenStamp;
        kept.clear();
        for (const Node& candidate : candidates) {
            const std::uint64_t key = candidate.stack ^ (std::uint64_t{candidate.used} << 40);
            std::size_t slot =
                static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (size - 1);
            for (;; slot = (slot + 1) & (size - 1)) {
                Seen& entry = seen[slot];
                if (entry.stamp != seenStamp) {
                    entry = {seenStamp, static_cast<std::uint32_t>(kept.size())};
                    kept.push_back(candidate);
                    break;
                }
                Node& other = kept[entry.index];
                if (other.stack == candidate.stack && other.used == candidate.used) {
                    if (candidate.score > other.score) other = candidate;
                    break;
                }
            }
        }
        candidates.swap(kept);
    }

    // The moves from the start to a node: each layer's closure is run again
    // from the parent, and reaches the same steps in the same order.
    std::string lineTo(Node node) {
        std::vector<std::string> pieces;
        for (; node.parent != noParent; node = nodes[node.parent]) {
            const Node& parent = nodes[node.parent];
            Board board{parent.stack, parent.count, {}};
            board.put(future.at(parent.used));
            closure.run(board, parent.score + feedReward);
            pieces.push_back(closure.path(node.step));
        }
        closure.run(start.board(), start.score());
        std::string line = closure.path(node.step);
        for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
            line += feedCommand;
            line += *piece;
        }
        return line;
    }

    std::size_t footprint() const {
        return (nodes.capacity() + candidates.capacity() + kept.capacity()) * sizeof(Node) +
               ranked.capacity() * sizeof(ranked[0]) + seen.capacity() * sizeof(Seen) +
               closure.bytes() + future.bytes();
    }

    struct Seen {
        std::uint32_t stamp = 0;
        std::uint32_t index = 0;
    };

    const Position& start;
    Future& future;
    Closure& closure;
    std::vector<Node> nodes;  // every layer kept, one after the other
    std::vector<Node> candidates;
    std::vector<Node> kept;
    std::vector<std::pair<std::int64_t, std::size_t>> ranked;
    std::vector<Seen> seen;
    std::uint32_t seenStamp = 0;
    std::int64_t bestScore = -1;
    Node bestNode{};
    Board closureStart;
    int tilesAtClosureStart = 0;
};

}  // namespace

Solution solve(const Position& position, const Options& options) {
    Solution solution;
    solution.finalScore = position.score();
    if (position.cleared()) {
        solution.won = true;
        return solution;
    }
    Future future(position);
    Closure closure;
    const Limits limits{closure, options.workLimit, options.cancel};
    Beam beam(position, future, closure);
    const int effort = std::max(options.effort, 1);

    Found best;
    // Widening beams until one wins; most seeds fall to the first, greedy one.
    for (std::size_t width = 1; width <= (std::size_t{1} << (10 + 2 * effort)) && !best.won;
         width *= 2) {
        best = beam.quickWin(width, limits, solution.searchBytes);
        if (limits.over()) break;
    }
    if (options.goal == Goal::score && !limits.over()) {
        // Each step of effort widens the crowded beams and the budget four
        // times. A wider roomy beam only finds bolder boards that die later.
        const std::size_t scale = std::size_t{1} << (2 * (effort - 1));
        Found played =
            beam.playOn({6, 16 * scale, 64 * scale, 150'000 * scale}, limits, solution.searchBytes);
        if (played.won && (!best.won || played.score > best.score)) best = played;
    }
    solution.work = closure.runs;
    if (!best.won) return solution;

    // The line is played on the position's rules once more: a search fault can
    // never hand out a win that is not one.
    Position replayed = position;
    for (char command : best.line) replayed.apply(command);
    if (!replayed.cleared()) return solution;
    solution.won = true;
    solution.finalScore = replayed.score();
    solution.line = std::move(best.line);
    return solution;
}

}  // namespace solver
