// Selfboard: the employee's own in/out program. Started from a shortcut whose
// start-in folder is the data folder; an optional first argument names the
// log-on name of the person to act for.
#include "selfboard/Program.h"

#include <ui/Application.h>

int main(int argc, char* argv[])
{
    ui::Application app(argc, argv);
    selfboard::Program program(QCoreApplication::arguments().mid(1));
    if (!program.start())
        return program.exitCode();
    return program.exec();
}
