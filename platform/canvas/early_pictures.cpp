#include "platform/canvas/early_pictures.hpp"

#include <filesystem>
#include <system_error>

namespace platform {

EarlyPictures::EarlyPictures(const std::vector<std::string>& paths, int widthLimit,
                             int heightLimit) {
    for (const std::string& path : paths) {
        std::error_code noWorkingFolder;
        const std::filesystem::path absolute = std::filesystem::absolute(path, noWorkingFolder);
        entries_.push_back(Entry{path, noWorkingFolder ? path : absolute.string(), {}, false});
    }
    try {
        worker_ = std::thread([this, widthLimit, heightLimit] { work(widthLimit, heightLimit); });
    } catch (const std::system_error&) {
        // No second thread: each load reads its own file, as without this list.
        entries_.clear();
    }
}

EarlyPictures::~EarlyPictures() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (worker_.joinable()) worker_.join();
}

void EarlyPictures::work(int widthLimit, int heightLimit) {
    for (std::size_t index = 0;; ++index) {
        std::string openPath;
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || index == entries_.size()) break;
            openPath = entries_[index].openPath;
        }
        PictureFile file = readPictureFile(openPath);
        if (file.width <= widthLimit && file.height <= heightLimit) checkPixels(file);
        {
            std::lock_guard lock(mutex_);
            entries_[index].file = std::move(file);
            finished_ = index + 1;
        }
        done_.notify_all();
    }
    // A load waiting for a file that will never be read reads it itself.
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    done_.notify_all();
}

std::optional<PictureFile> EarlyPictures::take(const std::string& path) {
    std::unique_lock lock(mutex_);
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        Entry& entry = entries_[index];
        if (entry.path != path || entry.taken) continue;
        done_.wait(lock, [&] { return finished_ > index || stopping_; });
        if (!entry.file) return std::nullopt;
        entry.taken = true;
        return std::move(entry.file);
    }
    return std::nullopt;
}

}  // namespace platform
