#pragma once

#include <string>

// The message boxes a run can show, behind one interface, so that the folders below the driver
// decide what to tell and never how: the driver hands down the boxes of an interactive run, or
// prompts that show nothing for a silent one (an unattended deployment would wait on a box for
// ever), and tests hand down a script.
class Prompts {
public:
    enum class Kind { kError, kWarning, kInformation, kPlain /* no icon */ };

    virtual ~Prompts() = default;

    // One message with an OK button; returns once it is answered. True when somebody answered
    // it; false when it was not shown. Texts are UTF-8; what the run logs, the caller logs.
    virtual bool tell(Kind kind, const std::string& caption, const std::string& text) = 0;
};

// A silent run's prompts: nothing is shown and nobody answers.
class SilentPrompts : public Prompts {
public:
    bool tell(Kind, const std::string&, const std::string&) override { return false; }
};
