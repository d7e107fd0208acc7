// OwnerDialog: the logic of the dialog that sets a document's owner: the owner box
// requeried and preset to the record's owner; "Готово" stores the choice.
#pragma once

#include "core/value.h"
#include "engine/record.h"
#include "trade/ownerchoices.h"

#include <optional>

class OwnerDialog {
public:
    static constexpr auto kCaption = "Владелец";
    static constexpr auto kPicture = "BIN\\Images\\Man.BMP";
    static constexpr auto kText = "Укажите владельца документа";
    static constexpr auto kLabel = "Владелец";

    explicit OwnerDialog(const Value& ownerid);

    const OwnerChoices& choices() const { return m_choices; }
    // The entry chosen now (0-based), -1 when none.
    int chosen() const { return m_chosen; }
    void choose(int index);
    // The chosen owner's key as the record stores it; nullopt when none is chosen.
    std::optional<Value> chosenKey() const;
    // "Готово": the chosen owner's key into the record's `ownerid`.
    void accept(Record& record) const;

    // owner: shows the dialog for the record; true when the record got an owner.
    static bool run(Record& record);

private:
    OwnerChoices m_choices;
    int m_chosen = -1;
};
