// The texts the window shows live with the command-line tool's in texts/; this name stays
// for the window's own sources.
#pragma once

#include "texts/UserMessages.h"
