#pragma once

// An in-memory level counter; only the store flush behind it touches the profile.
class Preferences {
public:
    static Preferences& Instance();

    int Level() const { return _level; }
    void Level(int value);
    void Load() {}
    void Save();
    void Reset();

private:
    static Preferences* _instance;
    int _level = 1;
};
