// The player line: the name padded to 26 characters, a blank, five privilege marks (Program
// Manager, Accounts Manager, Referee, Create Categories, Create Bets) and the id. Built at
// login for every record with a name, held in playerLines by id and sorted in playerList.
#pragma once

#include <cstddef>
#include <string>

#include "accounts/names_file.h"
#include "accounts/player_record.h"

// Room for a whole player line and its terminator.
constexpr size_t kPlayerLineSize = 40;
// Where the marks and the id start within a line.
constexpr size_t kPlayerLineMarks = 27;
constexpr size_t kPlayerLineId = 32;

// Indexed by id; the strings belong to playerList; nullptr where a record has no line.
extern const char* playerLines[kMaxPlayers];

// The line of record for id; empty when the record's name is empty.
std::string formatPlayerLine(int id, const PlayerRecord& record);
// Builds the line and enters it in playerLines and playerList; nothing for an empty name.
void addPlayerLine(int id, const PlayerRecord& record);
// The line of id as the bet screens print it; "(account closed)" where id has no line (its
// name was emptied) or lies outside the table.
const char* shownPlayerLine(int id);
// Empties playerList (freeing its lines) and playerLines.
void clearPlayerLines();
// The id written from character 32 of a player line; -1 when there is none.
int playerIdOfLine(const char* line);
