#include <cstdio>

// The desktop host is being written; until then it only says so.
int main() {
    std::fprintf(stderr, "zibbo: the desktop host is not built yet\n");
    return 1;
}
