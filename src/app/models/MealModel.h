#pragma once

#include "models/RecordReader.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

// One part of a plate found by the analysis.
class MealComponent {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double calories READ caloriesValue)
    Q_PROPERTY(double protein READ proteinValue)
    Q_PROPERTY(double carbs READ carbsValue)
    Q_PROPERTY(double fat READ fatValue)
public:
    QString name;
    records::Num calories;
    records::Num protein;
    records::Num carbs;
    records::Num fat;

    double caloriesValue() const { return calories.toDouble(); }
    double proteinValue() const { return protein.toDouble(); }
    double carbsValue() const { return carbs.toDouble(); }
    double fatValue() const { return fat.toDouble(); }

    // Strict: a field of another type throws RecordError.
    static MealComponent fromMap(const QVariantMap &map, const QString &document = QStringLiteral("meal component"));
    static MealComponent read(const records::StrictReader &r);

    records::OrderedFields toOrderedMap() const;   // name, calories, protein, carbs, fat
    QVariantMap toMap() const;
    QVariantMap toJson() const { return toMap(); }
    QByteArray toJsonText() const;                  // ordered, reals keep their ".0"

    bool operator==(const MealComponent &) const = default;
};

// The product portion of a meal logged from a packaged product.
class MealPortion {
    Q_GADGET
    Q_PROPERTY(QString unit MEMBER unit)
    Q_PROPERTY(QString mode MEMBER mode)
    Q_PROPERTY(double servingSize READ servingSizeValue)
    Q_PROPERTY(double servingsTotal READ servingsTotalValue)
    Q_PROPERTY(double amount READ amountValue)
    Q_PROPERTY(double servings READ servings)
    Q_PROPERTY(double totalAmount READ totalAmount)
    Q_PROPERTY(qint64 calories READ calories)
    Q_PROPERTY(qint64 protein READ protein)
    Q_PROPERTY(qint64 carbs READ carbs)
    Q_PROPERTY(qint64 fat READ fat)
public:
    std::optional<QString> productId;
    std::optional<QString> barcode;
    std::optional<QString> brand;
    QString unit = QStringLiteral("g");
    records::Num servingSize = records::Num::integer(100);
    records::Num servingsTotal = records::Num::integer(1);
    records::Num amount = records::Num::integer(0);
    QString mode = QStringLiteral("amount");
    // Nutrition of one serving as stored (keys calories, protein, carbs, fat).
    QList<QPair<QString, records::Num>> per;

    static MealPortion fromMap(const QVariantMap &map, const QString &document = QStringLiteral("meal portion"));
    static MealPortion read(const records::StrictReader &r);
    records::OrderedFields toOrderedMap() const;   // per last
    QVariantMap toMap() const;

    double servingSizeValue() const { return servingSize.toDouble(); }
    double servingsTotalValue() const { return servingsTotal.toDouble(); }
    double amountValue() const { return amount.toDouble(); }
    double perValue(const QString &key) const;    // 0 when absent

    // amount / servingSize, 0 when the serving size is 0.
    double servings() const;
    // per-serving value x servings, rounded half away from zero.
    qint64 calories() const;
    qint64 protein() const;
    qint64 carbs() const;
    qint64 fat() const;
    double totalAmount() const;

    MealPortion copyWith(std::optional<double> amount = std::nullopt,
                         std::optional<QString> mode = std::nullopt) const;

    bool operator==(const MealPortion &) const = default;
};

// An optional value held out of line: a long log of meals without one pays a
// pointer each instead of the value's whole size. Copies share the value.
template <class T> class OutOfLine {
public:
    OutOfLine() = default;
    OutOfLine(std::nullopt_t) {}
    OutOfLine(const T &value) : m_value(std::make_shared<const T>(value)) {}
    OutOfLine(const std::optional<T> &value) : m_value(value ? std::make_shared<const T>(*value) : nullptr) {}
    operator std::optional<T>() const { return m_value ? std::optional<T>(*m_value) : std::nullopt; }

    bool has_value() const { return m_value != nullptr; }
    explicit operator bool() const { return has_value(); }
    const T &operator*() const { return *m_value; }
    const T *operator->() const { return m_value.get(); }
    const T &value() const
    {
        if (!m_value) throw std::bad_optional_access();
        return *m_value;
    }
    void reset() { m_value.reset(); }

    bool operator==(const OutOfLine &other) const
    {
        return m_value == other.m_value || (m_value && other.m_value && *m_value == *other.m_value);
    }

private:
    std::shared_ptr<const T> m_value;
};

// Changes for an edit of a logged meal; every value not given is carried over.
struct MealChanges {
    std::optional<QString> name;
    std::optional<QString> mealType;
    std::optional<QString> date;
    std::optional<records::Num> calories;
    std::optional<records::Num> protein;
    std::optional<records::Num> carbs;
    std::optional<records::Num> fat;
    std::optional<records::Num> quantity;
    std::optional<QList<MealComponent>> components;
    std::optional<std::optional<QString>> notes;           // {nullopt} clears
    std::optional<std::optional<MealPortion>> portion;     // {nullopt} clears
};

// One logged meal (also the shape of saved meals and friends' meals).
class MealModel {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString userId MEMBER userId)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(QDateTime timestamp MEMBER timestamp)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString mealType MEMBER mealType)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString imageUrl READ imageUrlText)
    Q_PROPERTY(QString source READ sourceText)
    Q_PROPERTY(QString emoji READ emojiText)
    Q_PROPERTY(QString prompt READ promptText)
    Q_PROPERTY(QString notes READ notesText)
    Q_PROPERTY(QString errorMessage READ errorMessageText)
    Q_PROPERTY(bool reanalyzed READ isReanalyzed)
    Q_PROPERTY(double calories READ caloriesValue)
    Q_PROPERTY(double protein READ proteinValue)
    Q_PROPERTY(double carbs READ carbsValue)
    Q_PROPERTY(double fat READ fatValue)
    Q_PROPERTY(double quantity READ quantityValue)
    Q_PROPERTY(double healthScore READ healthScoreValue)
    Q_PROPERTY(bool hasPortion READ hasPortion)
public:
    QString id;
    QString userId;
    QString date;
    QDateTime timestamp;
    std::optional<QString> imageUrl;
    QString name;
    records::Num calories;
    records::Num protein;
    records::Num carbs;
    records::Num fat;
    QString mealType = QStringLiteral("snack");
    std::optional<QString> source;
    std::optional<QString> emoji;
    std::optional<QString> prompt;
    records::Num quantity = records::Num::real(1.0);
    std::optional<QString> notes;
    QList<MealComponent> components;
    records::Num healthScore;
    QMap<QString, QString> reactions;
    QString status = QStringLiteral("completed");
    std::optional<QString> errorMessage;
    std::optional<bool> reanalyzed;
    OutOfLine<MealPortion> portion;

    // A new meal made by the app: logged now, everything else as its creator sets it.
    static MealModel create();

    // Strict reader of a `meals` (or `saved_meals`) document.
    static MealModel fromFirestore(const QString &id, const QVariantMap &data,
                                   const QString &collection = QStringLiteral("meals"));
    // Reader of one element of the profile's older `savedMeals` list.
    static MealModel fromLegacySavedMap(const records::StrictReader &r);

    records::OrderedFields toFirestoreOrdered() const;          // 22 fields, no id
    QVariantMap toFirestore() const;
    records::OrderedFields toFirestoreForAddingSavedMealsOrdered() const; // 20 fields, id first
    QVariantMap toFirestoreForAddingSavedMeals() const;

    // Logging a saved meal again: a fresh entry of the given type and day. It keeps
    // the food (name, nutrition, photo, portion, notes) but none of the old entry's
    // life: no friends' reactions, no failed or re-analysed state.
    MealModel copyForNewDay(const QString &mealType, const QString &dayKey) const;
    // An edit: the given values replace the old ones, everything else is kept.
    // (Logging a saved meal again is copyForNewDay, not an edit.)
    MealModel copyWith(const MealChanges &changes) const;

    // A meal from a product document. `english`: the UI language is English.
    // Product fields are read as ProductRecord reads them (missing or unusable
    // ones take their defaults); a non-finite amount throws RecordError.
    static MealModel fromProduct(bool useAmount, const QString &dayKey, const QString &mealType,
                                 const QVariantMap &product, const QString &userId, double amount,
                                 double servings, bool english, const Translate &tr);

    QString imageUrlText() const { return imageUrl.value_or(QString()); }
    QString sourceText() const { return source.value_or(QString()); }
    QString emojiText() const { return emoji.value_or(QString()); }
    QString promptText() const { return prompt.value_or(QString()); }
    QString notesText() const { return notes.value_or(QString()); }
    QString errorMessageText() const { return errorMessage.value_or(QString()); }
    bool isReanalyzed() const { return reanalyzed.value_or(false); }
    double caloriesValue() const { return calories.toDouble(); }
    double proteinValue() const { return protein.toDouble(); }
    double carbsValue() const { return carbs.toDouble(); }
    double fatValue() const { return fat.toDouble(); }
    double quantityValue() const { return quantity.toDouble(); }
    double healthScoreValue() const { return healthScore.toDouble(); }
    bool hasPortion() const { return portion.has_value(); }

    bool operator==(const MealModel &) const = default;
};
