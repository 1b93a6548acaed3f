// Compiles only where SDL's include directory is in reach.
#include <SDL.h>
