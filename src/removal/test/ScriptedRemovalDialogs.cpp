/*
 * Plays the removal pages without a window: each page is logged, and those that need an answer
 * take it from the front of a queue of script lines. The prompt, the list and the finished page
 * share `answer`, which checks that the front line is meant for the page asking. The other pages
 * only log.
 */
#include "removal/test/ScriptedRemovalDialogs.h"

#include <fstream>
#include <sstream>

#include "base/Logger.h"

namespace qscrub {

namespace {

std::string names(const std::vector<RuntimeEntry>& entries) {
    std::string text;
    for (const RuntimeEntry& entry : entries) text += (text.empty() ? "" : ", ") + entry.versionText();
    return text;
}

}  // namespace

ScriptedRemovalDialogs ScriptedRemovalDialogs::fromFile(const std::string& path) {
    std::deque<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        // getline drops the line feed but can leave the carriage return of a CRLF file.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A blank line kept at the front would match no page and hold up the answers behind it.
        if (!line.empty()) lines.push_back(line);
    }
    return ScriptedRemovalDialogs(lines);
}

ScriptedRemovalDialogs::ScriptedRemovalDialogs(std::deque<std::string> script) : lines(std::move(script)) {}

int ScriptedRemovalDialogs::answer(const std::string& page, std::string& rest) {
    std::istringstream line(lines.empty() ? std::string() : lines.front());
    std::string name;
    int result = kClosed;
    // A line that doesn't fit stays in the queue for the page it names: with "versions 1" in
    // front, the prompt is closed and the list still gets its answer.
    if (!(line >> name >> result) || name != page) {
        QRT_LOG_WARNING("Scripted removal page: no answer for " << page);
        return kClosed;
    }
    lines.pop_front();
    // With nothing after the result, `rest` stays empty as the callers pass it.
    line >> rest;
    return result;
}

int ScriptedRemovalDialogs::showPrompt() {
    logit("Scripted removal page: prompt");
    std::string rest;
    return answer("prompt", rest);
}

int ScriptedRemovalDialogs::showVersions(RemovalList& items) {
    std::string offered;
    for (const RemovalItem& item : items) offered += item.entry.versionText() + (item.checked ? "=1 " : "=0 ");
    logit("Scripted removal page: versions " + offered);
    std::string states;
    const int result = answer("versions", states);
    // Boxes beyond the end of the text keep their state.
    for (size_t i = 0; i < states.size() && i < items.size(); ++i) items[i].checked = states[i] == '1';
    return result;
}

void ScriptedRemovalDialogs::openProgress() { logit("Scripted removal page: progress"); }

void ScriptedRemovalDialogs::setProgressStatus(const std::string& displayText, int number, int total) {
    logit("Scripted removal page: status " + displayText + " " + std::to_string(number) + "/" + std::to_string(total));
}

int ScriptedRemovalDialogs::finishProgress() {
    logit("Scripted removal page: finished");
    std::string rest;
    return answer("finish", rest);
}

void ScriptedRemovalDialogs::showComplete(const std::vector<RuntimeEntry>& removed,
                                          const std::vector<RuntimeEntry>& remaining) {
    logit("Scripted removal page: complete, removed: " + names(removed) + "; remaining: " + names(remaining));
}

void ScriptedRemovalDialogs::showDrs(const std::vector<RuntimeEntry>& outOfDate) {
    logit("Scripted removal page: drs " + names(outOfDate));
}

}  // namespace qscrub
