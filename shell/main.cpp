/*
 * Starts the program: AfxWinMain takes the command line and returns the exit code.
 */
#include "platform/ui/App.h"

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
