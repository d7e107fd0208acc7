// DesignerDocument: the form open in the designer, what is selected in it, and every
// change as one step of its undo stack; the canvas and the property editor work through it.
#pragma once

#include "reports/reportform.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QUndoStack;

class DesignerDocument : public QObject {
    Q_OBJECT
public:
    // One pixel of a screen of 96 dots per inch, in the form's ten-thousandths of an inch:
    // what an arrow key moves by.
    static constexpr double kPixel = 10000.0 / 96.0;

    explicit DesignerDocument(QObject* parent = nullptr);

    // Reads the file; false and the reason when it is no readable form.
    bool open(const QString& path, QString* error);
    // Writes the form to its file (or to `path` from now on); false and the reason.
    bool save(QString* error, const QString& path = QString());

    const ReportForm& form() const { return m_form; }
    const QString& path() const { return m_path; }
    QUndoStack* undoStack() const { return m_undo; }
    // Changed since opened or saved.
    bool isModified() const;

    // The selected objects (indexes into the form's objects), or one band.
    const QList<int>& selection() const { return m_selection; }
    int selectedBand() const { return m_band; }
    // The object the property editor shows: the first selected; -1 when none.
    int current() const { return m_selection.isEmpty() ? -1 : m_selection.front(); }
    void select(const QList<int>& objects);
    void selectBand(int band);
    // The band new objects go to: the selected band, the current object's, or the detail band.
    int targetBand() const;

    // Applies a change to a copy of the form and pushes it as one undo step (nothing
    // when the form comes out the same). Equal non-zero merge keys of consecutive
    // changes make one step.
    void edit(const QString& text, const std::function<void(ReportForm&)>& change, int mergeKey = 0);
    void editCurrent(const QString& text, const std::function<void(ReportObject&)>& change, int mergeKey = 0);

    // Moves the selection; an object that comes into another band's area goes to that band.
    void moveSelection(double dx, double dy);
    // Widens and heightens the selection; a size never goes below zero.
    void resizeSelection(double dw, double dh);
    // A new object of the kind in the band, selected; its index.
    int add(ReportObject::Kind kind, int band, double left = 1000, double top = 0);
    void removeSelection();
    // A band is never made lower than the objects it holds.
    void setBandHeight(int band, double height);
    static double lowestHeight(const ReportForm& form, int band);

    // The undo stack's way in; also drops selected indexes the form no longer has.
    void replaceForm(const ReportForm& form);

    // Positions are kept to the thousandth, as the file keeps them.
    static double rounded(double value);

Q_SIGNALS:
    void changed();
    void selectionChanged();

private:
    ReportForm m_form;
    QString m_path;
    QUndoStack* m_undo;
    QList<int> m_selection;
    int m_band = -1;
};
