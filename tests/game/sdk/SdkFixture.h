// The stage of SdkStage with the recording double installed as the Java side.
#pragma once

#include <memory>

#include "Classes/block/sdk/SDKInterface.h"
#include "tests/game/sdk/RecordingSdk.h"
#include "tests/game/sdk/SdkTestSupport.h"

namespace sdktest {

class RecordedSdkTest : public SdkStage {
protected:
    void SetUp() override {
        SdkStage::SetUp();
        SDKInterface::setBackend(std::make_unique<RecordingSdk>(&calls, &answers));
    }
    void TearDown() override {
        SDKInterface::useMode(SdkMode::Jni);
        SdkStage::TearDown();
    }
    // The calls since the last take.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
    RecordingSdk::Answers answers;
};

}  // namespace sdktest
