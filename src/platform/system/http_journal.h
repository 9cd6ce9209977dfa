#pragma once

#include "platform/system/http_request.h"

namespace stage {

struct Journal;

// "GET" or "POST".
const char* httpMethodName(HttpRequest::Type type);
// Writes the request into the journal, as the script driver's dump shows it.
void journalRequest(Journal& journal, const HttpRequest& request);

}  // namespace stage
