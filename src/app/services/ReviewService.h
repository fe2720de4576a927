#pragma once

#include <QCoroTask>

#include <functional>

class ReviewPrompt;

// Asks a user, once per device and not before 12 hours after they first saw
// the home dashboard, whether they enjoy the app; a yes leads, after a short
// explanation, to the platform's review prompt. Keeps no state of its own:
// everything lives in the preferences store.
class ReviewService {
public:
    // The two questions; each completes with true for yes (the button), false
    // for no or a dialog closed any other way.
    struct Dialogs {
        std::function<QCoro::Task<bool>()> enjoyment;
        std::function<QCoro::Task<bool>()> preRating;
    };
    static Dialogs defaultDialogs(); // the app's dialogs on the root navigator

    static constexpr int kHoursBeforeAsking = 12;

    explicit ReviewService(ReviewPrompt *prompt, Dialogs dialogs = defaultDialogs());

    QCoro::Task<void> recordFirstView();
    // Never fails towards the caller. While a check runs (from any service)
    // another returns at once.
    QCoro::Task<void> checkAndRequestReview();

private:
    QCoro::Task<void> run();

    ReviewPrompt *m_prompt;
    Dialogs m_dialogs;
};
