// vantor-render: Vantor's headless command-line tool (CommandLine has its commands and options).
#include "CommandLine.h"

int main(int argc, char** argv) { return runCommandLine(argc, argv); }
