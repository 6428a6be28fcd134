// Par: the solver's best score for a seed, beside the player's. Worked out on
// demand within a time bound and kept in a cache file of the data folder, so
// each seed costs its search once per version.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>

namespace records {

inline constexpr const char* parFileName = "par.log";

class ParBook {
public:
    // Without a cache file, every par is worked out anew.
    explicit ParBook(std::optional<std::filesystem::path> cache);

    // The cached par, or the solver's within its bound; none when the search
    // found no win in time. A par found is appended to the cache.
    std::optional<std::int64_t> parOf(std::uint32_t seed);

private:
    std::optional<std::filesystem::path> cache_;
    std::map<std::uint32_t, std::int64_t> known_;
};

}  // namespace records
