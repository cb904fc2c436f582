#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "KillTrial.h"

// The tally of a kill campaign and the verdict on it.
class KillFigures {
public:
    void addRuns(int runs) { runs_ += runs; }
    void add(const KillTrial::Result& result);

    // A torn change, a value neither old nor new, currencies that disagree with what is held, a refused or
    // lost profile, or a kill that never landed.
    bool failed() const;
    int torn() const { return torn_; }
    void print(std::ostream& out) const;
    // One line per problem: the trial, what was wrong and where its files are kept.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    void note(const KillTrial::Result& result, const std::string& problem);

    int runs_ = 0;
    int trials_ = 0;
    int kills_ = 0;
    int killsByParent_ = 0;
    int endedFirst_ = 0;
    int missed_ = 0;
    int runFailures_ = 0;
    int valuesChecked_ = 0;
    int torn_ = 0;
    int strays_ = 0;
    int accountsChecked_ = 0;
    int unbalanced_ = 0;
    int refused_ = 0;
    int lost_ = 0;
    int unreadable_ = 0;
    std::map<std::string, int> tornByChange_;
    std::map<std::string, int> killsByPlay_;
    std::vector<std::string> problems_;
};
