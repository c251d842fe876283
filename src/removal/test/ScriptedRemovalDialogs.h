#pragma once

#include <deque>
#include <string>

#include "removal/RemovalDialogs.h"

namespace qscrub {

// The removal's dialogs answered from a script instead of a user, for a test build of the
// installer: one line per answer, "prompt <result>", "versions <result> [<states>]" (the boxes
// the user leaves, "1" or "0" each) or "finish <result>", taken in order. Every page shown is
// logged ("Scripted removal page: ..."); a page without its answer is closed (result 1).
class ScriptedRemovalDialogs : public RemovalDialogs {
public:
    // The script's lines; an unreadable file gives none.
    static ScriptedRemovalDialogs fromFile(const std::string& path);
    explicit ScriptedRemovalDialogs(std::deque<std::string> lines);

    int showPrompt() override;
    int showVersions(RemovalList& items) override;
    void openProgress() override;
    void setProgressStatus(const std::string& displayText, int number, int total) override;
    int finishProgress() override;
    void showComplete(const std::vector<RuntimeEntry>& removed, const std::vector<RuntimeEntry>& remaining) override;
    void showDrs(const std::vector<RuntimeEntry>& outOfDate) override;

private:
    // The next answer when it is for `page`: its result, and in `rest` what follows it.
    int answer(const std::string& page, std::string& rest);

    std::deque<std::string> lines;
};

}  // namespace qscrub
