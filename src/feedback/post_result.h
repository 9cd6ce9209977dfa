#pragma once

#include "platform/system/http_request.h"

// How a form post ended, in the terms the user is told.
enum class PostResult {
    Accepted,      // the server answered 2xx
    NoConnection,  // no answer: refused, unreachable, bad address
    NoAnswer,      // connected or trying, but nothing within the time limits
    Declined,      // the server answered with an error status
    Unusable,      // the server answered, but too much, not HTTP or cut short
};

PostResult postResultOf(const stage::HttpResponse& response);
