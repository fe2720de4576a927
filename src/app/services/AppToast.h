#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QMargins>
#include <QTimer>
#include <functional>
#include <memory>

struct ToastOptions {
    QColor backgroundColor;            // invalid: frosted surface card
    QColor colorText;                  // invalid: white on a background colour, else the theme's textPrimary
    QString icon;                      // an emoji or icon name
    QString mainButtonText;
    std::function<void()> mainButtonAction;
    bool bottom = false;
    int durationMs = 3000;
    QMargins margin{14, 8, 14, 8};
    qreal borderRadius = 16;
};

// The app's single toast. show() replaces the current toast: the old one
// slides out (200 ms) while the new one slides in, and every entry is
// removed exactly once. The root view draws the entries of this model.
class AppToast : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool hasOverlay READ hasOverlay WRITE setHasOverlay NOTIFY hasOverlayChanged)
    Q_PROPERTY(int currentId READ currentId NOTIFY currentIdChanged)
public:
    using Options = ToastOptions;
    enum Roles {
        IdRole = Qt::UserRole + 1, TitleRole, MessageRole, BackgroundRole, TextColorRole, HasBackgroundRole,
        IconRole, ButtonTextRole, BottomRole, MarginRole, RadiusRole, HidingRole, ThemeTextRole
    };
    static constexpr int kHideMs = 200;

    static AppToast *instance();
    static void resetForTests();

    static void show(const QString &title, const QString &message, const Options &options = Options());
    // The two colour conventions of the app's outcomes: white on the
    // standard red, white on the standard green.
    static constexpr QRgb kErrorColor = 0xF44336;
    static constexpr QRgb kSuccessColor = 0x4CAF50;
    static void error(const QString &title, const QString &message);
    static void success(const QString &title, const QString &message);

    Q_INVOKABLE void showFromQml(const QString &title, const QString &message, const QString &kind = {});
    Q_INVOKABLE void hide(int id);         // tap, swipe, timer
    Q_INVOKABLE void dismissNow();         // hides the current toast
    Q_INVOKABLE void pressButton(int id);

    bool hasOverlay() const { return m_hasOverlay; }
    void setHasOverlay(bool v);
    int currentId() const { return m_currentId; }
    int entryCount() const { return int(m_entries.size()); }
    bool isHiding(int id) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void hasOverlayChanged();
    void currentIdChanged();

private:
    explicit AppToast(QObject *parent = nullptr);
    struct Entry {
        int id;
        QString title, message;
        Options options;
        bool hiding = false;
        std::unique_ptr<QTimer> timer;
    };
    int rowOf(int id) const;
    void removeEntry(int id);
    void showEntry(const QString &title, const QString &message, const Options &options);

    std::vector<std::unique_ptr<Entry>> m_entries;
    int m_nextId = 1;
    int m_currentId = 0;
    bool m_hasOverlay = false;
};
