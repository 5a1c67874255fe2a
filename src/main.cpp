/*
 * Joins the arguments after the program name with single spaces for app::WinMain, whose result is
 * the exit status.
 */
#include <string>

#include "platform/win.h"
#include "app/startup.h"

int main(int argc, char** argv) {
    platform::InitPlatform(argc, argv);
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    return app::WinMain(commandLine, platform::SW_SHOWNORMAL);
}
