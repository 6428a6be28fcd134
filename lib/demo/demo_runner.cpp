// Reads the script, installs the scripted back end for the length of one run
// of the entry routine, and turns the way the run ended into an exit status.
#include "lib/demo/demo_runner.hpp"

#include <cstdio>
#include <optional>
#include <ostream>

#include "app/dx/fatal_error.hpp"
#include "app/entry.hpp"
#include "app/error_report.hpp"
#include "app/player_folder.hpp"
#include "game/tavrel.hpp"
#include "platform/files/read_file.hpp"
#include "platform/files/write_file.hpp"

namespace demo {

namespace {

// Goes to err after every command-line error and after a script that cannot be read; with no
// SCRIPT at all it is the only output.
constexpr const char* usageLine = "usage: tavrel-demo SCRIPT [--trace FILE] [--timedemo]\n";

// Far beyond any script written by hand or recorded from a game.
constexpr std::size_t scriptSizeLimit = std::size_t{16} << 20;
// A line naming every key there is fits many times over.
constexpr std::size_t scriptLineLimit = 64 * 1024;

// The trace goes out in large pieces; the first failed write is kept and
// stops the rest.
class TraceFile {
public:
    // Replaces any file already at the path; on failure the reason is left in *failure and nothing
    // is buffered.
    bool open(const std::string& path, std::string* failure) {
        return file_.open(path, files::OutputFile::Mode::replace, failure);
    }
    bool isOpen() const { return file_.isOpen(); }
    // Each line gets its LF here, so a caller passes lines without one; nothing reaches the file
    // until 64 KiB have gathered or finish is called.
    void add(const std::string& line) {
        pending_ += line;
        pending_ += '\n';
        if (pending_.size() >= pieceSize) flush();
    }
    // Empty when every line was written.
    const std::string& finish() {
        // May be called more than once: pending is empty by then and a kept failure stops any
        // further write, so the same text comes back each time.
        flush();
        return failure_;
    }

private:
    static constexpr std::size_t pieceSize = 64 * 1024;
    void flush() {
        // After the first failure, later pieces are dropped unwritten, so the buffer never grows
        // without bound.
        if (failure_.empty()) file_.write(pending_, &failure_);
        pending_.clear();
    }
    files::OutputFile file_;
    std::string pending_;
    std::string failure_;
};

void reportTimedemo(const platform::ScriptedBackend& backend, std::ostream& out) {
    const double seconds = backend.secondsOfFrames();
    // With no measured time the rate is reported as 0 rather than divided by zero; 600 frames over
    // 10 seconds prints "frames 600, 60.0 frames per second".
    const double rate = seconds > 0 ? static_cast<double>(backend.framesDrawn()) / seconds : 0.0;
    char line[96];
    std::snprintf(line, sizeof line, "frames %ld, %.1f frames per second\n", backend.framesDrawn(),
                  rate);
    out << line;
}

}  // namespace

int runDemo(const DemoOptions& options, std::ostream& out, std::ostream& err) {
    std::string failure;
    files::LineReader reader;
    // The script is read and parsed before the trace is opened, so a bad script leaves an existing
    // trace file untouched.
    if (!reader.open(options.scriptPath, scriptSizeLimit, scriptLineLimit, &failure)) {
        err << "tavrel-demo: cannot read script " << options.scriptPath << " (" << failure << ")\n"
            << usageLine;
        return scriptFailureStatus;
    }

    platform::Script script;
    try {
        script = platform::Script::ofFile(std::move(reader));
    } catch (const platform::ScriptError& error) {
        err << "tavrel-demo: script line " << error.line() << ": " << error.what() << "\n";
        return scriptFailureStatus;
    }

    TraceFile traceFile;
    if (!options.tracePath.empty() && !traceFile.open(options.tracePath, &failure)) {
        err << "tavrel-demo: cannot write trace " << options.tracePath << " (" << failure << ")\n";
        return traceFailureStatus;
    }

    platform::ScriptedBackend::Options backendOptions;
    backendOptions.timedemo = options.timedemo;
    backendOptions.earlyPictures = Tavrel::pictureFiles();
    // The sink is set only when a trace file or traceSink exists. It holds traceFile and options
    // by reference, which stay valid because the back end never outlives this function.
    if (traceFile.isOpen() || options.traceSink) {
        backendOptions.trace = [&traceFile, &options](const std::string& line) {
            if (traceFile.isOpen()) traceFile.add(line);
            if (options.traceSink) options.traceSink(line);
        };
    }
    platform::ScriptedBackend backend(std::move(script), std::move(backendOptions));

    int status = 0;
    try {
        // Uninstalled as the try block ends, before any handler below runs, so errors are reported
        // with the scripted back end no longer in place.
        platform::ScopedBackend installed(backend);
        if (options.entry) {
            options.entry();
        } else {
            runEntryRoutineWith(PlayerOptions{.dataFolder = options.dataFolder});
        }
    } catch (const platform::ScriptError& error) {
        err << "tavrel-demo: script line " << error.line() << ": " << error.what() << "\n";
        // A script mismatch during the run returns at once; buffered trace lines are not flushed
        // and no timedemo line is printed.
        return scriptFailureStatus;
    } catch (const FatalError& error) {
        // The game's own report, without the message box a player would see.
        err << makeErrorReport(error).text;
        // Not a return: after a fatal error the trace is still finished and the timedemo line
        // printed, and the status stays 1.
        status = 1;
    } catch (const std::exception& error) {
        err << "tavrel-demo: unexpected error: " << error.what() << "\n";
        return unexpectedErrorStatus;
    }

    if (traceFile.isOpen() && !traceFile.finish().empty()) {
        // Calling finish again returns the same failure text, since the failed flush stops every
        // later write.
        err << "tavrel-demo: cannot write trace " << options.tracePath << " (" << traceFile.finish()
            << ")\n";
        return traceFailureStatus;
    }
    if (options.timedemo) reportTimedemo(backend, out);
    return status;
}

int demoMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    DemoOptions options;
    bool haveScript = false;
    // Options may come before or after SCRIPT; a lone "-" counts as the script path, and a later
    // --trace replaces an earlier one.
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (argument == "--timedemo") {
            options.timedemo = true;
        } else if (argument == "--trace") {
            if (at + 1 == arguments.size()) {
                err << "tavrel-demo: --trace needs a FILE\n" << usageLine;
                return scriptFailureStatus;
            }
            // The word after --trace is taken as FILE even when it starts with "-".
            options.tracePath = arguments[++at];
        } else if (argument.starts_with("-") && argument != "-") {
            err << "tavrel-demo: unknown option " << files::quotedShort(argument) << "\n"
                << usageLine;
            return scriptFailureStatus;
        } else if (haveScript) {
            err << "tavrel-demo: one SCRIPT only\n" << usageLine;
            return scriptFailureStatus;
        } else {
            options.scriptPath = argument;
            haveScript = true;
        }
    }
    if (!haveScript) {
        err << usageLine;
        return scriptFailureStatus;
    }
    options.dataFolder = playerDataFolder();
    return runDemo(options, out, err);
}

}  // namespace demo
