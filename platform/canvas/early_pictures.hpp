// The picture files a program is known to load, read and checked to their
// last pixel on a thread of their own from the moment a back end starts, so
// that the decoding runs while the window opens. A load then waits for its
// own file only, and finds what it would have found reading it itself.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/canvas/picture_file.hpp"

namespace platform {

class EarlyPictures {
public:
    // Paths as the program will ask for them (relative ones are taken from
    // the working folder of this moment), in the order it will. A file wider
    // or taller than the limits is read and its structure checked, but its
    // pixels are left for the load to decide on.
    EarlyPictures(const std::vector<std::string>& paths, int widthLimit, int heightLimit);
    // Waits for the file in hand; the files not yet read never are.
    ~EarlyPictures();
    EarlyPictures(const EarlyPictures&) = delete;
    EarlyPictures& operator=(const EarlyPictures&) = delete;

    // The file for `path` once it is done, taken out of the list; nullopt for
    // a path not on it, or taken before.
    std::optional<PictureFile> take(const std::string& path);

private:
    struct Entry {
        std::string path;      // as given
        std::string openPath;  // as opened
        std::optional<PictureFile> file;
        bool taken = false;
    };

    void work(int widthLimit, int heightLimit);

    std::vector<Entry> entries_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool stopping_ = false;
    std::size_t finished_ = 0;  // entries_[0, finished_) are done
    std::thread worker_;        // last, so it starts once everything above is there
};

}  // namespace platform
