#pragma once

#include <string>

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config. Empty when neither is set. The folder is not created here.
std::string GetUserConfigFolder();
