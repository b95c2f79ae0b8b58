#pragma once
// Holds the two remote configuration documents for the whole process and hands over to the
// hub once they are handled. Online, each document is asked of its address; only a transport
// failure (no connection, a time-out, a reply over the size cap) switches that document to
// its packaged copy in the content folder. A reply that is not the expected JSON (an error
// page, "null") leaves that document at its defaults and the start goes on. Offline, both
// packaged copies are read. Nothing is cached between launches.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "services/BaseData.h"
#include "services/CommonData.h"

class ServerDataHandler : public engine::Component {
public:
    // Where a document in memory came from.
    enum class Source { None, Server, Packaged };

    inline static ServerDataHandler* Instance = nullptr;

    std::unique_ptr<::CommonData> CommonData;
    std::unique_ptr<::BaseData> BaseData;
    bool isInitilized = false;
    std::string CommomDataFileName;
    std::string BaseDataFileName;
    // Seconds of frame time each document may take to arrive.
    float timeOut = 10;
    Source commonSource = Source::None;
    Source baseSource = Source::None;

    void Awake() override;
    void OnDestroy() override;

    // Handles both documents (a routine of this component), then calls
    // PluginManager::OnServerDataLoaded once.
    void LoadServerData();

    // The live documents, or nullptr without a handler or a document.
    static const ::BaseData* Base() { return Instance ? Instance->BaseData.get() : nullptr; }
    static const ::CommonData* Common() { return Instance ? Instance->CommonData.get() : nullptr; }
    // "server", "packaged" or "none": where this game's document came from.
    static const char* ConfigSourceName();

private:
    engine::Routine Load();
    // The packaged copy `name`.txt of the content folder; "" (logged) when it cannot be read.
    std::string ReadPackaged(const std::string& name) const;
    bool started_ = false;
};
