/*
 * Holds an exercise's clip link and turns it into a URL only when it parses strictly and has a
 * scheme. Opens the clip sheet with a ready player and reports the sheet's closing through
 * videoClosed.
 */
#include "screens/fitness/ExerciseMediaState.h"

#include "facility/Navigator.h"
#include "screens/gym/GymText.h"

#include <QPointer>

void ExerciseMediaState::setVideoLink(const QString &link)
{
    if (link == m_videoLink) return;
    m_videoLink = link;
    emit changed();
}

QUrl ExerciseMediaState::videoUrl() const
{
    const QUrl url(m_videoLink, QUrl::StrictMode);
    // Text such as "abc" parses but has no scheme, so it gives an empty URL.
    return url.isValid() && !url.scheme().isEmpty() ? url : QUrl();
}

bool ExerciseMediaState::openVideo(QObject *player, bool ready)
{
    if (!player || !ready) {
        gym::warningToast(QStringLiteral("fitness.videoLoading"));
        return false;
    }
    QPointer<ExerciseMediaState> self(this);
    Navigator::instance()->open(Navigator::Sheet, QString::fromLatin1(sheetSource),
                                {{QStringLiteral("player"), QVariant::fromValue(player)}}, true,
                                [self](const QVariant &) {
                                    if (self) emit self->videoClosed();
                                });
    return true;
}
