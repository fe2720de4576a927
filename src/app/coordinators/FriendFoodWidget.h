#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

class FriendsController;
class MealsController;

// The friends-food widget feed: stages the newest photo meal of the user's
// friends in the app-group store (picture as a small JPEG in Base64, the
// friend's name, the meal's label and time) and reloads that one widget.
class FriendFoodWidget {
public:
    static constexpr int kDebounceMs = 600;
    // The storage download limit, also applied to a picture at a web address.
    static constexpr qint64 kMaxDownloadBytes = 10 * 1024 * 1024;
    static constexpr int kJpegQuality = 65;
    static constexpr int kMinSide = 600;

    // Watches the friends' meals of `meals` (and the names of `friends`, which
    // may be null); binds once.
    static void bind(MealsController *meals, FriendsController *friends);
    static bool isBound();
    static QCoro::Task<void> _stage();
    // The bytes of a photo reference; none when it cannot be read (also after
    // the time-out or over the limit).
    static QCoro::Task<std::optional<QByteArray>> _loadBytes(QString reference);
    // Re-encodes picture bytes as the widget's JPEG (orientation applied, no
    // metadata, scaled down keeping both sides at least kMinSide); empty when
    // the bytes are no picture. Runs on the calling thread.
    static QByteArray reencode(const QByteArray &bytes);

    // Tests: how long a download may take (default 20 s).
    static void setLoadTimeoutMs(int ms);
    // Tests: no staging waits for the debounce or runs.
    static bool isIdle();
    // Tests: unbinds and forgets the staged meal.
    static void resetForTests();

private:
    static void _schedule();
};
