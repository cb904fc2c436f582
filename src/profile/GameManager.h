#pragma once

#include <string>

// The session: what the menus chose and how the level in play is going. Lives
// for the whole process so a choice made in one scene reaches the next.
class GameManager {
public:
    static GameManager& Instance();
    // Puts the class-wide values back as a fresh launch finds them.
    static void resetClassWideState();

    int CurrentLevel = 1;
    // "" while the level's outcome is open, then "Loose" or "Win".
    std::string GameStatus;
    int SessionStatus = 0;
    std::string leaderBoardID;
    bool IsGameStart = false;

private:
    static GameManager* instance;
};
