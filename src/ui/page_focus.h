#pragma once

#include <string>

// Where the keyboard's focus starts on the page shown: on the map the furthest level the
// player may open, elsewhere the page's main action (play, resume, next ...). Empty: the
// first button in screen order. On the board page the pause button comes first.
std::string PreferredFocus();
