// tavrel-demo SCRIPT [--trace FILE] [--timedemo]: the game headless.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "lib/demo/demo_runner.hpp"
#include "platform/files/host.hpp"

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> arguments = files::utf8Arguments(argc, argv);
        // The demo writes through the streams it is given, so its output goes to std::cout and its
        // messages to std::cerr; its status becomes the exit status.
        const int status = demo::demoMain(arguments, std::cout, std::cerr);
        // What --timedemo printed must reach its reader.
        if (!std::cout.flush() || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "tavrel-demo: cannot write standard output (%s)\n",
                         std::strerror(errno));
            // A failed flush turns even a successful demo into status 1.
            return 1;
        }
        return status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tavrel-demo: unexpected error: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "tavrel-demo: unexpected error: unknown failure\n");
    }
    // Reached only after a caught exception was reported; any such failure exits with status 1.
    return 1;
}
