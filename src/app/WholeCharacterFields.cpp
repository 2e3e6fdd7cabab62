#include "app/WholeCharacterFields.h"

#include "app/FixedText.h"

#include <QLineEdit>
#include <memory>
#include <QVariant>

#include <algorithm>

namespace {

constexpr const char* kLimitProperty = "tessalyWholeCharacterLimit";
// QLineEdit's own limit when none is set.
constexpr int kNoLimit = 32767;

// The text after a change that took it past the limit: the inserted part is cut at whole
// characters to the room left, as a full field refuses what is typed into it, so the text before
// and after the cursor stays. A change that is no plain insertion is cut at its end. The cursor
// goes to the end of what was kept of the insertion.
QString Kept(const QString& before, const QString& after, int limit, int* cursor)
{
    const qsizetype common = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < common && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < common - prefix && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    const QString inserted = after.mid(prefix, after.size() - prefix - suffix);
    const qsizetype room = limit - (after.size() - inserted.size());
    if (room < 0) {
        const QString cut = CutWholeCharacters(after, limit);
        *cursor = static_cast<int>(cut.size());
        return cut;
    }
    const QString kept = CutWholeCharacters(inserted, room);
    *cursor = static_cast<int>(prefix + kept.size());
    return after.left(prefix) + kept + after.right(suffix);
}

}  // namespace

namespace WholeCharacterFields {

void Limit(QLineEdit* edit, int limit)
{
    if (!edit || limit < 0 || LimitOf(edit) >= 0)
        return;
    edit->setProperty(kLimitProperty, limit);
    edit->setMaxLength(kNoLimit);
    if (edit->text().size() > limit)
        edit->setText(CutWholeCharacters(edit->text(), limit));
    auto before = std::make_shared<QString>(edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, limit, before](const QString& text) {
        if (text.size() <= limit) {
            *before = text;
            return;
        }
        int cursor = 0;
        const QString kept = Kept(*before, text, limit, &cursor);
        *before = kept;
        edit->setText(kept);
        edit->setCursorPosition(cursor);
    });
}

int LimitOf(const QLineEdit* edit)
{
    const QVariant limit = edit ? edit->property(kLimitProperty) : QVariant();
    return limit.isValid() ? limit.toInt() : -1;
}

int Apply(QWidget* form)
{
    if (!form)
        return 0;
    QList<QLineEdit*> edits = form->findChildren<QLineEdit*>();
    if (auto* self = qobject_cast<QLineEdit*>(form))
        edits.prepend(self);
    int taken = 0;
    for (QLineEdit* edit : edits) {
        if (LimitOf(edit) >= 0 || edit->maxLength() >= kNoLimit)
            continue;
        Limit(edit, edit->maxLength());
        ++taken;
    }
    return taken;
}

}  // namespace WholeCharacterFields
