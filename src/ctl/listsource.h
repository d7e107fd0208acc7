// ListSource: the list of a document type of a data folder as its list window shows it
// (the type's grid columns over its table), for the commands that export or report it.
#pragma once

#include "reports/listsheet.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

class Kernel;
class UserInterface;

class ListSource : public QObject {
    Q_OBJECT
public:
    explicit ListSource(UserInterface* ui);
    ~ListSource() override;

    // Connects the folder and builds the list of the type (its name, letter case
    // ignored); false and the reason when the folder or the type is not there.
    bool open(const QString& folder, const QString& type, QString* error);
    const ListSheet& sheet() const { return m_sheet; }

    // What the type's Grid hook hands to its grid.
    Q_INVOKABLE void applyGridDefinition(const QVariant& definition);

private:
    UserInterface* m_ui;
    std::unique_ptr<Kernel> m_kernel;
    ListSheet m_sheet;
};
