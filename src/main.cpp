// Tidy Rooms: the program. The engine runs it; the game plugs in its types.

#include "game/Game.h"
#include "tidy/app.h"

int main(int argc, char** argv) { return tidy::RunApp(argc, argv, tidy::GameHooks()); }
