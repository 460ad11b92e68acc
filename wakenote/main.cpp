/*
 * Starts the program, then runs its event loop unless start() refuses.
 */
#include "Program.h"

#include <ui/Application.h>

int main(int argc, char* argv[])
{
    ui::Application app(argc, argv);
    wakenote::Program program;
    if (!program.start())
        return program.exitCode();
    return program.exec();
}
