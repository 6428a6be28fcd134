// tavrel-demo SCRIPT [--trace FILE] [--timedemo]: the game headless.
#include <iostream>
#include <string>
#include <vector>

#include "lib/demo/demo_runner.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return demo::demoMain(arguments, std::cout, std::cerr);
}
