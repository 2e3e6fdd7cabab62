#pragma once
// The choice of screen protocols: which protocols of the table are offered when a screen
// group's protocol is chosen (the right list) and which are not (the left list), and the
// operator's own names for them (a double click in the right list). The opener hands in a copy
// of the table and a taker, which OK hands the edited copy to before the dialog closes; a copy
// the taker does not store keeps the dialog open.
//
// An item reads "[id] name"; its data is the id, with bit 31 set when the protocol carries an
// operator name. Items are placed by their data, so named protocols follow the others.

#include "display/ScreenProtocol.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>

class QListWidget;
class QListWidgetItem;

namespace Ui {
class CScreenProtocolOpt;
}

class CScreenProtocolOpt : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 525 };
    static constexpr quint32 kNamedBit = 0x80000000u;

    explicit CScreenProtocolOpt(QWidget* parent = nullptr);
    ~CScreenProtocolOpt() override;

    // The table copy to edit: the offered protocols go right, the others left, by id.
    void SetTable(const std::map<int, tagScreenProtocol>& table);
    const std::map<int, tagScreenProtocol>& GetTable() const { return m_mapTable; }
    // Asked by OK with the edited copy before the dialog closes, to store it: empty when it was
    // taken, else what the operator is told while the dialog stays open.
    using TableTaker = std::function<QString(const std::map<int, tagScreenProtocol>& table)>;
    void SetTaker(TableTaker take) { m_fnTake = std::move(take); }

    // ">>", "<<": the selected item over to the other list; ">>>", "<<<": every item.
    void OnOffer();
    void OnWithdraw();
    void OnOfferAll();
    void OnWithdrawAll();
    // A double click in the right list: the operator names the protocol.
    void OnRename(QListWidgetItem* item);
    // OK: the lists into the copy's enable flags, the named items' names into the copy.
    void accept() override;

    QListWidget* OfferedList() const;
    QListWidget* WithheldList() const;
    QWidget* GetDlgItem(int id) const;

    // The item data's name part: the text after the first "]", blanks trimmed.
    static QString ItemName(const QListWidgetItem* item);

protected:
    // The name dialog runs modally here; true with the new name on OK. A name no store could keep
    // whole (a NUL) is refused there, the name dialog open.
    virtual bool AskName(int id, QString* name);

private:
    void AddItem(QListWidget* list, int id, const QString& name, bool bNamed);
    // Moves the item into the list before the first item whose data exceeds its id.
    static void MoveItem(QListWidget* from, int row, QListWidget* to);

    std::unique_ptr<Ui::CScreenProtocolOpt> ui;
    std::map<int, tagScreenProtocol> m_mapTable;
    TableTaker m_fnTake;
};
