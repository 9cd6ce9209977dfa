/*
 * Copies a request's method, address and body into the journal; HttpClient::send() does this
 * before the transfer starts, so failed requests appear too.
 */
#include "platform/system/http_journal.h"

#include "platform/system/journal.h"

namespace stage {

const char* httpMethodName(HttpRequest::Type type) {
    return type == HttpRequest::Type::Post ? "POST" : "GET";
}

void journalRequest(Journal& journal, const HttpRequest& request) {
    journal.http.push_back(
        {httpMethodName(request.getRequestType()), request.getUrl(), request.getRequestData()});
}

}  // namespace stage
