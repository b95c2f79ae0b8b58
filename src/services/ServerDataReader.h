#pragma once
// Reads the two remote configuration documents from JSON text, key by key. A key of the wrong
// type, an enumeration value out of range, a store identifier with other characters than
// letters, digits, '_' and '.', an address that is not http or https, or an over-long text or
// list is logged (naming the document and the key) and leaves that field's default; unknown
// keys are ignored. A body that is not one JSON object ("null", an error page) gives no
// document at all.
#include <memory>
#include <string>
#include <string_view>

#include "services/BaseData.h"
#include "services/CommonData.h"

class ServerDataReader {
public:
    static std::unique_ptr<CommonData> ParseCommonData(std::string_view text, const std::string& source);
    static std::unique_ptr<BaseData> ParseBaseData(std::string_view text, const std::string& source);
    // An address of a document, relative ("/pictures/a.png") to the game's server when set.
    // Empty when it is neither a web address nor a path on the server.
    static std::string ResolveLink(const std::string& link);
};
