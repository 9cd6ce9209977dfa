#pragma once

#include <functional>
#include <memory>
#include <string>

namespace stage {

class HttpClient;

// What came back for a request. `succeeded` is false when no answer arrived
// (refused, timed out, aborted, bad address); `status` is then 0.
struct HttpResponse {
    bool succeeded = false;
    // No answer within the client's time limits.
    bool timedOut = false;
    // The server answered, but with nothing that could be used: too long, not
    // HTTP, or cut short.
    bool unusable = false;
    long status = 0;
    std::string body;
    std::string error;
};

// One request handed to the HttpClient. The client holds it until it has
// finished, so the sender may drop its reference at once.
class HttpRequest {
  public:
    enum class Type { Get, Post };
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    static std::shared_ptr<HttpRequest> create() { return std::make_shared<HttpRequest>(); }

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& getUrl() const { return url_; }
    void setRequestData(const char* data, size_t size) { data_.assign(data, size); }
    const std::string& getRequestData() const { return data_; }
    // Runs on the main thread when the request has ended, however it ended.
    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getResponseCallback() const { return callback_; }

  private:
    Type type_ = Type::Get;
    std::string url_;
    std::string data_;
    Callback callback_;
};

}  // namespace stage
