#include "GameSetup.h"

void loadResources() {}

void populateWorld() {}
