#pragma once

// Installs the window and sound back end and the player's folder without loading it: the
// module (chipfall-sdl.so, with SDL and its libraries) is loaded the first time a command asks
// for a window, a sound device or the player's folder, so headless commands never map SDL.
// The program's folder needs no back end: it is the folder of /proc/self/exe, as SDL says too.
void InstallBackEndModuleOnDemand();
