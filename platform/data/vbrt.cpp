#include "vbrt.h"

#include <cstdio>
#include <cstdlib>

ErrObject Err;

static std::function<void(int)>& endHook()
{
    static std::function<void(int)> h;
    return h;
}

void SetEndProgramHook(std::function<void(int)> hook) { endHook() = std::move(hook); }

void EndProgram(int code)
{
    if (endHook()) {
        endHook()(code);
        return;
    }
    // The program's own end, not a failure's: its store's statistics are
    // brought up to date as closing it would (the failures that end the
    // program leave a store they found damaged as it is).
    if (code == 0)
        ado::Connection::tidyOpenStores();
    std::fflush(nullptr);
    std::_Exit(code);
}
