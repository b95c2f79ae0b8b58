#include <cstdio>

int main(int argc, char** argv) {
    std::puts("Lane Dash: ready");
    return 0;
}
