#pragma once

// vantor-render's command line: `vantor-render COMMAND [OPTIONS]`, the options of a command in any
// order after it, `-h`/`--help` on the tool and on every command. Every value is checked against
// the range the system uses before the command runs; an unknown command or option, a missing or
// bad value is named with what is allowed, and ends with exit status 2. Answers the exit status.
int runCommandLine(int argc, char** argv);
