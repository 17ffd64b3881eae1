// Program entry: the application object, Form1 and the message loop.
#include "editor/startup.h"

int main(int argc, char* argv[]) {
    return editor::runEditor(argc, argv);
}
