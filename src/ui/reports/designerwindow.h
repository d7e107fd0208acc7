// DesignerWindow: the report form designer: the canvas of bands and objects, the property
// editor, the tools that add and delete objects, undo, preview and print of the form as it
// stands, and saving it to its file.
#pragma once

#include "reports/reportobject.h"
#include "reports/reportrun.h"

#include <QMainWindow>

class DesignerCanvas;
class DesignerDocument;
class DesignerProperties;
class QToolBar;

class DesignerWindow : public QMainWindow {
    Q_OBJECT
public:
    // The request names the form's file and the table its preview runs over.
    explicit DesignerWindow(const ReportRun::Request& request, QWidget* parent = nullptr);

    // Reads the form; false and the reason when it cannot be read.
    bool open(QString* error);
    // Writes the form; a failure is shown and answers false.
    bool save();

    DesignerDocument* document() const { return m_document; }
    DesignerCanvas* canvas() const { return m_canvas; }
    DesignerProperties* properties() const { return m_properties; }
    // The tools by name: "save", "undo", "redo", "label", "field", "line", "box",
    // "delete", "preview", "print".
    QAction* tool(const QString& name) const;

    // A report of the form as it stands, not saved, over the request's table.
    bool loadRun(ReportRun& run, QString* error) const;
    void preview();
    void print();
    void printerSetup();
    // Lets the user show and hide the designer's toolbars.
    void chooseToolbars();

    // The caption the window and its questions carry.
    QString caption() const;

Q_SIGNALS:
    // The window has accepted its closing.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTools();
    QAction* addTool(QToolBar* bar, const QString& name, const QString& text, const QKeySequence& key = {});
    void addObject(ReportObject::Kind kind);
    void refreshTitle();
    void report(const QString& text) const;

    ReportRun::Request m_request;
    DesignerDocument* m_document;
    DesignerCanvas* m_canvas;
    DesignerProperties* m_properties;
    QList<QToolBar*> m_bars;
};
