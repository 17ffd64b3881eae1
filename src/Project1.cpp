// Program entry: the application object, Form1 and the message loop.
#include "qt/startup.h"

int main(int argc, char* argv[]) {
    return qtui::runEditor(argc, argv);
}
