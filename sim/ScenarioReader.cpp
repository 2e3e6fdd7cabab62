/*
 * Reads typed values out of one JSON object and keeps the first error in a string that the caller
 * owns and readers made by Item and Nested share. An empty string means all is well, so it must be
 * empty at the start and outlive the readers. Once it is set, reads through any of them leave
 * their targets alone, which lets a caller make several reads in a row and test Ok once at the
 * end.
 */
#include "ScenarioReader.h"

#include <cmath>
#include <vector>
#include <limits>

namespace {

bool ToInt(const QJsonValue& v, int* out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // JSON numbers arrive as doubles: 5.0 passes and 5.5 does not. The range is tested before the
    // cast, since casting a double that does not fit an int is undefined.
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return false;
    *out = static_cast<int>(d);
    return true;
}

}  // namespace

ScenarioReader::ScenarioReader(const QJsonObject& object, const QString& path, QString* error)
    : m_object(object), m_path(path), m_error(error)
{
}

QString ScenarioReader::Path(const char* key) const
{
    return m_path.isEmpty() ? QString::fromLatin1(key) : m_path + QLatin1Char('.') + QLatin1String(key);
}

bool ScenarioReader::Fail(const QString& where, const QString& what)
{
    // Later failures are often consequences of the first, so only the first is kept.
    if (m_error->isEmpty())
        *m_error = where + QStringLiteral(": ") + what;
    return false;
}

bool ScenarioReader::Take(const char* key, bool required, QJsonValue* value)
{
    if (!Ok())
        return false;
    const auto it = m_object.constFind(QLatin1String(key));
    if (it == m_object.constEnd()) {
        if (required)
            Fail(Path(key), QStringLiteral("missing"));
        return false;
    }
    *value = *it;
    return true;
}

bool ScenarioReader::Int(const char* key, int* out, bool required)
{
    QJsonValue v;
    // Take is false both for an absent optional key and for an error; Ok tells them apart, giving
    // true for the first and false for the second.
    if (!Take(key, required, &v))
        return Ok();
    return ToInt(v, out) || Fail(Path(key), QStringLiteral("expected an integer"));
}

bool ScenarioReader::Text(const char* key, QString* out, bool required)
{
    QJsonValue v;
    if (!Take(key, required, &v))
        return Ok();
    if (!v.isString())
        return Fail(Path(key), QStringLiteral("expected a text"));
    *out = v.toString();
    return true;
}

bool ScenarioReader::Ints(const char* key, int* out, int count, bool required)
{
    QJsonValue v;
    if (!Take(key, required, &v))
        return Ok();
    const QJsonArray a = v.toArray();
    // Collected aside so that a bad list changes nothing: for [1, 2, "x", 4] the caller's array
    // keeps all its old numbers.
    std::vector<int> values(static_cast<size_t>(count));
    bool fits = v.isArray() && a.size() == count;
    for (int i = 0; fits && i < count; ++i)
        fits = ToInt(a.at(i), &values[static_cast<size_t>(i)]);
    if (!fits)
        return Fail(Path(key), QStringLiteral("expected %1 integers").arg(count));
    std::copy(values.begin(), values.end(), out);
    return true;
}

bool ScenarioReader::Array(const char* key, QJsonArray* out, bool required)
{
    QJsonValue v;
    if (!Take(key, required, &v))
        return Ok();
    if (!v.isArray())
        return Fail(Path(key), QStringLiteral("expected a list"));
    *out = v.toArray();
    return true;
}

bool ScenarioReader::Object(const char* key, QJsonObject* out, bool required)
{
    QJsonValue v;
    if (!Take(key, required, &v))
        return Ok();
    if (!v.isObject())
        return Fail(Path(key), QStringLiteral("expected an object"));
    *out = v.toObject();
    return true;
}

bool ScenarioReader::OnlyKeys(std::initializer_list<const char*> keys)
{
    if (!Ok())
        return false;
    for (auto it = m_object.constBegin(); it != m_object.constEnd(); ++it) {
        bool known = false;
        for (const char* k : keys)
            known = known || it.key() == QLatin1String(k);
        if (!known)
            return Fail(m_path.isEmpty() ? it.key() : m_path + QLatin1Char('.') + it.key(),
                        QStringLiteral("unknown key"));
    }
    return true;
}

// An element that is not an object, or an index past the end, sets the error and yields a reader
// of an empty object, whose reads then do nothing.
ScenarioReader ScenarioReader::Item(const QJsonArray& array, const char* key, qsizetype index)
{
    const QString where = Path(key) + QStringLiteral("[%1]").arg(index);
    const QJsonValue v = array.at(index);
    if (!v.isObject())
        Fail(where, QStringLiteral("expected an object"));
    return ScenarioReader(v.toObject(), where, m_error);
}

// Only extends the path: "rect" inside "window" is reported as "window.rect".
ScenarioReader ScenarioReader::Nested(const char* key, const QJsonObject& object)
{
    return ScenarioReader(object, Path(key), m_error);
}
