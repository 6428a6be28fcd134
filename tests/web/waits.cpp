// A program that waits only through a virtual call and a std::function, for
// the test of web/check_waits.py: built with Asyncify told to ignore indirect
// calls, its waits are lost, and the check must say so.
#include <emscripten.h>

#include <cstdio>
#include <functional>

struct Driver {
    virtual void frame() = 0;
    virtual ~Driver() = default;
};
struct Waiter : Driver {
    void frame() override { emscripten_sleep(1); }
};
struct Printer : Driver {
    void frame() override { std::puts("frame"); }
};

__attribute__((noinline)) void runFrame(Driver& driver) { driver.frame(); }
__attribute__((noinline)) void runLater(const std::function<void()>& later) { later(); }

int main(int argc, char**) {
    std::function<void()> later = [] { emscripten_sleep(1); };
    if (argc > 2) later = [] { std::puts("later"); };
    // Called while `later` lives, runFrame is reached through an exception's
    // invoke and stays a function of its own; called before, Binaryen inlines
    // it into main, which waits anyway, and the lost virtual call is not seen.
    Waiter waiter;
    Printer printer;
    runFrame(argc > 1 ? static_cast<Driver&>(printer) : waiter);
    runLater(later);
    return 0;
}
