#pragma once
// Reads one object of a scenario file with type checks; the first error names the place
// ("processor.groups[1].windows[0].rect: expected 4 integers") and later reads do nothing.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <initializer_list>

class ScenarioReader {
public:
    ScenarioReader(const QJsonObject& object, const QString& path, QString* error);

    bool Has(const char* key) const { return m_object.contains(QLatin1String(key)); }
    // Each reads the key when present (an absent key keeps *out) unless required.
    bool Int(const char* key, int* out, bool required = false);
    bool Text(const char* key, QString* out, bool required = false);
    bool Ints(const char* key, int* out, int count, bool required = false);
    bool Array(const char* key, QJsonArray* out, bool required = false);
    bool Object(const char* key, QJsonObject* out, bool required = false);
    // Refuses keys outside the list, so a misspelt key is not silently ignored.
    bool OnlyKeys(std::initializer_list<const char*> keys);

    // A reader of an object inside an array read by Array ("windows", index).
    ScenarioReader Item(const QJsonArray& array, const char* key, qsizetype index);
    // A reader of an object read by Object.
    ScenarioReader Nested(const char* key, const QJsonObject& object);
    QString Path(const char* key) const;
    bool Fail(const QString& where, const QString& what);
    bool Ok() const { return m_error->isEmpty(); }

private:
    // The key's value; false when it is absent (a failure if required) or after an error.
    bool Take(const char* key, bool required, QJsonValue* value);

    QJsonObject m_object;
    QString m_path;
    QString* m_error;
};

// A window record of a scenario, the same for the processor's and the platform's lists.
template <class Window>
bool ReadWindowRecord(ScenarioReader& in, Window* w)
{
    in.OnlyKeys({"id", "card", "channel", "cut", "rect"});
    in.Int("id", &w->id, true);
    in.Int("card", &w->card);
    in.Int("channel", &w->channel);
    in.Ints("cut", w->cut, 4);
    in.Ints("rect", w->rect, 4, true);
    return in.Ok();
}
