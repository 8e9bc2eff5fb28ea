// Tormalin: a match-three puzzle game. The application is assembled in shell/app.
#include "shell/app.h"

int main(int argc, char** argv) {
    return shell::RunApp(argc, argv);
}
