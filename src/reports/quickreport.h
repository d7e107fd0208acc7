// QuickReport: a report form written from a list's columns (title, page header with the
// captions, detail rows, totals), shown in the preview or the designer, then deleted.
#pragma once

#include "reports/frxcolumns.h"
#include "reports/listsheet.h"

#include <QFont>
#include <QList>
#include <QString>
#include <optional>

class QuickReport {
public:
    using Row = FrxColumns::Row;

    // One band of the generated form, with the font its objects are written in.
    struct Band {
        int objcode = 4;
        double height = 0;   // report units
        double top = 0;
        double width = 0;
        QString fontname = QStringLiteral("Arial Narrow");
        int fontsize = 9;
        bool fontbold = false;
        bool fontitalic = false;
        bool fontunderline = false;
        bool fontstrikethru = false;
        int bandheight = 2000;   // the gap left under the band

        // The style number: bold 1, italic 2, underline 4, strike-through 128.
        int styleNumber() const;
        // The style letters in their fixed order ("B", "I", "U", "-").
        QString styleLetters() const;
        QFont font() const;
    };

    // Which way the finished form goes.
    enum Action { Print = 0, Preview = 1, Design = 2 };

    QString title;
    QString reportname;   // empty: a fresh unique name
    QString reportfile;
    QString reportmemo;
    QString folder;   // where the files go; empty: the current folder
    bool tmpfile = true;
    QString printername;
    QString printerport;
    int copies = 1;
    int orientation = 2;   // 2: chosen from the width; then 0 portrait, 1 landscape
    QString forCondition;
    QString whileCondition;
    int from = 1;
    int to = 9999;
    double top = 0;
    int width = 0;   // pixels
    QString uniqueid;
    bool mute = false;
    bool usede = false;
    QString tablefile;   // the list's table when it is a file of its own (a free table)

    Band titleband;
    Band pageheaderband;
    Band detailband;
    Band pagefooterband;
    Band summaryband;

    QuickReport();
    ~QuickReport();
    QuickReport(const QuickReport&) = delete;
    QuickReport& operator=(const QuickReport&) = delete;

    // Writes the form from the list; false when it was declined or cannot be written.
    bool create(const ListSheet& sheet, const QString& caption = QString());
    // Prints, previews or opens the designer over the list's table.
    bool show(int action);

    // The rows as written, for the administrator's tool and tests.
    const QList<Row>& rows() const { return m_rows; }
    const QString& lastError() const { return m_error; }

    // Report units (ten-thousandths of an inch) of screen pixels at 96 an inch.
    static double pixel2Frx(double pixels);
    // The question asked when the list is wider than a landscape page.
    static QString tooWideText();

private:
    bool createFile();
    bool chooseOrientation();
    bool compose(const ListSheet& sheet);
    void printSetup();
    void createBand(Band& band, std::optional<double> height = std::nullopt);
    Row& newRecord(int objtype = 8, int objcode = 0);
    Row& objectRecord(const Band& band, int objtype);
    void header(const Band& band, double left, const QString& caption);
    void field(const Band& band, double left, const QString& source, double width, const QString& picture,
               int totaltype = 0);
    void separator(const Band& band, double left);
    void line(const Band& band, int position);
    void addDataEnvironment();
    double textWidth(const Band& band, const QString& text, double extra = 0) const;
    double fontHeight(const Band& band) const;
    bool write();
    void removeFiles();

    const ListSheet* m_sheet = nullptr;
    QList<Row> m_rows;
    QString m_error;
    bool m_written = false;
};
