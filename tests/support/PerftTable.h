#pragma once
// The perft reference table tests/data/perft.tsv, shared by the rules and the engine tests: one
// position a line (name, FEN, then the leaf counts from depth 1 on, tab-separated); empty lines and
// lines starting with '#' are skipped.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pelworth::tests {

struct PerftCase {
    std::string name;
    std::string fen;
    std::vector<uint64_t> nodes; // nodes[d - 1] = leaf count at depth d
};

// The table's positions in file order; empty when the file cannot be read.
inline std::vector<PerftCase> perftCases() {
    std::ifstream in(std::string(PEL_TEST_DATA_DIR) + "/perft.tsv");
    std::vector<PerftCase> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        PerftCase c;
        std::getline(fields, c.name, '\t');
        std::getline(fields, c.fen, '\t');
        for (std::string count; std::getline(fields, count, '\t');) {
            c.nodes.push_back(std::stoull(count));
        }
        cases.push_back(c);
    }
    return cases;
}

} // namespace pelworth::tests
