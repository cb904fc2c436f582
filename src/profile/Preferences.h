#pragma once

// An in-memory level counter; only the store flush behind it touches the profile.
class Preferences {
public:
    static Preferences& Instance();
    // Puts the class-wide values back as a fresh launch finds them.
    static void resetClassWideState();

    int Level() const { return _level; }
    void Level(int value);
    void Load() {}
    void Save();
    void Reset();

private:
    static Preferences* _instance;
    int _level = 1;
};
