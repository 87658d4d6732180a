// Holds a file open with no sharing, as another program on the system may,
// until its input ends: the fault tests' other program. It opens the file
// given as the framework does, creates the marker file given to say that it
// holds it, and waits.
//   usage: test_faults_hold_file <file> <marker>
#include <cstdio>

#include "platform/file/File.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    CFile file;
    if (!file.Open(argv[1], CFile::typeBinary | CFile::modeReadWrite | CFile::shareExclusive)) return 1;
    std::FILE* marker = std::fopen(argv[2], "wb");
    if (!marker) return 1;
    std::fclose(marker);
    while (std::getchar() != EOF) {
    }
    return 0;
}
