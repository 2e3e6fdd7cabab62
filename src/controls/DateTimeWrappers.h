#pragma once
// Two window wrappers around a date-time picker; each only creates the picker inside itself.

#include <QDateTimeEdit>
#include <QRect>
#include <QString>
#include <QWidget>

// Identifies the date-time picker the wrappers create.
inline constexpr char kDateTimePickerClassId[] = "{01B9AC59-A128-11D1-A637-00A0C93A70EC}";

class CDateTimePickerWrapper : public QWidget {
public:
    // className and the creation context are not used. Makes the wrapper a child of parent with
    // the rectangle, window name and control id, holding one date-time picker over its whole area.
    bool Create(const QString& className, const QString& windowName, unsigned style, const QRect& rect,
                QWidget* parent, int id, void* context = nullptr);
    QDateTimeEdit* Picker() const { return m_picker; }
    int ControlId() const { return m_id; }

private:
    QDateTimeEdit* m_picker = nullptr;
    int m_id = 0;
};

class CBcgdatetimectrl1 : public CDateTimePickerWrapper {};
class CDBCGDateTime : public CDateTimePickerWrapper {};
