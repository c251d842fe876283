#pragma once

#include "removal/RemovalRecord.h"
#include "scrub/QuorScrubPingData.h"

namespace qscrub {

// The removal's record kept in the ping data that the install report sends.
class PingDataRecord : public RemovalRecord {
public:
    explicit PingDataRecord(QuorScrubPingData& pingData) : data(pingData) {}
    void addKeptVersion(const RuntimeEntry& entry) override { data.addKeptVersion(entry); }
    void addUninstalledVersion(const RuntimeEntry& entry, int32_t exitCode) override {
        data.addUninstalledVersion(entry, exitCode);
    }
    void setIsDRS() override { data.setIsDRS(); }
    void setIsIgnoredByUser() override { data.setIsIgnoredByUser(); }
    void setIsInterrupted() override { data.setIsInterrupted(); }

private:
    QuorScrubPingData& data;
};

}  // namespace qscrub
