// PartForm: the window of a goods group: its heading and the group's name.
#pragma once

#include "ui/documents/documentform.h"

class MyText;

class PartForm : public DocumentForm {
    Q_OBJECT
public:
    static constexpr auto kCaption = "Группа товаров";

    explicit PartForm(QWidget* parent = nullptr);

    MyText* nameBox() const { return m_name; }

protected:
    void build() override;

private:
    MyText* m_name = nullptr;
};
