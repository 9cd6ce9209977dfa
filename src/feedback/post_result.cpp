/*
 * Sorts a finished response into one outcome, testing the transport flags first so that the status
 * counts only after a success: 204 is accepted, 302 and 500 are declined.
 */
#include "feedback/post_result.h"

PostResult postResultOf(const stage::HttpResponse& response) {
    if (response.timedOut) {
        return PostResult::NoAnswer;
    }
    if (response.unusable) {
        return PostResult::Unusable;
    }
    if (!response.succeeded) {
        return PostResult::NoConnection;
    }
    return response.status >= 200 && response.status < 300 ? PostResult::Accepted
                                                           : PostResult::Declined;
}
