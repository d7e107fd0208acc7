// ChooserDialog: the chooser `who`: a modal window that lists the document types able to
// run an operation and answers the registry index of the one the user picks.
#pragma once

#include "app/userinterface.h"

#include <QDialog>

class QTreeWidget;

class ChooserDialog : public QDialog {
    Q_OBJECT
public:
    ChooserDialog(const QString& description, const QList<UserInterface::ChooserLine>& lines,
                  QWidget* parent = nullptr);

    static QString promptText(const QString& description);
    // The chosen line's key once accepted; 0 otherwise.
    int selectedKey() const { return m_selected; }
    QTreeWidget* list() const { return m_list; }
    void choose();

Q_SIGNALS:
    // Status-bar text while the list has the focus; "" when it leaves.
    void statusText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget* m_list;
    int m_selected = 0;
};
