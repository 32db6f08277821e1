// nothing.cpp: a C++ program that does nothing, built like the program, for
// the memory and start-up figures that a whole run is compared with.
int main() {
    return 0;
}
