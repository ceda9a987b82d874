// The program: hands the command line (without the program name) to the entry.

#include <string>
#include <vector>

#include "zandrell/Zandrell.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return pelworth::zandrell::Zandrell::main(arguments);
}
