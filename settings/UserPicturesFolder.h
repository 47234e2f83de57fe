#pragma once

#include <string>

// The user's pictures folder: XDG_PICTURES_DIR from user-dirs.dirs in $XDG_CONFIG_HOME
// (default ~/.config) with $HOME expanded, else $HOME/Pictures. Empty when $HOME is not
// set. The folder is not created here.
std::string GetUserPicturesFolder();
