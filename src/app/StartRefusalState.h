#pragma once

#include "utils/AppTheme.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// Why the app did not start, in a small window of its own as well as on the
// terminal: started from a desktop launcher, there is no terminal to read.
// Its own words follow the language and theme the data folder's light store
// names (read, never written), the app's defaults when it names none; the
// reason itself is shown as printed, since it names the files and what to do.
class StartRefusalState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by StartRefusalState::show")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString lead READ lead CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString closeText READ closeText CONSTANT)
    Q_PROPERTY(bool rightToLeft READ rightToLeft CONSTANT)
    // The theme's colours: no theme controller exists when a start is refused.
    Q_PROPERTY(AppColorSet colors READ colors CONSTANT)
public:
    enum Kind { Folder, Lock, Files };
    Q_ENUM(Kind)

    StartRefusalState(Kind kind, QString message, const QString &dataDir, QObject *parent = nullptr);

    // Shown on a display a person sees: not offscreen, not in screenshot mode.
    static bool wanted(bool screenshot);
    // The window, shown; it goes (with its engine) once closed. Null when the
    // view cannot be made (the message was printed all the same).
    static QQuickWindow *show(Kind kind, const QString &message, const QString &dataDir);

    QString title() const { return m_title; }
    QString lead() const { return m_lead; }
    QString message() const { return m_message; }
    QString closeText() const { return m_closeText; }
    bool rightToLeft() const { return m_rightToLeft; }
    AppColorSet colors() const { return AppTheme::colors(m_dark); }

private:
    QString m_title, m_lead, m_message, m_closeText;
    bool m_rightToLeft = true;
    bool m_dark = false;
};
