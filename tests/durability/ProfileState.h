#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

// Every key and value of a profile as the database shows it.
// A value is its storage type and its text ("integer:110"), so a number never equals a string.
class ProfileState {
public:
    enum class Status { Absent, Read, Unreadable };

    // Read-only. A missing file, or a database that holds no preference table yet, reads as a profile
    // with no values.
    static ProfileState read(const std::filesystem::path& file);
    // Reads a copy of the file's directory, so the original keeps its exact bytes for what comes next.
    // The copy is opened for writing: a transaction cut short is rolled back the way the next writer
    // of the file would roll it back.
    static ProfileState readCopy(const std::filesystem::path& file, const std::filesystem::path& scratch);

    Status status() const { return status_; }
    const std::string& error() const { return error_; }
    const std::map<std::string, std::string>& values() const { return values_; }
    std::optional<std::string> value(const std::string& key) const;
    // The stored integer of a key, 0 when the key is missing, nothing when it holds another type.
    std::optional<long long> integer(const std::string& key) const;

private:
    static ProfileState read(const std::filesystem::path& file, int openFlags);

    Status status_ = Status::Absent;
    std::string error_;
    std::map<std::string, std::string> values_;
};
