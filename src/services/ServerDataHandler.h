#pragma once
// Holds the two remote configuration documents for the whole process and hands over to the
// hub once they are handled. The documents are not fetched yet: LoadServerData finishes at
// once with neither document, which every reader treats as "no configuration" (the update
// check, the menu advert and the prompts are skipped, the level-failed advert is not
// alternated). Fetching and the packaged copies come with the remote configuration work.
#include <memory>

#include "platform/core/Component.h"
#include "services/BaseData.h"
#include "services/CommonData.h"

class ServerDataHandler : public engine::Component {
public:
    inline static ServerDataHandler* Instance = nullptr;

    std::unique_ptr<::CommonData> CommonData;
    std::unique_ptr<::BaseData> BaseData;
    bool isInitilized = false;

    void Awake() override;
    void OnDestroy() override;

    // Handles both documents, then calls PluginManager::OnServerDataLoaded once.
    void LoadServerData();

    // The live documents, or nullptr without a handler or a document.
    static const ::BaseData* Base() { return Instance ? Instance->BaseData.get() : nullptr; }
    static const ::CommonData* Common() { return Instance ? Instance->CommonData.get() : nullptr; }
};
