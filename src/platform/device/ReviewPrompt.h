#pragma once

#include <QString>

#include <QCoroTask>

// Stand-in for the platform's in-app review prompt. There is no store here to
// rate the app in, so a request is recorded in review.json of the data folder
// (the number of requests and the time of the last one), where a test or a
// person can see that the app asked.
class ReviewPrompt {
public:
    static ReviewPrompt *instance();

    // Whether the prompt can be shown on this device (tests can turn it off).
    QCoro::Task<bool> isAvailable();
    void setAvailable(bool available) { m_available = available; }

    // Records the request; completes when it is stored.
    QCoro::Task<void> requestReview();

    // Requests recorded in the data folder.
    static int requestCount();
    static QString recordPath();

private:
    bool m_available = true;
};
