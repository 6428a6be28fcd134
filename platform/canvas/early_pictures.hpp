// The picture files a program is known to load, read and checked to their
// last pixel on threads of their own (two, where there are two cores) from the
// moment a back end starts, so that the decoding runs while the window opens.
// A load then waits for its own file only, and finds what it would have found
// reading it itself.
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
    // the working folder of this moment), in the order it will, checked to
    // the bounds of the canvas that will load them. A file wider or taller
    // than a whole picture is read and its structure checked, but its pixels
    // are left for the load to decide on.
    EarlyPictures(const std::vector<std::string>& paths, PictureBounds bounds);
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
        bool done = false;  // file holds what reading it found
        bool taken = false;
    };

    void work(PictureBounds bounds);

    std::vector<Entry> entries_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool stopping_ = false;
    std::size_t next_ = 0;              // the first entry no thread has begun
    std::size_t working_ = 0;           // threads still reading
    std::vector<std::thread> workers_;  // last, so they start once everything above is there
};

}  // namespace platform
