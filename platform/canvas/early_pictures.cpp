// Reads the pictures a program will load on threads of their own, ahead of its loads.
#include "platform/canvas/early_pictures.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/files/host.hpp"

namespace platform {

namespace {

// The window's own start keeps one core busy; more threads than two would
// only take turns.
constexpr unsigned largestThreadCount = 2;

}  // namespace

EarlyPictures::EarlyPictures(const std::vector<std::string>& paths, PictureBounds bounds) {
    for (const std::string& path : paths) {
        // In UTF-8 both ways, as the reader takes it: a char path is in the
        // ANSI code page to std::filesystem on Windows.
        std::error_code noWorkingFolder;
        const std::filesystem::path absolute =
            std::filesystem::absolute(files::pathFromUtf8(path), noWorkingFolder);
        entries_.push_back(
            Entry{path, noWorkingFolder ? path : files::utf8Of(absolute), {}, false, false});
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = std::min<std::size_t>({cores, largestThreadCount, entries_.size()});
    for (std::size_t started = 0; started < threads; ++started) {
        try {
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, bounds] { work(bounds); });
            ++working_;
        } catch (const std::system_error&) {
            // Fewer threads, or none: a file no thread reads is read by its load.
            break;
        }
    }
}

EarlyPictures::~EarlyPictures() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    for (std::thread& worker : workers_) worker.join();
}

void EarlyPictures::work(PictureBounds bounds) {
    for (;;) {
        std::size_t index = 0;
        std::string openPath;
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || next_ == entries_.size()) break;
            index = next_++;
            openPath = entries_[index].openPath;
        }
        PictureFile file = readPictureFile(openPath);
        if (file.width <= bounds.widthLimit && file.height <= bounds.heightLimit)
            checkPixels(file, bounds.keepsPixels(file));
        {
            std::lock_guard lock(mutex_);
            entries_[index].file = std::move(file);
            entries_[index].done = true;
        }
        done_.notify_all();
    }
    {
        std::lock_guard lock(mutex_);
        --working_;
    }
    done_.notify_all();
}

std::optional<PictureFile> EarlyPictures::take(const std::string& path) {
    std::unique_lock lock(mutex_);
    for (Entry& entry : entries_) {
        if (entry.path != path || entry.taken) continue;
        // With no thread left to read it, the load reads the file itself.
        done_.wait(lock, [&] { return entry.done || working_ == 0; });
        if (!entry.done) return std::nullopt;
        entry.taken = true;
        return std::move(entry.file);
    }
    return std::nullopt;
}

}  // namespace platform
