// The developer's driver: one search on a fixed position, the chosen move printed.

#include <string>
#include <vector>

#include "zandrell/clients/dovrane/Dovrane.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return pelworth::zandrell::clients::dovrane::Dovrane::main(arguments);
}
