#pragma once

#include "base/Prompts.h"

// An interactive run's prompts: system message boxes without an owner window.
class BoxPrompts : public Prompts {
public:
    bool tell(Kind kind, const std::string& caption, const std::string& text) override;
};
