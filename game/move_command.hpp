// The command table and the rules' merging pair, for the frame loop and the marks of a hint.
#pragma once

#include "game/commands.hpp"
#include "game/rules.hpp"
