#pragma once
// The game's table of names (Game/Scripts/GameNames.cs), read by the data
// builder from the game's script assembly through the managed runtime that
// the builder starts for the scripts: the texts the scripts compare and look
// up are the ones the data is built with. Read once per build, after the
// builder has loaded the game's scripts (Content::AddGameScripts).
//
// A name the table lacks is a content fault: it is logged as an error naming
// it, which fails the build, and reads as "" (an empty list).
#include <string>
#include <vector>

namespace GameNames
{
// The text of the table's constant of that name ("TagZombie", ...).
std::string Get(const char* name);
// The texts of the table's list of that name ("Tags", "Layers", "Levels").
std::vector<std::string> GetList(const char* name);
}
