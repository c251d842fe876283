#pragma once

#include <string>
#include <vector>

#include "base/Prompts.h"

// Prompts for tests: records what the code told and answers as the test says.
class RecordingPrompts : public Prompts {
public:
    struct Told {
        Kind kind;
        std::string caption;
        std::string text;
    };

    explicit RecordingPrompts(bool answered = true) : answered_(answered) {}

    bool tell(Kind kind, const std::string& caption, const std::string& text) override {
        told.push_back({kind, caption, text});
        return answered_;
    }

    std::vector<Told> told;

private:
    bool answered_;
};
