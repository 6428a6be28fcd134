// The game program: the real entry routine on a real SDL window. Exit status 0
// after a quit, 1 after a fatal error, 2 after a malformed command line. On a
// web page the page is told each of these too (platform/sdl/page_channel.hpp):
// it has no terminal and no box.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.hpp"
#include "app/dx/fatal_error.hpp"
#include "app/entry.hpp"
#include "app/error_report.hpp"
#include "app/game_files.hpp"
#include "app/player_folder.hpp"
#include "app/records/report.hpp"
#include "app/settings.hpp"
#include "app/watch.hpp"
#include "game/tavrel.hpp"
#include "platform/files/host.hpp"
#include "platform/sdl/executable_folder.hpp"
#include "platform/sdl/message_box.hpp"
#include "platform/sdl/page_channel.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace {

// Anything else that escapes the game is reported the same way, as a fault.
class UnexpectedError : public FatalError {
public:
    using FatalError::FatalError;
    const char* typeName() const noexcept override { return "UnexpectedError"; }
};

MessageBoxShower messageBoxWhereDisplayed() {
    if (!platform::messageBoxPossible()) return nullptr;
    return platform::showErrorMessageBox;
}

// The command line wins; then the player's settings file; then auto. A bad
// line is reported, here and in the welcome block, and costs only itself; a
// file that cannot be read costs its settings.
int windowScale(const LaunchOptions& options, std::string* settingsNote) {
    if (options.scale) return *options.scale;
    const auto folder = playerConfigFolder();
    if (!folder) return LaunchOptions::autoScale;
    const SettingsRead read = readSettingsFile(*folder / settingsFileName);
    const char* outcome = read.badLine == 0 ? "the scale is auto" : "the line is skipped";
    for (const std::string& problem : read.problems) tellOnStandardError(problem + "; " + outcome);
    *settingsNote = welcomeNote(read);
    return read.settings.scale.value_or(LaunchOptions::autoScale);
}

// Output that never reached its reader (a full disk, a closed stream) is a
// failure, not a quiet success.
int finishStandardOutput() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "tavrel: cannot write standard output (%s)\n", std::strerror(errno));
    return 1;
}

// The statistics as text, for a terminal or a script: no window, no box. A
// log that cannot be read at all fails; bad records only do not count.
int printStatistics() {
    const auto folder = playerDataFolder();
    if (!folder) {
        tellOnStandardError("no data folder: set HOME or XDG_DATA_HOME");
        return 1;
    }
    const records::StatisticsReport report = records::reportStatistics(*folder);
    for (const std::string& problem : report.problems) tellOnStandardError(problem);
    for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
    const int status = finishStandardOutput();
    return report.logUnreadable ? 1 : status;
}

// The back end and the box are the caller's, so a report made after this
// returns still finds them.
int play(const LaunchOptions& options, MessageBoxShower* showBox,
         std::optional<platform::SdlBackend>* backend) {
    std::optional<std::string> watchedLine;
    if (options.playSeed) {
        std::string error;
        watchedLine = lineToWatch(*options.playSeed, options.playCommands, STDIN_FILENO, &error);
        if (!watchedLine) {
            tellOnStandardError(error);
            platform::tellPage("refused", error);
            return 1;
        }
    }
    // --paths answers a terminal or a script, so its errors never open a box.
    if (!options.printPaths) *showBox = messageBoxWhereDisplayed();

    static_assert(LaunchOptions::autoScale == platform::WindowOptions::autoScale &&
                  LaunchOptions::largestScale == platform::WindowOptions::largestScale);
    // --paths opens no window, so it has no use for the settings.
    WelcomeNotes notes;
    const int scale = options.printPaths ? LaunchOptions::autoScale
                                         : windowScale(options, &notes.settingsProblem);
    platform::installBackend(
        &backend->emplace(platform::WindowOptions{.scale = scale,
                                                  .fullscreen = options.fullscreen,
                                                  .tell = tellOnStandardError,
                                                  .earlyPictures = Tavrel::pictureFiles()}));
    const GameFiles files = useGameFiles(options.dataDir, platform::executableFolder());
    if (options.printPaths) {
        std::fputs(describeGameFiles(files).c_str(), stdout);
        return finishStandardOutput();
    }
    notes.ownKeyMap = ownKeyMapShown(files, files::homeFolder());
    if (watchedLine) {
        LineWatcher watcher(*options.playSeed, *watchedLine, options.speed, std::move(notes),
                            playerDataFolder());
        runEntryRoutine(watcher);
    } else {
        runEntryRoutineWith(PlayerOptions{.notes = std::move(notes),
                                          .firstSeed = options.seed,
                                          .firstMoves = options.moves,
                                          .dataFolder = playerDataFolder()});
    }
    return 0;
}

// The report goes where the player sees it: standard error, the box, the page.
int reportToPlayer(const FatalError& error, const MessageBoxShower& showBox) {
    platform::tellPage("report", makeErrorReport(error).text);
    return reportFatalError(error, showBox);
}

int run(int argc, char** argv) {
    MessageBoxShower showBox = nullptr;
    std::optional<platform::SdlBackend> backend;
    try {
        const std::vector<std::string> arguments = files::utf8Arguments(argc, argv);
        const CommandLine commandLine =
            parseCommandLine(std::vector<std::string_view>(arguments.begin(), arguments.end()));
        if (std::holds_alternative<ShowUsage>(commandLine)) {
            std::fputs(usageText(), stdout);
            return finishStandardOutput();
        }
        if (const auto* error = std::get_if<UsageError>(&commandLine)) {
            std::fprintf(stderr, "tavrel: %s\n%s", error->message.c_str(), usageText());
            platform::tellPage("refused", error->message);
            return usageErrorStatus;
        }
        const auto& options = std::get<LaunchOptions>(commandLine);
        if (options.printStatistics) return printStatistics();
        return play(options, &showBox, &backend);
    } catch (const FatalError& error) {
        return reportToPlayer(error, showBox);
    } catch (const std::exception& error) {
        return reportToPlayer(UnexpectedError(error.what()), showBox);
    } catch (...) {
        return reportToPlayer(UnexpectedError("unknown failure"), showBox);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int status = run(argc, argv);
    platform::tellPage("end", std::to_string(status));
    return status;
}
