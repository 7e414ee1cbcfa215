// The game program: reads the command line, then hands over to the game.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "GameApp.h"
#include "platform/core/CommandLine.h"

int main(int argc, char** argv) {
    using namespace crashlab;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    const auto parsed = ParseCommandLine(args, &error);
    if (!parsed) {
        std::fprintf(stderr, "%s\n", UsageErrorLine(error).c_str());
        return kExitUsage;
    }
    switch (parsed->action) {
        case CommandLineAction::ShowHelp:
            std::fputs(UsageText().c_str(), stdout);
            return kExitOk;
        case CommandLineAction::ShowVersion:
            std::printf("%s\n", VersionText().c_str());
            return kExitOk;
        case CommandLineAction::Run:
            break;
    }
    return RunGame(parsed->options);
}
