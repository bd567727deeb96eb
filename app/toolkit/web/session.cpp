#include "internal.h"

#include <vector>

namespace ionvale::toolkit {
namespace {

std::vector<Command>& commands()
{
    static std::vector<Command> all;
    return all;
}

// Waits, with the program's stack suspended (Asyncify), until the page
// asks for a command; its number. The page asks only while no command runs.
EM_ASYNC_JS(int, nextCommand, (), { return await Ionvale.nextCommand(); });

EM_JS(void, startPage, (), { Ionvale.start(); });

} // namespace

int addCommand(Command command)
{
    commands().push_back(std::move(command));
    return static_cast<int>(commands().size()) - 1;
}

struct Session::Impl {};

// The page names the program by its window's caption; the name, version
// and desktop id are for desktops.
Session::Session(std::string_view, std::string_view, std::string_view) : impl_(std::make_unique<Impl>())
{
    startPage();
}

Session::~Session() = default;

// The page stays until its tab is closed: the loop runs each command the
// page asks for, one at a time, and never returns.
int Session::run()
{
    for (;;) {
        const int number = nextCommand();
        if (number >= 0 && number < static_cast<int>(commands().size()))
            commands()[static_cast<std::size_t>(number)]();
    }
}

} // namespace ionvale::toolkit
