// ReportRenderer: lays a report form out over the rows of a ReportData, band by band and
// page by page, and draws it with QPainter onto any paged device (PDF, printer, preview).
#pragma once

#include "core/expression.h"
#include "reports/reportcontext.h"
#include "reports/reportform.h"
#include "reports/reporttotal.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QStringList>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class ReportData;

class ReportRenderer {
public:
    // What a field prints when its expression fails.
    static QString marker() { return QStringLiteral("#Ошибка"); }

    // `folder` resolves pictures named without a folder.
    ReportRenderer(const ReportForm& form, ReportData& data, ReportContext& context, const QString& folder = {});

    // Only these pages (counted from 1) are drawn; the others are laid out and skipped.
    void setPageRange(int first, int last);
    // Paper, orientation and margins of the form.
    static void setUpPage(const ReportForm& form, QPagedPaintDevice* device);

    // Draws the whole report; false when the device cannot be painted on.
    bool render(QPagedPaintDevice* device);
    // The pages of the report (also those outside the range) after render().
    int pageCount() const { return m_page; }
    // One line for each expression that failed, each only once.
    const QStringList& problems() const { return m_problems; }

private:
    struct Item {
        int object = -1;
        QString text;
        double top = 0;   // from the top of the band, stretch applied
        double height = 0;
        bool failed = false;
        bool hidden = false;
    };
    struct Laid {
        int band = -1;
        double height = 0;
        std::vector<Item> items;
    };

    void pass(QPagedPaintDevice* device, bool drawing);
    void resetAll();
    void startPage();
    void endPage();
    void newPage();
    void bandOnPage(int band);
    void detail();
    void groupHeaders(int from);
    void groupFooters(int from);
    bool groupsChanged(int* level);
    void accumulate();
    void resetTotals(int reset);
    void finishColumnRow();

    Laid lay(int band);
    void draw(const Laid& laid, double x, double y);
    void drawItem(const Item& item, double x, double y);
    void drawText(const ReportObject& object, const Item& item, double x, double y);
    void drawShape(const ReportObject& object, double x, double y, double height);
    void drawPicture(const ReportObject& object, const Item& item, double x, double y);

    std::optional<Value> evaluate(const QString& source, const QString& where);
    QString textOf(int object, bool* failed);
    bool printable(int object);
    double stretchedHeight(const ReportObject& object, const QString& text);
    const QFont& fontOf(int object);
    double pixels(double tenThousandths) const { return tenThousandths * m_dpi / 10000.0; }
    double bodyBottom() const;

    const ReportForm& m_form;
    ReportData& m_data;
    ReportContext& m_context;
    QString m_folder;
    int m_first = 1;
    int m_last = 9999;

    QPagedPaintDevice* m_device = nullptr;
    QPainter* m_painter = nullptr;
    bool m_drawing = false;    // this pass paints (the page-count pass only lays out)
    bool m_anyDrawn = false;   // a page has been painted already: the next needs a page feed
    double m_dpi = 1200;
    double m_pageHeight = 0;
    double m_y = 0;
    double m_bodyTop = 0;   // where the page's body begins, below its headers
    int m_page = 0;         // pages begun
    int m_pageNumber = 0;   // _PAGENO: restarts with groups that ask for it
    int m_column = 0;
    double m_rowHeight = 0;
    bool m_pageOpen = false;

    QList<int> m_groups;   // group header bands
    QList<Value> m_groupValues;
    QHash<QString, Expression> m_parsed;
    QSet<QString> m_failedSources;
    QStringList m_problems;
    std::vector<QFont> m_fonts;
    std::vector<bool> m_fontReady;
    QHash<int, ReportTotal> m_totals;   // object index -> its total
    QList<ReportTotal> m_variableTotals;
    QHash<int, QString> m_lastPrinted;   // noRepeat objects: text and page
    QHash<int, int> m_lastPrintedPage;
    QHash<QString, QImage> m_images;
};
