/*
 * A QTextBrowser that shows a report page loaded from a file. It shows the page either as HTML or,
 * once ShowRowsFast has run, through a ReportView child laid over the browser. openPage keeps the
 * file open in page_ and sets location_ only when it opens, and saving and printing use location_
 * to tell whether a page is shown. While webtest is installed, PageSetup, SaveAs and Print log a
 * Call and show no dialog, saving through the saveAs callback or printing to the pdf file instead.
 */
#include "WebBrowser.h"

#include "FileDialog.h"
#include "ReportView.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

namespace webtest {
namespace {
// Holds process-wide test state. on switches interception, saveAs gives the path SaveAs writes to,
// pdf names the file Print writes, and calls is the log.
struct State {
    bool on = false;
    std::function<QString(const Call&)> saveAs;
    QString pdf;
    QVector<Call> calls;
};
State& state()
{
    static State s;
    return s;
}
}  // namespace

// Turns interception on with an empty log, dropping any calls recorded before.
void install(std::function<QString(const Call&)> saveAs, const QString& pdf)
{
    State& s = state();
    s.on = true;
    s.saveAs = std::move(saveAs);
    s.pdf = pdf;
    s.calls.clear();
}
// Resets every field, which turns interception off and drops the callback, the pdf path and the
// log.
void uninstall() { state() = State(); }
bool installed() { return state().on; }
const QVector<Call>& calls() { return state().calls; }
void clear() { state().calls.clear(); }

}  // namespace webtest

WebBrowser::WebBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("WebBrowser"));
    // The view does not follow links itself.
    setOpenLinks(false);
}

WebBrowser::~WebBrowser() = default;

QPrinter& WebBrowser::printer()
{
    // Created on first use and kept, so choices made in page setup or the print dialog carry over
    // to later prints.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

// Opens the file at path as the page shown; when it cannot be read the
// view is emptied and shows no page.
void WebBrowser::openPage(const QString& path)
{
    // Closing first lets the same QFile be reused for the new path.
    page_.close();
    page_.setFileName(path);
    if (page_.open(QIODevice::ReadOnly)) {
        location_ = path;
        return;
    }
    // On failure both the HTML view and, if present, the rows view are emptied and location_ is
    // cleared. Save and print then see no page.
    clear();
    if (rows_)
        rows_->setPage(ReportPage());
    location_.clear();
}

void WebBrowser::Navigate(const QString& path)
{
    openPage(path);
    if (location_.isEmpty())
        return;
    const QByteArray bytes = page_.readAll();
    // The trailing slash makes relative images and links in the page resolve inside the page's
    // folder.
    document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + QLatin1Char('/')));
    // Pages take the legacy colour form bgcolor=BBBBBB (hex without "#").
    static const QRegularExpression bareHex(QStringLiteral("(bgcolor\\s*=\\s*['\"]?)([0-9A-Fa-f]{6})\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character.
    QString html = QString::fromLatin1(bytes);
    // For example, bgcolor=FFCC00 becomes bgcolor=#FFCC00. The spaces and quote caught in group 1
    // are kept.
    html.replace(bareHex, QStringLiteral("\\1#\\2"));
    // When pageFilter_ is set, it gets the final say over the HTML.
    setHtml(pageFilter_ ? pageFilter_(html) : html);
}

void WebBrowser::Navigate(const QString& path, ReportPage page)
{
    // The rows view must exist before rows_ is used below, so it is made first.
    ShowRowsFast();
    openPage(path);
    // On a failed open the page argument is dropped, and openPage has already emptied the rows
    // view.
    if (!location_.isEmpty())
        rows_->setPage(std::move(page));
}

void WebBrowser::ShowRowsFast()
{
    if (rows_)
        return;
    rows_ = new ReportView(this);
    // The rows view covers the whole browser, and resizeEvent keeps it that way.
    rows_->setGeometry(rect());
    // Focus given to the browser passes to the rows view.
    setFocusProxy(rows_);
    rows_->show();
}

// Returns the text of whichever view is showing the page.
QString WebBrowser::PageText() const { return rows_ ? rows_->plainText() : toPlainText(); }

void WebBrowser::resizeEvent(QResizeEvent* e)
{
    QTextBrowser::resizeEvent(e);
    if (rows_)
        rows_->setGeometry(rect());
}

void WebBrowser::printPage(QPrinter& p)
{
    if (rows_)
        rows_->print(p);
    else
        document()->print(&p);
}

void WebBrowser::PageSetup()
{
    if (webtest::installed()) {
        webtest::state().calls.append({QStringLiteral("PageSetup"), true, location_});
        return;
    }
    QPageSetupDialog dlg(&printer(), this);
    dlg.exec();
}

// The page shown, not the file now at its path: the kept file is the one
// that was shown, whatever later runs put in its place.
bool WebBrowser::savePage(const QString& to)
{
    // seek(0) rewinds the file that openPage kept open, so the saved bytes are the page as it was
    // shown.
    if (location_.isEmpty() || to.isEmpty() || !page_.seek(0))
        return false;
    // QSaveFile replaces the target only on commit, so a failed save leaves any existing file as
    // it was.
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    // Copies in 1 MiB chunks until read returns nothing. A short write abandons the save without
    // committing.
    while (!(chunk = page_.read(1 << 20)).isEmpty())
        if (out.write(chunk) != chunk.size())
            return false;
    // An empty read also comes from a read error, so the error is checked before committing.
    return page_.error() == QFileDevice::NoError && out.commit();
}

void WebBrowser::SaveAs()
{
    if (webtest::installed()) {
        webtest::Call c{QStringLiteral("SaveAs"), true, location_};
        webtest::state().calls.append(c);
        // Without a saveAs callback the call is only recorded.
        if (webtest::state().saveAs)
            savePage(webtest::state().saveAs(c));
        return;
    }
    if (location_.isEmpty())
        return;
    QFileDialog d(this, QStringLiteral("Guardar como"), QFileInfo(location_).fileName(),
                  QStringLiteral("Página web (*.htm *.html);;Todos los archivos (*)"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    PrepararDialogoArchivos(d);
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
        savePage(d.selectedFiles().first());
}

Impresion WebBrowser::Print(bool prompt)
{
    if (webtest::installed()) {
        webtest::state().calls.append({QStringLiteral("Print"), prompt, location_});
        const QString pdf = webtest::state().pdf;
        // Writes the PDF only when a path is named and a page is loaded. The result depends on
        // location_ alone.
        if (!pdf.isEmpty() && !location_.isEmpty()) {
            QPrinter p(QPrinter::HighResolution);
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            printPage(p);
        }
        return location_.isEmpty() ? Impresion::SinPagina : Impresion::Hecha;
    }
    if (location_.isEmpty())
        return Impresion::SinPagina;
    QPrinter& p = printer();
    if (prompt) {
        QPrintDialog dlg(&p, this);
        if (dlg.exec() != QDialog::Accepted)
            return Impresion::Cancelada;
    } else {
        // Without a prompt, the job goes to the system's default printer, and SinImpresora comes
        // back when there is none.
        const QPrinterInfo def = QPrinterInfo::defaultPrinter();
        if (def.isNull())
            return Impresion::SinImpresora;
        p.setOutputFormat(QPrinter::NativeFormat);
        p.setPrinterName(def.printerName());
    }
    // printTarget_ keeps the output file for PDF and the printer name otherwise.
    const bool archivo = p.outputFormat() == QPrinter::PdfFormat;
    printTarget_ = archivo ? p.outputFileName() : p.printerName();
    if (!archivo) {
        // A queue stopped after a fault still takes jobs, to print them
        // who knows when: the receipt is due now.
        const QPrinterInfo info = QPrinterInfo::printerInfo(p.printerName());
        // An invalid printer, or a queue that is unknown, faulted or aborted, returns Rechazada
        // before anything is drawn.
        if (!p.isValid() || info.isNull() || info.state() == QPrinter::Error || info.state() == QPrinter::Aborted)
            return Impresion::Rechazada;
    }
    // Draws through the rows view when it exists, otherwise through the HTML document.
    printPage(p);
    // The painter that could not begin leaves the printer in error.
    if (p.printerState() == QPrinter::Error || p.printerState() == QPrinter::Aborted)
        return archivo ? Impresion::ArchivoNoEscrito : Impresion::Rechazada;
    return Impresion::Hecha;
}
