/*
 * Reads exercise catalogue documents into ExerciseModel through the strict reader and answers its
 * language-dependent accessors. Each accessor goes through pick, which takes the value of the UI
 * language and uses the other language's value only when the first is empty. Equipment and level
 * labels go through an optional translate function; without one, the label key itself is returned.
 */
#include "models/ExerciseModel.h"

using records::StrictReader;

namespace {

// With no translate function, the key itself comes back, e.g. "fitness.noEquipment".
QString translated(const Translate &tr, const QString &key) { return tr ? tr(key) : key; }

// With english true, en is tried first and an empty en falls back to ar; when both are empty the
// result is empty.
QString pick(bool english, const QString &ar, const QString &en)
{
    const QString &first = english ? en : ar;
    return first.isEmpty() ? (english ? ar : en) : first;
}

// Only an empty list falls back, so a list holding empty strings is still returned as chosen.
QStringList pick(bool english, const QStringList &ar, const QStringList &en)
{
    const QStringList &first = english ? en : ar;
    return first.isEmpty() ? (english ? ar : en) : first;
}

} // namespace

ExerciseModel ExerciseModel::fromFirestore(const QString &id, const QVariantMap &data)
{
    // Every field below is read through the strict reader, so a field of the wrong type stops the
    // read, while a missing field takes the default given.
    const StrictReader r(QStringLiteral("workouts/") + id, data);
    ExerciseModel e;
    e.id = id;
    e.cuesAr = r.textList(QStringLiteral("cues_ar"));
    e.cuesEn = r.textList(QStringLiteral("cues_en"));
    e.equipment = r.textList(QStringLiteral("equipment"));
    e.equipmentLabelsAr = r.textList(QStringLiteral("equipment_labels_ar"));
    e.equipmentLabelsEn = r.textList(QStringLiteral("equipment_labels_en"));
    e.imgLink = r.text(QStringLiteral("img_link"));
    e.isBodyweightOnly = r.boolean(QStringLiteral("is_bodyweight_only"), false);
    e.level = r.text(QStringLiteral("level"));
    e.location = r.text(QStringLiteral("location"));
    e.muscleLabelsAr = r.textList(QStringLiteral("muscle_labels_ar"));
    e.muscleLabelsEn = r.textList(QStringLiteral("muscle_labels_en"));
    e.muscles = r.textList(QStringLiteral("muscles"));
    e.nameAr = r.text(QStringLiteral("name_ar"));
    e.nameEn = r.text(QStringLiteral("name_en"));
    e.primaryMuscleAr = r.text(QStringLiteral("primary_muscle_ar"));
    e.primaryMuscleEn = r.text(QStringLiteral("primary_muscle_en"));
    e.primaryPattern = r.text(QStringLiteral("primary_pattern"));
    e.shortDescriptionAr = r.text(QStringLiteral("short_description_ar"));
    e.shortDescriptionEn = r.text(QStringLiteral("short_description_en"));
    e.slug = r.text(QStringLiteral("slug"));
    e.stepsAr = r.textList(QStringLiteral("steps_ar"));
    e.stepsEn = r.textList(QStringLiteral("steps_en"));
    e.structure = r.text(QStringLiteral("structure"), QStringLiteral("repetition_based"));
    e.videoLink = r.text(QStringLiteral("video_link"));
    // Validated, not kept.
    r.textList(QStringLiteral("common_mistakes_ar"));
    r.textList(QStringLiteral("common_mistakes_en"));
    r.textList(QStringLiteral("goal_tags"));
    // is_active is only type-checked; an inactive exercise is still returned like any other.
    r.boolean(QStringLiteral("is_active"), true);
    return e;
}

QString ExerciseModel::name(bool english, bool preferEnglishName) const
{
    // The English-names preference wins only when nameEn is set; otherwise the usual pick applies,
    // Arabic first for an Arabic UI.
    if (preferEnglishName && !nameEn.isEmpty()) return nameEn;
    return pick(english, nameAr, nameEn);
}

QString ExerciseModel::primaryMuscle(bool english) const
{
    // When both primary muscle names are empty, the first muscle label in the same language order
    // is used, e.g. labels ["Chest", "Triceps"] give "Chest".
    const QString muscle = pick(english, primaryMuscleAr, primaryMuscleEn);
    if (!muscle.isEmpty()) return muscle;
    const QStringList labels = muscleLabels(english);
    return labels.isEmpty() ? QString() : labels.first();
}

QStringList ExerciseModel::muscleLabels(bool english) const { return pick(english, muscleLabelsAr, muscleLabelsEn); }
QStringList ExerciseModel::equipmentLabels(bool english) const { return pick(english, equipmentLabelsAr, equipmentLabelsEn); }
QStringList ExerciseModel::cues(bool english) const { return pick(english, cuesAr, cuesEn); }
QStringList ExerciseModel::steps(bool english) const { return pick(english, stepsAr, stepsEn); }
QString ExerciseModel::shortDescription(bool english) const { return pick(english, shortDescriptionAr, shortDescriptionEn); }

QString ExerciseModel::equipmentSummary(bool english, const Translate &tr) const
{
    // The bodyweight flag is checked before the equipment list, so a bodyweight exercise shows
    // no-equipment even when items are listed.
    if (isBodyweightOnly) return translated(tr, QStringLiteral("fitness.noEquipment"));
    if (equipment.isEmpty()) return translated(tr, QStringLiteral("fitness.unspecified"));
    // The labels are joined, not the equipment ids, so non-empty equipment with no labels in
    // either language gives an empty string; Arabic uses the Arabic comma.
    return equipmentLabels(english).join(english ? QStringLiteral(", ") : QStringLiteral("، "));
}

QString ExerciseModel::levelAr(const Translate &tr) const
{
    if (level == QLatin1String("beginner")) return translated(tr, QStringLiteral("fitness.levelBeginner"));
    if (level == QLatin1String("intermediate")) return translated(tr, QStringLiteral("fitness.levelIntermediate"));
    if (level == QLatin1String("advanced")) return translated(tr, QStringLiteral("fitness.levelAdvanced"));
    // Any other level, including an empty one, comes back as stored, untranslated.
    return level;
}
