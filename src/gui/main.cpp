#include <cstdio>

// The main window is not part of the program yet; until it is, the program says so
// rather than pretending to be an editor.
int main()
{
    std::fputs("HalvorQuintet: the editor window is not available in this build yet.\n", stderr);
    return 1;
}
