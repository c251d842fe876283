/*
 * Turns the engine's action-start messages into operation numbers and posts them to the progress
 * mailbox; other message types and unlisted actions post nothing.
 */
#include "msi/InstallCallback.h"

#include "base/Tstrings.h"
#include "progress/ClientOperation.h"
#include "progress/OperationMailbox.h"


// The full stop is part of each key, because splitting at blanks leaves it on the word.
InstallCallback::InstallCallback()
    : operations_{{"CostInitialize.", 1}, {"InstallInitialize.", 2}, {"CreateFolders.", 3}} {}

int InstallCallback::operationFor(const std::string& text) {
    // "Action 6:14:27: InstallInitialize. Description": the third word names the action.
    words_ = tstrings::split(" ", text);
    // Text too short to name an action gives 0, which handle() takes as nothing to post.
    if (words_.size() < 3) return 0;
    const auto found = operations_.find(words_[2]);
    return found == operations_.end() ? 0 : found->second;
}

void InstallCallback::handle(unsigned type, unsigned, const std::string& text) {
    if (type != kActionStart) return;
    const int operation = operationFor(text);
    if (operation != 0) progress::ClientOperation(progress::OperationMailbox::kName).post(operation);
}
